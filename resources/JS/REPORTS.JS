// The report pages' own scripts: the rows of the workout reports, the aerobics report's minute tables
// and the meal report's interval titles. The report pages include it after validations.js and
// menuLib.js. The program fills the cells these build; it never calls the functions itself, it only
// clicks `toBuildButton` and `toABuildButton` after writing the number of minutes into their value.

// ---------------------------------------------------------------------------------------------
// The workout reports' head: user, day (its options written by writeDays) and date, then the planned
// and actual times. The day number is printed into DayDiv in place of the day list.
function write_workout_report_head(writeDays) {
    document.write('<div class="panel"><table class="report_keys"><tr>' +
                   '<th>User</th><td><select name="AllUserCtrl" id="UserDiv"></select></td>' +
                   '<th>Day</th><td><select name="day" id="DaySelectBox">');
    writeDays();
    document.write('</select><span id="DayDiv"></span> of 84</td>' +
                   '<th>Date</th><td class="value" id="date"></td></tr></table>' +
                   '<table class="report_keys report_times">');
    var sides = [['p', 'Planned Start Time:', 'Planned End Time:', 'Time to Complete:'],
                 ['a', 'Actual Start Time:', 'Actual End Time:', 'Total Time:']];
    for (var s = 0; s < sides.length; s++) {
        var c = sides[s][0];
        document.write('<tr><th>' + sides[s][1] + '</th><td class="value" id="' + c + 'sttime"></td>' +
                       '<th>' + sides[s][2] + '</th><td class="value" id="' + c + 'fintime"></td>' +
                       '<th>' + sides[s][3] + '</th><td><span class="value" id="' + c + 'minutes"></span> min.</td></tr>');
    }
    document.write('</table></div>');
}

// ---------------------------------------------------------------------------------------------
// Upper- and lower-body reports

// The body parts of a report: [title, cell prefix].
var KORVEL_UPPER_PARTS = [['Chest', 'chest'], ['Shoulders', 'shoulders'], ['Back', 'back'], ['Triceps', 'triceps'],
                          ['Biceps', 'biceps']];
var KORVEL_LOWER_PARTS = [['Quads', 'quads'], ['Hamstrings', 'hamstrings'], ['Calves', 'calves'], ['Abs', 'abs']];

// The rows of the set table, six sets per body part. Set cell k (from 1) belongs to body part
// (k - 1) div 6 and set ((k - 1) mod 6) + 1; the exercise cell of set n is the part's prefix + n.
function korvel_body_report_rows(parts) {
    var html = '';
    var k = 0;
    for (var b = 0; b < parts.length; b++) {
        html += '<tr class="part"><td colspan="11">' + parts[b][0] + '</td></tr>';
        for (var n = 1; n <= 6; n++) {
            k++;
            html += '<tr' + (n === 6 ? ' class="lastset"' : '') + '><td class="setno">' + n + '</td>' +
                    '<td class="exercise" id="' + parts[b][1] + n + '"></td>' +
                    '<td class="highpoint">' + (n >= 5 ? 'High<BR>Point' : '') + '</td>';
            var sides = ['p', 'a'];
            for (var s = 0; s < 2; s++) {
                var items = ['reps', 'weight', 'minutes', 'intensity'];
                for (var i = 0; i < items.length; i++)
                    html += '<td class="number' + (i === 0 ? ' side' : '') + '" id="' + sides[s] + items[i] + k +
                            '"></td>';
            }
            html += '</tr>';
        }
    }
    return html;
}

// The set table with its heads: the plan's four columns beside the actual's.
function write_body_report(parts) {
    var heads = '<th class="subhead side">Reps</th><th class="subhead">Weight</th>' +
                '<th class="subhead">Minutes<BR>Between<BR>Sets</th><th class="subhead">Intensity<BR>Level</th>';
    document.write('<table class="grid report"><thead>' +
                   '<tr><th rowspan="2">Set</th><th rowspan="2">Exercise</th><th rowspan="2"></th>' +
                   '<th colspan="4" class="sidehead side">PLAN</th><th colspan="4" class="sidehead side">ACTUAL</th></tr>' +
                   '<tr>' + heads + heads + '</tr></thead><tbody>' + korvel_body_report_rows(parts) +
                   '</tbody></table>');
}

// ---------------------------------------------------------------------------------------------
// Aerobics report

