// The daily workout sheets' own scripts: the exercise lists of the weight-training sheets grouped by
// body part, the workout times and their total, and the checks of the set table.
// DAILYEXEC1.HTM, DAILYEXEC2.HTM and DAILYAERO.HTM include it after validations.js.
//
// The program writes every exercise into both exercise selects (`set1to5`, `set6`) with the option
// attribute `group` (the body part) and the ids "o1", "o2", ... in writing order, the set1to5 options
// taking the odd ones. It then clicks `fire_onload`, and the page script sorts the options into one
// list per body part and shows the list of the chosen body part; values the program writes after that
// land in those lists. A change of `bodypart` shows the list of the new body part before the program
// hears of the change.

// The options of each body part, as [text, value] pairs, and the values the selects held.
var korvel_exercise_groups = [];
var korvel_exercise_values = { set1to5: '', set6: '' };

function korvel_collect_exercise_options(groups) {
    var first = korvel_find('set1to5'), last = korvel_find('set6');
    korvel_exercise_values.set1to5 = first ? String(first.value) : '';
    korvel_exercise_values.set6 = last ? String(last.value) : '';
    var lists = [];
    for (var g = 0; g < groups; g++)
        lists.push([]);
    var found = 0;
    for (var n = 1; ; n += 2) {
        var option = document.getElementById('o' + n);
        if (!option)
            break;
        found++;
        var group = parseInt(option.getAttribute('group'), 10);
        if (group >= 0 && group < groups)
            lists[group].push([option.text, option.value]);
    }
    // Nothing written yet (the page's own load comes before the program's): keep what there is.
    if (found > 0 || korvel_exercise_groups.length === 0)
        korvel_exercise_groups = lists;
}

function korvel_show_exercise_group(group) {
    var g = parseInt(group, 10);
    var list = korvel_exercise_groups[g] || [];
    var names = ['set1to5', 'set6'];
    for (var i = 0; i < names.length; i++) {
        var select = korvel_find(names[i]);
        if (!select)
            continue;
        select.options.length = 0;
        for (var j = 0; j < list.length; j++)
            select.add(korvel_option(list[j][0], list[j][1]));
        var wanted = korvel_exercise_values[names[i]];
        for (var k = 0; k < select.options.length; k++) {
            if (select.options[k].value === wanted)
                select.selectedIndex = k;
        }
    }
}

function set_UB_exercise_options() { korvel_collect_exercise_options(5); }
function change_UB_exercise_options(group) { korvel_show_exercise_group(group); }
function set_LB_exercise_options() { korvel_collect_exercise_options(4); }
function change_LB_exercise_options(group) { korvel_show_exercise_group(group); }

// The body's load and the program's click on `fire_onload`.
function fire_onload_UB() {
    set_UB_exercise_options();
    change_UB_exercise_options(korvel_get('bodypart'));
}
function fire_onload_LB() {
    set_LB_exercise_options();
    change_LB_exercise_options(korvel_get('bodypart'));
}

// ---------------------------------------------------------------------------------------------
// Times

// Minutes from the start to the end time of the page, or -1 when the end lies before the start.
function get_tot_minutes_for_aerobics() {
    var start = get24HoursMinutes(korvel_get('start_hours'), korvel_get('start_minutes'), korvel_get('start_amorpm'));
    var end = get24HoursMinutes(korvel_get('end_hours'), korvel_get('end_minutes'), korvel_get('end_amorpm'));
    return end < start ? -1 : end - start;
}

function set_total_min_div(minutes) {
    var div = korvel_find('total_min');
    if (div)
        div.innerHTML = '<font face="Verdana" color="#FFFFFF" size=2>' + minutes + '</font>';
}

// A change of one of the weight-training sheets' time selects.
function workout_time_changed() {
    changes_made();
    var minutes = get_tot_minutes_for_aerobics();
    if (minutes < 0) {
        show_message('End time must be greater than Start time!!!');
        korvel_set('end_hours', korvel_get('start_hours'));
        korvel_set('end_minutes', korvel_get('start_minutes'));
        korvel_set('end_amorpm', korvel_get('start_amorpm'));
        minutes = 0;
    }
    set_total_min_div(minutes);
}

// ---------------------------------------------------------------------------------------------
// The set table: on leaving a field its checks run; a failed one shows why and puts the reset value
// back. `lower` null means no lower bound.
function check_set_field(el, reset, lower, lowerReset, upper, upperReset) {
    if (!error_if_non_numeric(el, reset))
        return false;
    if (lower !== null && !error_if_less_than(el, lower, lowerReset))
        return false;
    return error_if_greater_than(el, upper, upperReset);
}

