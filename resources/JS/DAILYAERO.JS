// The aerobics sheet's own scripts: the end time bounded to an hour after the start, and the grid of
// minute intensities. DAILYAERO.HTM includes it after validations.js and dailyexec.js.
//
// The grid has the cells "t1" to "t60" (minute labels) and "s1" to "s60" (the minute selects "i1" to
// "i60", 0 to 10). The program writes the times, clicks `buildtable` (which runs
// set_intensities(get_tot_minutes_for_aerobics())) and then sets the minute selects.

var AERO_DEFAULT_MINUTES = [5, 5, 6, 7, 8, 9, 6, 7, 8, 9, 6, 7, 8, 9, 6, 7, 8, 9, 10, 5];
var AERO_MAX_MINUTES = 60;

function aero_default_intensity(minute) {
    return minute >= 1 && minute <= AERO_DEFAULT_MINUTES.length ? AERO_DEFAULT_MINUTES[minute - 1] : 5;
}

function aero_two_digits(n) { return (n < 10 ? '0' : '') + n; }

// The hour after a 12-hour hour: 11 -> 12, 12 -> 1.
function aero_next_hour(hour) { return hour % 12 + 1; }

function aero_other_half(amorpm) { return String(amorpm).toUpperCase() === 'AM' ? 'PM' : 'AM'; }

// The end minutes for the chosen end hour: from the start minute to 59 in the start's hour, from 0 to
// the start minute in the next one.
function aero_fill_end_minutes(startHour, startMinute) {
    var endHours = korvel_find('end_hours'), endMinutes = korvel_find('end_minutes');
    if (!endHours || !endMinutes)
        return;
    var previous = parseInt(endMinutes.value, 10);
    var sameHour = parseInt(endHours.value, 10) === startHour;
    var list = [];
    var from = sameHour ? startMinute : 0, to = sameHour ? 59 : startMinute;
    for (var m = from; m <= to; m++)
        list.push([aero_two_digits(m), m]);
    korvel_write_options(list, endMinutes);
    if (previous >= from && previous <= to)
        endMinutes.value = String(previous);
    // The next hour may lie in the other half of the day (11 AM to 12 PM).
    var startAmPm = korvel_get('start_amorpm');
    korvel_set('end_amorpm', !sameHour && startHour === 11 ? aero_other_half(startAmPm) : startAmPm);
}

// Rebuilds the end hour and minute selects from the start time: the start hour and the hour after it,
// and the minutes that keep the end within `maxMinutes` of the start.
function set_end_time_options(hours, minutes, amorpm, maxMinutes) {
    var h = parseInt(korvel_find(hours) && typeof korvel_find(hours) === 'object' ? korvel_find(hours).value : hours, 10);
    var m = parseInt(korvel_find(minutes) && typeof korvel_find(minutes) === 'object' ? korvel_find(minutes).value : minutes, 10);
    if (isNaN(h))
        h = 12;
    if (isNaN(m))
        m = 0;
    var endHours = korvel_find('end_hours');
    if (!endHours)
        return;
    var previous = parseInt(endHours.value, 10);
    var next = aero_next_hour(h);
    korvel_write_options([[aero_two_digits(h), h], [aero_two_digits(next), next]], endHours);
    endHours.value = String(previous === next && maxMinutes >= 60 ? next : h);
    aero_fill_end_minutes(h, m);
}

function aero_start_hour() { return parseInt(korvel_get('start_hours'), 10); }
function aero_start_minute() { return parseInt(korvel_get('start_minutes'), 10); }

// Writes the grid's empty cells while the page is parsed: four minutes to a row.
function write_intensity_grid() {
    var html = '';
    for (var row = 0; row < AERO_MAX_MINUTES / 4; row++) {
        html += '<tr>';
        for (var col = 1; col <= 4; col++) {
            var n = row * 4 + col;
            html += '<td class="minute" id="t' + n + '"></td><td class="intensity" id="s' + n + '"></td>';
        }
        html += '</tr>';
    }
    document.write(html);
}

// Builds the minute selects for `total` minutes, keeping the intensities they had.
function set_intensities(total) {
    var remembered = [];
    for (var n = 1; n <= AERO_MAX_MINUTES; n++) {
        var old = korvel_find('i' + n);
        remembered[n] = old ? parseInt(old.value, 10) : aero_default_intensity(n);
        if (isNaN(remembered[n]))
            remembered[n] = aero_default_intensity(n);
    }
    for (var c = 1; c <= AERO_MAX_MINUTES; c++) {
        var label = document.getElementById('t' + c), cell = document.getElementById('s' + c);
        if (label)
            label.innerHTML = '';
        if (cell)
            cell.innerHTML = '';
    }
    var message = null;
    if (total > AERO_MAX_MINUTES)
        message = 'Maximum time for aerobics is 60 minutes!!!';
    else if (total === -1)
        message = 'End time must be greater than Start time!!!';
    if (message !== null) {
        show_message(message);
        set_end_time_options('start_hours', 'start_minutes', 'start_amorpm', AERO_MAX_MINUTES);
        korvel_set('end_amorpm', korvel_get('start_amorpm'));
        set_total_min_div(0);
        return;
    }
    for (var m = 1; m <= total; m++) {
        document.getElementById('t' + m).innerHTML = String(m);
        var select = document.createElement('select');
        select.name = 'i' + m;
        select.onchange = changes_made;
        for (var v = 0; v <= 10; v++)
            select.add(korvel_option(v, v));
        select.value = String(remembered[m]);
        document.getElementById('s' + m).appendChild(select);
    }
    set_total_min_div(total);
}

// --- The time selects' handlers -------------------------------------------------------------------------

function aero_start_hour_changed() {
    changes_made();
    set_end_time_options('start_hours', 'start_minutes', 'start_amorpm', AERO_MAX_MINUTES);
    set_intensities(get_tot_minutes_for_aerobics());
}

function aero_start_minutes_changed() {
    changes_made();
    var total = get_tot_minutes_for_aerobics();
    if (total < 0 || total > AERO_MAX_MINUTES) {
        set_end_time_options('start_hours', 'start_minutes', 'start_amorpm', AERO_MAX_MINUTES);
        total = get_tot_minutes_for_aerobics();
    }
    set_intensities(total);
}

function aero_end_hour_changed() {
    changes_made();
    korvel_set('isEndHourChanged', '1');
    aero_fill_end_minutes(aero_start_hour(), aero_start_minute());
    set_intensities(get_tot_minutes_for_aerobics());
}

function aero_end_minutes_changed() {
    changes_made();
    set_intensities(get_tot_minutes_for_aerobics());
}

// The body's load: the end options follow the start time, keeping the end the page was written with.
function aero_onload() {
    var endHour = korvel_get('end_hours'), endMinute = korvel_get('end_minutes'), endAmPm = korvel_get('end_amorpm');
    set_end_time_options('start_hours', 'start_minutes', 'start_amorpm', AERO_MAX_MINUTES);
    korvel_set('end_hours', endHour);
    korvel_set('end_amorpm', endAmPm);
    korvel_set('isEndHourChanged', '1');
    aero_fill_end_minutes(aero_start_hour(), aero_start_minute());
    korvel_set('end_minutes', endMinute);
    set_intensities(get_tot_minutes_for_aerobics());
}
