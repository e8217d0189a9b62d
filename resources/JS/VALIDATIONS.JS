// Korvel's shared page library: change flags, the talk to the program through hidden elements,
// input checks with their messages, date and day-list writers, printing and the before-new /
// before-save handlers of the setup and daily pages.
//
// Every page includes it with
//     <script src="res://Korvel.exe/JS/validations.js"></script>
// (see MENULIB.JS for the whole page skeleton). The program never calls these functions; it only
// sees what they leave in the page: `save_move` ("1" = unsaved changes), `error_found` ("0" = the
// page's own check passed) and clicks of the hidden push buttons (`vc_msg` shows its value in a
// "Korvel" error box, `ab_dlg`, `utilities_dlg`).
//
// Field arguments (`fieldRef`, `selectobj`, ...) may be the element itself (as `this` in a handler)
// or its name or id.

// True while a setup page holds a new, unsaved record (set by the before-new handlers, cleared by
// choosing an entry in the combo box's pop-up and by a save that passed the page's check).
var isNewSetupRecord = false;

// ---------------------------------------------------------------------------------------------
// Elements

// The first element in document order whose name or id equals `name` without regard to case,
// the rule the program itself uses, so that page scripts and program always mean the same element.
function korvel_find(name) {
    if (name === null || name === undefined)
        return null;
    if (typeof name !== 'string')
        return name;
    if (name === '')
        return null;
    var quoted = '"' + name.replace(/\\/g, '\\\\').replace(/"/g, '\\"') + '"';
    try {
        return document.querySelector('[name=' + quoted + ' i], [id=' + quoted + ' i]');
    } catch (e) {
        return null;
    }
}

function korvel_set(name, value) {
    var el = korvel_find(name);
    if (el)
        el.value = String(value);
    return el;
}

function korvel_get(name) {
    var el = korvel_find(name);
    return el ? String(el.value) : '';
}

function korvel_click(name) {
    var el = korvel_find(name);
    if (el)
        el.click();
}

function korvel_focus(el) {
    if (el && typeof el.focus === 'function') {
        try {
            el.focus();
        } catch (e) {
            // a hidden field cannot take the focus; nothing to do
        }
    }
}

// Shows `text` in the program's "Korvel" error box. A page of a dialog (the utilities) has no
// `vc_msg` and no controller behind it: its host shows the page's alert in the same box.
function show_message(text) {
    var msg = korvel_find('vc_msg');
    if (!msg) {
        if (typeof window !== 'undefined' && typeof window.alert === 'function')
            window.alert(text);
        return;
    }
    msg.value = text;
    msg.click();
}

// ---------------------------------------------------------------------------------------------
// Change tracking and the program's dialogs

function changes_made() { korvel_set('save_move', '1'); }
function reset_change() { korvel_set('save_move', '0'); }

function display_utility() { korvel_click('utilities_dlg'); }
function display_about() { korvel_click('ab_dlg'); }

// ---------------------------------------------------------------------------------------------
// Text tests

function isAllSpaces(txt) {
    var text = String(txt === null || txt === undefined ? '' : txt);
    for (var i = 0; i < text.length; i++) {
        if (text.charAt(i) !== ' ')
            return false;
    }
    return true;
}

function isDigit(c) {
    return typeof c === 'string' ? c.length === 1 && c >= '0' && c <= '9' : isDigit(String(c));
}

function isAllDigits(s) {
    var text = String(s === null || s === undefined ? '' : s);
    for (var i = 0; i < text.length; i++) {
        if (!isDigit(text.charAt(i)))
            return false;
    }
    return true;
}

// The 32 printable ASCII characters that are neither letters, digits nor the blank.
function isSpecialChar(c) {
    var text = String(c);
    if (text.length !== 1)
        return false;
    var code = text.charCodeAt(0);
    return (code >= 33 && code <= 47) || (code >= 58 && code <= 64) || (code >= 91 && code <= 96) ||
           (code >= 123 && code <= 126);
}

function isItemInSelectBox(item, selectobj) {
    var select = korvel_find(selectobj);
    if (!select || !select.options)
        return false;
    var wanted = String(item).toLowerCase();
    for (var i = 0; i < select.options.length; i++) {
        if (String(select.options[i].text).toLowerCase() === wanted)
            return true;
    }
    return false;
}

function getRadioValue(radioName) {
    var radios = document.getElementsByName(radioName);
    for (var i = 0; i < radios.length; i++) {
        if (radios[i].checked)
            return radios[i].value;
    }
    return '';
}

function clear_field(field) {
    var el = korvel_find(field);
    if (el)
        el.value = '';
}

function clear_all_options(selectField) {
    var select = korvel_find(selectField);
    if (select && select.options)
        select.options.length = 0;
}

// ---------------------------------------------------------------------------------------------
// Dates, times and day lists

function isLeapYear(year) {
    var y = parseInt(year, 10);
    return (y % 4 === 0 && y % 100 !== 0) || y % 400 === 0;
}

function daysInMonth(month, year) {
    var m = parseInt(month, 10);
    if (m === 2)
        return isLeapYear(year) ? 29 : 28;
    if (m === 4 || m === 6 || m === 9 || m === 11)
        return 30;
    return 31;
}

function korvel_option(text, value) {
    var option = document.createElement('option');
    option.text = String(text);
    option.value = String(value);
    return option;
}

// Rebuilds the day-of-month select for the month and year (selects, or their names) with the
// options 1 to n. The day shown before stays when the month still has it; a day the new month
// lacks (31 April) becomes the month's last day when the user had picked it (`isDayClicked`),
// else day 1.
function set_days(month, day, year, isDayClicked) {
    var monthEl = korvel_find(month), dayEl = korvel_find(day), yearEl = korvel_find(year);
    if (!dayEl || !dayEl.options)
        return;
    var m = monthEl && typeof monthEl === 'object' ? monthEl.value : month;
    var y = yearEl && typeof yearEl === 'object' ? yearEl.value : year;
    var n = daysInMonth(m, y);
    var previous = parseInt(dayEl.value, 10);
    dayEl.options.length = 0;
    for (var d = 1; d <= n; d++)
        dayEl.add(korvel_option(d, d));
    var keep = 1;
    if (previous >= 1 && previous <= n)
        keep = previous;
    else if (previous > n && isDayClicked)
        keep = n;
    dayEl.value = String(keep);
}

// Writes option markup while the page is being parsed (a <script> inside the <select>), or, when a
// select is given, fills that select.
function korvel_write_options(list, target) {
    var select = korvel_find(target);
    if (select && select.options) {
        select.options.length = 0;
        for (var i = 0; i < list.length; i++)
            select.add(korvel_option(list[i][0], list[i][1]));
        return;
    }
    var html = '';
    for (var j = 0; j < list.length; j++)
        html += '<option value="' + list[j][1] + '">' + list[j][0] + '</option>';
    document.write(html);
}

// "Jan" to "Dec" as the browser writes them in its date text ("Sat Jan 01 2000 ...").
function write_month_options(target) {
    var list = [];
    for (var m = 0; m < 12; m++)
        list.push([new Date(2000, m, 1).toString().substr(4, 3), m + 1]);
    korvel_write_options(list, target);
}

function korvel_day_list(days) {
    var list = [];
    for (var i = 0; i < days.length; i++)
        list.push([days[i], days[i]]);
    return list;
}

// The years a sheet's date may take: from 2001 to ten years after this one, so that today's date and
// the dates of a whole cycle ahead can always be shown.
function write_year_options(target) {
    var list = [];
    var last = Math.max(2015, new Date().getFullYear() + 10);
    for (var y = 2001; y <= last; y++)
        list.push([y, y]);
    korvel_write_options(list, target);
}
function write_cday_options(target) {
    var list = [];
    for (var d = 1; d <= 31; d++)
        list.push([(d < 10 ? '0' : '') + d, d]);
    korvel_write_options(list, target);
}

function write_dailymeal_day_options(target) {
    var days = [];
    for (var d = 1; d <= 84; d++)
        days.push(d);
    korvel_write_options(korvel_day_list(days), target);
}

// The built-in fourteen-day pattern of the 84-day cycle: 0 free day, 1 upper body, 2 aerobics,
// 3 lower body. Remainders 2, 4 and 6 of a week are aerobics, remainder 0 is free; remainders 1 and
// 5 are upper body in even weeks (week = day div 7) and lower body in odd ones, remainder 3 the other
// way round.
function default_day_type(day) {
    var w = Math.floor(day / 7), r = day % 7;
    if (r === 0)
        return 0;
    if (r === 2 || r === 4 || r === 6)
        return 2;
    if (r === 1 || r === 5)
        return w % 2 === 0 ? 1 : 3;
    return w % 2 === 0 ? 3 : 1;
}

function days_of_type(type) {
    var days = [];
    for (var d = 1; d <= 84; d++) {
        if (default_day_type(d) === type)
            days.push(d);
    }
    return days;
}

function write_UB_day_options(target) { korvel_write_options(korvel_day_list(days_of_type(1)), target); }
function write_aero_day_options(target) { korvel_write_options(korvel_day_list(days_of_type(2)), target); }
function write_LB_day_options(target) { korvel_write_options(korvel_day_list(days_of_type(3)), target); }

// "01" to "12" with the values 1 to 12, "00" to "59" with 0 to 59.
function write_hour_options(target) {
    var list = [];
    for (var h = 1; h <= 12; h++)
        list.push([(h < 10 ? '0' : '') + h, h]);
    korvel_write_options(list, target);
}
function write_minute_options(target) {
    var list = [];
    for (var m = 0; m <= 59; m++)
        list.push([(m < 10 ? '0' : '') + m, m]);
    korvel_write_options(list, target);
}

// The date choice of a sheet, written where the page calls it: the month, day and year selects named
// month, cday and year. `onDateChange` runs when the month or the year changes; by default the change is
// noted and the days of the month are set again.
function write_date_choice(onDateChange) {
    var change = onDateChange || "changes_made(); set_days('month', 'cday', 'year', false)";
    document.write('<select name="month" onchange="' + change + '">');
    write_month_options();
    document.write('</select>\n<select name="cday" onchange="changes_made()">');
    write_cday_options();
    document.write('</select>\n<select name="year" onchange="' + change + '">');
    write_year_options();
    document.write('</select>\n');
}

// The choice panel of a sheet of numbered entries (vitals, sleep): the entry's number, with the count of
// entries beside it, and its date.
function write_entry_keys(label) {
    document.write('<div class="panel">\n<table class="entrykeys">\n<tr>\n<th>' + label + '</th>\n' +
                   '<td><select name="MeasureNo"></select> of <span class="total" id="tot_meas"></span></td>\n' +
                   '</tr>\n<tr>\n<th>Date</th>\n<td>\n');
    write_date_choice();
    document.write('</td>\n</tr>\n</table>\n</div>\n');
}

// The choice panel of the report of such a sheet: the user and the entry's number; DayDiv holds the
// number in the printout.
function write_entry_report_keys() {
    document.write('<div class="panel">\n<table class="report_keys">\n' +
                   '<tr><td><label for="AllUserCtrl">User name</label></td>' +
                   '<td><select name="AllUserCtrl" id="AllUserCtrl"></select></td></tr>\n' +
                   '<tr><td><label for="day">Measurement Number</label></td>\n' +
                   '<td><span id="DaySelectBox"><select name="day" id="day"><option value="1">1</option></select></span>' +
                   '<span id="DayDiv"></span></td></tr>\n</table>\n</div>\n');
}

// A time choice of a sheet: the hour, minute and AM/PM selects named <side>_hours, <side>_minutes and
// <side>_amorpm. `onChange` is [hours, minutes, AM/PM] handlers, or one handler for all three.
function write_time_choice(side, onChange) {
    var on = typeof onChange === 'string' ? [onChange, onChange, onChange] : onChange;
    document.write('<select name="' + side + '_hours" onchange="' + on[0] + '">');
    write_hour_options();
    document.write('</select>\n<select name="' + side + '_minutes" onchange="' + on[1] + '">');
    write_minute_options();
    document.write('</select>\n<select name="' + side + '_amorpm" onchange="' + on[2] + '">' +
                   '<option value="AM">AM</option><option value="PM">PM</option></select>\n');
}

// The 24-hour hour of a 12-hour time: 12 AM is 0, other AM hours stay, 12 PM is 12, other PM hours
// gain 12. `minutes` does not change the hour; get24HoursMinutes gives the minutes after midnight.
function get24HoursTime(hours, minutes, amorpm) {
    var h = parseInt(hours, 10);
    if (isNaN(h))
        h = 0;
    var pm = String(amorpm).toUpperCase() === 'PM';
    if (h === 12)
        return pm ? 12 : 0;
    return pm ? h + 12 : h;
}

function get24HoursMinutes(hours, minutes, amorpm) {
    var m = parseInt(minutes, 10);
    return get24HoursTime(hours, minutes, amorpm) * 60 + (isNaN(m) ? 0 : m);
}

// ---------------------------------------------------------------------------------------------
// Printing (report pages; the "Print..." button of the menu bar)

// The menu bar and the day select are hidden and the day number is shown in `DayDiv` for as long as the
// print dialog is open. window.print() only hands the program the request and returns at once; the
// program clicks `print_done` when its print dialog has closed, printed or cancelled, and only then does
// the page show them again. The style sheet hides the same elements in print media and shows `data-day`
// of an empty `DayDiv`, so a printout is right whenever the engine makes it.
function print_report() {
    var daySelect = korvel_find('day');
    korvel_show_printing(true, daySelect ? String(daySelect.value) : '');
    window.print();
}

// The print dialog has closed (the click on `print_done`): the page is shown as before printing.
function print_report_done() {
    korvel_show_printing(false, '');
}

function korvel_show_printing(printing, day) {
    var menu = document.getElementById('MenuBarTD');
    var box = document.getElementById('DaySelectBox');
    var dayDiv = document.getElementById('DayDiv');
    var visibility = printing ? 'hidden' : 'visible';
    if (menu)
        menu.style.visibility = visibility;
    if (box)
        box.style.visibility = visibility;
    if (dayDiv) {
        if (printing)
            dayDiv.setAttribute('data-day', day);
        dayDiv.innerText = day;
    }
}

// ---------------------------------------------------------------------------------------------
// Input checks. On an error each shows its message, puts `defaultValue` back and focuses the field;
// an empty field silently gets `defaultValue`. Each answers true when the field holds a good value.

function korvel_field_value(fieldRef) {
    var el = korvel_find(fieldRef);
    return el ? String(el.value) : '';
}

// Empty (or only blanks): the default value goes in without a word, and the check is done.
function korvel_fill_empty(el, defaultValue) {
    if (String(el.value) === '' || isAllSpaces(el.value)) {
        el.value = String(defaultValue);
        return true;
    }
    return false;
}

function korvel_refuse(el, message, defaultValue) {
    show_message(message);
    el.value = String(defaultValue);
    korvel_focus(el);
    return false;
}

// A decimal number as people type it: digits with an optional point and sign, nothing else
// ("1e3", "0x10", "12abc" are not numbers here).
function korvel_parse_number(text) {
    var t = String(text).replace(/^\s+|\s+$/g, '');
    if (!/^[+-]?(\d+(\.\d*)?|\.\d+)$/.test(t))
        return NaN;
    return parseFloat(t);
}

function error_if_non_numeric(fieldRef, defaultValue) {
    var el = korvel_find(fieldRef);
    if (!el || korvel_fill_empty(el, defaultValue))
        return true;
    if (!isAllDigits(el.value))
        return korvel_refuse(el, '\nThis field must have numeric value.', defaultValue);
    return true;
}

function error_if_less_than(fieldRef, checkWith, defaultValue) {
    var el = korvel_find(fieldRef);
    if (!el || korvel_fill_empty(el, defaultValue))
        return true;
    if (parseFloat(el.value) < parseFloat(checkWith))
        return korvel_refuse(el, 'It must be greater than ' + checkWith + '.', defaultValue);
    return true;
}

function error_if_greater_than(fieldRef, checkWith, defaultValue) {
    var el = korvel_find(fieldRef);
    if (!el || korvel_fill_empty(el, defaultValue))
        return true;
    if (parseFloat(el.value) > parseFloat(checkWith))
        return korvel_refuse(el, 'It must be upto ' + checkWith + '.', defaultValue);
    return true;
}

function korvel_weight_in_kg() {
    var unit = korvel_find('unit2');
    if (!unit)
        return false;
    var text = String(unit.value);
    if (unit.options && unit.selectedIndex >= 0)
        text = text + ' ' + unit.options[unit.selectedIndex].text;
    return /\bkg\b/i.test(text);
}

// A limit given in pounds, in the unit the page shows weights in (kilograms: pounds / 2.20462,
// rounded to two decimals so the message reads well).
function korvel_weight_limit(lbsval) {
    var limit = parseFloat(lbsval);
    if (korvel_weight_in_kg())
        limit = Math.round(limit / 2.20462 * 100) / 100;
    return limit;
}

function error_if_weight_greater_than(fieldRef, val1, val2, defaultValue) {
    return error_if_greater_than(fieldRef, korvel_weight_in_kg() ? val2 : val1, defaultValue);
}

function error_if_weight_greater_than1(fieldRef, lbsval, defaultValue) {
    return error_if_greater_than(fieldRef, korvel_weight_limit(lbsval), defaultValue);
}

function error_if_weight_less_than1(fieldRef, lbsval, defaultValue) {
    return error_if_less_than(fieldRef, korvel_weight_limit(lbsval), defaultValue);
}

function error_if_non_float(fieldRef, defaultValue) {
    var el = korvel_find(fieldRef);
    if (!el || korvel_fill_empty(el, defaultValue))
        return true;
    var value = korvel_parse_number(el.value);
    if (isNaN(value) || value < 0)
        return korvel_refuse(el, '\nOnly positive numerical values allowed', defaultValue);
    el.value = String(value === 0 ? 0 : value);
    return true;
}

function error_if_non_float_ignore_neg(fieldRef, defaultValue) {
    var el = korvel_find(fieldRef);
    if (!el || korvel_fill_empty(el, defaultValue))
        return true;
    if (isNaN(korvel_parse_number(el.value)))
        return korvel_refuse(el, '\nOnly numerical values allowed', defaultValue);
    return true;
}

// The page's `day` field: 1 to 84.
function day_test() {
    var el = korvel_find('day');
    if (!el)
        return true;
    var text = String(el.value);
    var message = null;
    if (text === '')
        message = '\nEnter day from 1 to 84.';
    else if (!isAllDigits(text))
        message = '\nEnter day between 1 to 84.';
    else if (parseInt(text, 10) < 1 || parseInt(text, 10) > 84)
        message = '\nEnter day from 1 to 84.';
    if (message === null)
        return true;
    return korvel_refuse(el, message, '1');
}

// ---------------------------------------------------------------------------------------------
// Before-new and before-save handlers. A page's image button runs its handler first (onclick); the
// program's operation follows and stops when `error_found` is not "0".

function korvel_name_field() { return korvel_find('pfcombotxt_text'); }
function korvel_name_list() { return korvel_find('AllUserCtrl'); }

function korvel_begin_new(limit) {
    var list = korvel_name_list();
    if (limit && list && list.options && list.options.length >= limit) {
        isNewSetupRecord = false;
        return;
    }
    korvel_focus(korvel_name_field());
    isNewSetupRecord = true;
}

// The shared name check of the setup pages: empty name -> "1", a new record whose name is already
// listed (case ignored) -> "2", else "0".
function korvel_check_setup_name(emptyMessage, takenMessage) {
    korvel_set('error_found', '0');
    var field = korvel_name_field();
    var name = field ? String(field.value) : '';
    if (isAllSpaces(name)) {
        korvel_set('error_found', '1');
        show_message(emptyMessage);
        korvel_focus(field);
        return false;
    }
    if (isNewSetupRecord && isItemInSelectBox(name, korvel_name_list())) {
        korvel_set('error_found', '2');
        show_message(takenMessage(name));
        if (field)
            field.value = '';
        korvel_focus(field);
        return false;
    }
    isNewSetupRecord = false;
    return true;
}

function before_new_usersetup() { korvel_begin_new(5); }

function before_saving_usersetup() {
    return korvel_check_setup_name('Please enter user name and try again.', function (name) {
        return "Profile with user name '" + name + "' already present. \nPlease try other name to create new profile.";
    });
}

function before_new_exsetup() { korvel_begin_new(0); }

function before_saving_exercisesetup() {
    return korvel_check_setup_name('Please enter exercise name and try again.', function (name) {
        return "Exercise '" + name + "' already present. \nPlease try other exercise to create new one.";
    });
}

function korvel_usda_mode() { return korvel_get('blnUSDA') === '1'; }

function before_new_mealsetup() {
    if (!korvel_usda_mode())
        korvel_begin_new(0);
}

// In USDA mode the program refuses the save with its own message; the page checks nothing.
function before_saving_mealsetup() {
    if (korvel_usda_mode()) {
        korvel_set('error_found', '0');
        return true;
    }
    return korvel_check_setup_name('Please enter meal name and try again.', function (name) {
        return "Meal '" + name + "' already present. \nPlease try other meal to create new one.";
    });
}

function korvel_new_daily() {
    clear_field('note');
    korvel_focus(korvel_find('day'));
}

function before_new_dailyaero() { korvel_new_daily(); }
function before_new_dailyexec() { korvel_new_daily(); }
function before_new_dailymeal() { korvel_new_daily(); }

var MEASUREMENT_FIELDS = ['left_thigh', 'right_thigh', 'left_arm', 'right_arm', 'left_calf', 'right_calf',
                          'chest', 'waist', 'neck', 'hips', 'weight', 'fat'];

function before_new_measurements() {
    clear_field('note');
    for (var i = 0; i < MEASUREMENT_FIELDS.length; i++)
        korvel_set(MEASUREMENT_FIELDS[i], '0');
    korvel_focus(korvel_find('left_thigh'));
    isNewSetupRecord = true;
}

// The daily meal sheet defines isTimeOrderError() (its interval times out of order).
function before_saving_dailymeal() {
    var wrong = typeof isTimeOrderError === 'function' && isTimeOrderError();
    korvel_set('error_found', wrong ? '1' : '0');
    return !wrong;
}

function korvel_no_check() {
    korvel_set('error_found', '0');
    return true;
}

function before_saving_measurements() { return korvel_no_check(); }
function before_saving_dailyexec1() { return korvel_no_check(); }
function before_saving_dailyexec2() { return korvel_no_check(); }
function before_saving_dailyaero() { return korvel_no_check(); }

// ---------------------------------------------------------------------------------------------
// Enter in a one-line field would submit the form, and the engine submits a form by clicking its
// first image button (Add, Save, First...), which would reach the program as that button's click.
// Enter is therefore swallowed in every one-line field; text areas keep it.
if (typeof document !== 'undefined' && document.addEventListener) {
    document.addEventListener('keydown', function (ev) {
        if (ev.key !== 'Enter')
            return;
        var el = ev.target;
        if (el && el.tagName === 'INPUT' && !/^(button|submit|reset|image|checkbox|radio|file)$/i.test(el.type))
            ev.preventDefault();
    }, true);
}