// The checks of each field: [initial and non-numeric reset, lower bound, its reset, upper bound, its reset].
var KORVEL_SET_CHECKS = {
    reps1: [12, 0, 12, 20, 12], reps2: [10, 0, 10, 20, 10], reps3: [8, 0, 8, 20, 8], reps4: [6, 0, 6, 20, 6],
    reps5: [12, 0, 12, 20, 12], reps6: [12, 0, 12, 20, 12],
    rest1: [1, null, 0, 30, 1], rest2: [1, null, 0, 30, 1], rest3: [1, null, 0, 30, 1], rest4: [1, null, 0, 30, 1],
    rest5: [0, null, 0, 30, 0], rest6: [2, null, 0, 30, 2],
    intensity1: [8, 0, 5, 10, 5], intensity2: [6, 0, 6, 10, 6], intensity3: [7, 0, 7, 10, 7],
    intensity4: [3, 0, 8, 10, 8], intensity5: [8, 0, 9, 10, 9], intensity6: [10, 0, 10, 10, 10]
};

// The lower-body sheet resets intensity1 to 8 on both bounds.
function korvel_lower_body_checks() {
    KORVEL_SET_CHECKS.intensity1 = [8, 0, 8, 10, 8];
}

function set_field_left(el) {
    var check = KORVEL_SET_CHECKS[String(el.name)];
    if (check)
        check_set_field(el, check[0], check[1], check[2], check[3], check[4]);
}

// Writes the set table's rows: set n with reps n, weight n, rest n and intensity n, at their initial values.
function write_set_rows() {
    var html = '';
    for (var n = 1; n <= 6; n++) {
        html += '<tr><td class="setno">' + n + '</td>';
        html += '<td><input type="text" name="reps' + n + '" maxlength="2" size="2" value="' +
                KORVEL_SET_CHECKS['reps' + n][0] + '" onchange="changes_made()" onblur="set_field_left(this)"></td>';
        html += '<td><select name="weight' + n + '" onchange="changes_made()"></select></td>';
        html += '<td><input type="text" name="rest' + n + '" maxlength="2" size="2" value="' +
                KORVEL_SET_CHECKS['rest' + n][0] + '" onchange="changes_made()" onblur="set_field_left(this)"></td>';
        html += '<td><input type="text" name="intensity' + n + '" maxlength="2" size="2" value="' +
                KORVEL_SET_CHECKS['intensity' + n][0] + '" onchange="changes_made()" onblur="set_field_left(this)"></td>';
        html += '</tr>';
    }
    document.write(html);
}

// ---------------------------------------------------------------------------------------------
// The two panels of a strength sheet, written where the page calls them: the day's keys (user, day,
// mode, status, date and the workout's times) and the exercise of a body part with its sets and the
// note. `writeDays` writes the day select's options (none where the program fills it); `parts` are
// the body parts, `changePart` the name of the function that shows a part's exercises.
function write_strength_sheet(writeDays, parts, changePart) {
    document.write('<div class="panel">\n<table class="daykeys">\n<tr>\n' +
                   '<th>User</th><td><select name="AllUserCtrl"></select></td>\n' +
                   '<th>Day</th>\n<td><select name="day">');
    if (writeDays)
        writeDays();
    document.write('</select></td>\n<th>Mode</th>\n' +
                   '<td><select name="category"><option value="Plan" selected>Plan</option>' +
                   '<option value="Actual">Actual</option></select></td>\n' +
                   '<th>Status</th><td><select name="status"></select></td>\n</tr>\n' +
                   '<tr>\n<th>Date</th>\n<td colspan="3">\n');
    write_date_choice();
    document.write('</td>\n<th>Time</th>\n<td colspan="3">\n');
    write_time_choice('start', 'workout_time_changed()');
    document.write('to\n');
    write_time_choice('end', 'workout_time_changed()');
    var options = '';
    for (var i = 0; i < parts.length; i++)
        options += '<option value="' + i + '"' + (i ? '' : ' selected') + '>' + parts[i] + '</option>\n';
    document.write('&nbsp;<span class="total" id="total_min"></span> min\n</td>\n</tr>\n</table>\n</div>\n\n' +
                   '<div class="panel">\n<table class="daykeys">\n<tr>\n<th>Body part</th>\n<td>\n' +
                   '<select name="bodypart" onchange="' + changePart + '(this.value)">\n' + options + '</select>\n' +
                   '</td>\n<th>Sets 1 to 5</th><td><select name="set1to5" onchange="changes_made()"></select></td>\n' +
                   '<th>Set 6</th><td><select name="set6" onchange="changes_made()"></select></td>\n</tr>\n</table>\n' +
                   '<div class="sheetbody">\n<div>\n<table class="sets">\n' +
                   '<tr><th>Set</th><th>Repetitions</th><th>Weight</th><th>Rest (min)</th><th>Intensity</th></tr>\n');
    write_set_rows();
    document.write('</table>\n</div>\n<div>\n');
    write_sheet_note(10, 54);
    document.write('</div>\n</div>\n</div>\n');
}