// One side of the report: the exercise column (`ex`: petitle / pe, or aetitle / ae) beside the table of
// minutes (`row`: pir, `minute`: pm, `intensity`: pi) headed `head`, for n minutes.
function korvel_aero_side(exerciseDiv, minutesDiv, head, ids, n) {
    var exercise = '<table class="grid aero"><thead><tr><th id="' + ids.title + '">Exercise</th></tr>' +
                   '<tr><th class="subhead">&nbsp;<br>&nbsp;</th></tr></thead><tbody>';
    var minutes = '<table class="grid aero"><thead><tr><th colspan="2" class="sidehead">' + head + '</th></tr>' +
                  '<tr><th class="subhead">Minute by Minute</th><th class="subhead">Intensity<BR>Level</th></tr>' +
                  '</thead><tbody>';
    for (var i = 1; i <= n; i++) {
        exercise += '<tr><td id="' + ids.exercise + i + '"></td></tr>';
        minutes += '<tr id="' + ids.row + i + '"><td class="number minute" id="' + ids.minute + i + '">' + i +
                   '</td><td class="number" id="' + ids.intensity + i + '"></td></tr>';
    }
    var exerciseEl = document.getElementById(exerciseDiv), minutesEl = document.getElementById(minutesDiv);
    if (exerciseEl)
        exerciseEl.innerHTML = exercise + '</tbody></table>';
    if (minutesEl)
        minutesEl.innerHTML = minutes + '</tbody></table>';
    if (!n)
        return;
    // The exercise's name stands in the middle of its column; the last minutes but one are its high point.
    var middle = document.getElementById(ids.exercise + (Math.floor(n / 2) || 1));
    if (middle)
        middle.id = ids.named;
    if (n >= 5) {
        var marks = [[n - 2, 'High'], [n - 1, 'Point']];
        for (var m = 0; m < marks.length; m++) {
            var cell = document.getElementById(ids.exercise + marks[m][0]);
            if (cell) {
                cell.className = 'highpoint_mark';
                cell.innerHTML = '<b>' + marks[m][1] + '</b>';
            }
        }
    }
}

function korvel_minutes(n) {
    var minutes = parseInt(n, 10);
    return isNaN(minutes) || minutes < 0 ? 0 : minutes;
}

function BuildPlanPartOfAeroReport(n) {
    korvel_aero_side('PlanExerciseTableDiv', 'PlanMinIntenDiv', 'PLAN',
                     { title: 'petitle', exercise: 'pe', named: 'pexercise', row: 'pir', minute: 'pm', intensity: 'pi' },
                     korvel_minutes(n));
}

function BuildActualPartOfAeroReport(n) {
    korvel_aero_side('ActualExerciseTableDiv', 'ActualMinIntenDiv', 'Actual',
                     { title: 'aetitle', exercise: 'ae', named: 'aexercise', row: 'air', minute: 'am', intensity: 'ai' },
                     korvel_minutes(n));
}

// ---------------------------------------------------------------------------------------------
// Meal report

// The rows of the interval table: for interval i its title box (pt i, at i), time (ptime i, atime i)
// and foods (pmeal i, ameal i), Plan on the left, Actual on the right.
function write_meal_report_rows() {
    var html = '';
    for (var i = 1; i <= 6; i++) {
        html += '<tr>';
        var sides = ['p', 'a'];
        for (var s = 0; s < 2; s++) {
            html += '<td class="interval' + (s ? ' side' : '') + '"><span class="interval_title" id="' + sides[s] +
                    't' + i + '">Meal ' + i + '</span><span class="interval_time" id="' + sides[s] + 'time' + i +
                    '"></span></td>' + '<td class="foods"><textarea name="' + sides[s] + 'meal' + i +
                    '" rows="1" readonly></textarea></td>';
        }
        html += '</tr>';
    }
    document.write(html);
}

// Titles the twelve interval boxes by the kind chosen in `mealsupplement`: "Meal 1" .. or "Supplement 1" ..
function set_meal_report_titles() {
    var word = korvel_get('mealsupplement') === '1' ? 'Supplement ' : 'Meal ';
    for (var i = 1; i <= 6; i++) {
        var sides = ['p', 'a'];
        for (var s = 0; s < 2; s++) {
            var box = document.getElementById(sides[s] + 't' + i);
            if (box)
                box.innerText = word + i;
        }
    }
}
