// The shared page library's pure parts under Node: text tests, times, date and day lists, the input
// checks with their messages, the setup pages' save checks and printing.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { FakeElement, FakeSelect, load, writtenOptions } = require('./fake_dom');

const input = (name, value = '') => new FakeElement('input', { name, id: name, value, type: 'text' });
const vcMsg = () => new FakeElement('input', { name: 'vc_msg', type: 'button' });

test('text tests', () => {
    const v = load(['VALIDATIONS.JS']);
    const cases = [
        ['isAllSpaces', '', true], ['isAllSpaces', '   ', true], ['isAllSpaces', ' a ', false],
        ['isAllSpaces', '\t', false],
        ['isDigit', '0', true], ['isDigit', '9', true], ['isDigit', 'a', false], ['isDigit', '12', false],
        ['isDigit', '', false],
        ['isAllDigits', '', true], ['isAllDigits', '0123', true], ['isAllDigits', '12.5', false],
        ['isAllDigits', '-1', false], ['isAllDigits', ' 1', false],
    ];
    for (const [fn, arg, expected] of cases)
        assert.equal(v[fn](arg), expected, `${fn}(${JSON.stringify(arg)})`);
});

test('special characters are exactly the 32 printable punctuation characters', () => {
    const v = load(['VALIDATIONS.JS']);
    let special = '';
    for (let code = 0; code < 128; code++) {
        if (v.isSpecialChar(String.fromCharCode(code)))
            special += String.fromCharCode(code);
    }
    assert.equal(special, '!"#$%&\'()*+,-./:;<=>?@[\\]^_`{|}~');
    assert.equal(special.length, 32);
    assert.equal(v.isSpecialChar('é'), false);
});

test('get24HoursTime', () => {
    const v = load(['VALIDATIONS.JS']);
    const cases = [[12, 'AM', 0], [1, 'AM', 1], [11, 'AM', 11], [12, 'PM', 12], [1, 'PM', 13], [11, 'PM', 23],
                   ['7', 'PM', 19], ['12', 'AM', 0]];
    for (const [hours, amorpm, expected] of cases)
        assert.equal(v.get24HoursTime(hours, 30, amorpm), expected, `${hours} ${amorpm}`);
    assert.equal(v.get24HoursMinutes(12, 15, 'AM'), 15);
    assert.equal(v.get24HoursMinutes(7, 45, 'PM'), 19 * 60 + 45);
});

test('the built-in day pattern', () => {
    const v = load(['VALIDATIONS.JS']);
    const types = [];
    for (let d = 1; d <= 14; d++)
        types.push(v.default_day_type(d));
    assert.deepEqual(types, [1, 2, 3, 2, 1, 2, 0, 3, 2, 1, 2, 3, 2, 0]);

    const fill = writer => {
        const select = new FakeSelect({ name: 'day' });
        v[writer](select);
        assert.deepEqual(select.texts(), select.values());
        return select.values().map(Number);
    };
    const upper = fill('write_UB_day_options');
    const lower = fill('write_LB_day_options');
    const aero = fill('write_aero_day_options');
    assert.deepEqual(upper, [1, 5, 10, 15, 19, 24, 29, 33, 38, 43, 47, 52, 57, 61, 66, 71, 75, 80]);
    assert.deepEqual(lower, [3, 8, 12, 17, 22, 26, 31, 36, 40, 45, 50, 54, 59, 64, 68, 73, 78, 82]);
    assert.equal(aero.length, 36);
    assert.ok(aero.every(d => [2, 4, 6].includes(d % 7)));
    // Together with the twelve free days every day of the cycle appears once.
    const all = [...upper, ...lower, ...aero, ...Array.from({ length: 12 }, (_, i) => 7 * (i + 1))];
    assert.deepEqual(all.sort((a, b) => a - b), Array.from({ length: 84 }, (_, i) => i + 1));
    assert.deepEqual(fill('write_dailymeal_day_options'), Array.from({ length: 84 }, (_, i) => i + 1));
});

test('day and month options are written into the page while it is parsed', () => {
    const v = load(['VALIDATIONS.JS']);
    v.write_UB_day_options();
    assert.deepEqual(writtenOptions(v).slice(0, 3), [['1', '1'], ['5', '5'], ['10', '10']]);
    v.document.written.length = 0;
    v.write_month_options();
    const months = writtenOptions(v);
    assert.deepEqual(months.map(m => m[0]),
                     ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec']);
    assert.deepEqual(months.map(m => m[1]), Array.from({ length: 12 }, (_, i) => String(i + 1)));
});

test('set_days follows the month and the Gregorian leap rule', () => {
    const month = new FakeSelect({ name: 'month' }, Array.from({ length: 12 }, (_, i) => [String(i + 1), i + 1]));
    const year = new FakeSelect({ name: 'year' }, [[1900, 1900], [2000, 2000], [2001, 2001], [2004, 2004]]);
    const cday = new FakeSelect({ name: 'cday' }, Array.from({ length: 31 }, (_, i) => [String(i + 1), i + 1]));
    const v = load(['VALIDATIONS.JS'], [month, year, cday]);
    const all31 = cday.options.slice();
    const days = (m, y, day, clicked = false) => {
        cday.options = all31.slice(); // the page showed a 31-day month before
        month.value = m;
        year.value = y;
        cday.value = day;
        v.set_days(month, cday, year, clicked);
        return [cday.options.length, cday.value];
    };
    assert.deepEqual(days(2, 2000, 10), [29, '10']);
    assert.deepEqual(days(2, 1900, 10), [28, '10']);
    assert.deepEqual(days(2, 2004, 10), [29, '10']);
    assert.deepEqual(days(2, 2001, 10), [28, '10']);
    assert.deepEqual(days(4, 2001, 30), [30, '30']);
    assert.deepEqual(days(12, 2001, 31), [31, '31']);
    // A day the new month lacks.
    assert.deepEqual(days(2, 2001, 31, true), [28, '28']);
    assert.deepEqual(days(4, 2001, 31, false), [30, '1']);
    // By name, as page markup often passes them.
    month.value = 6;
    v.set_days('month', 'cday', 'year', false);
    assert.equal(cday.options.length, 30);
    assert.deepEqual(cday.values().slice(0, 3), ['1', '2', '3']);
});

test('input checks: empty fields take the default silently, errors show the exact message', () => {
    const cases = [
        // function, value, extra arguments, default, expected value, expected message (null: none)
        ['error_if_non_numeric', '', [], '7', '7', null],
        ['error_if_non_numeric', '42', [], '7', '42', null],
        ['error_if_non_numeric', '4.2', [], '7', '7', '\nThis field must have numeric value.'],
        ['error_if_non_numeric', '-3', [], '0', '0', '\nThis field must have numeric value.'],
        ['error_if_less_than', '3', [5], '5', '5', 'It must be greater than 5.'],
        ['error_if_less_than', '5', [5], '9', '5', null],
        ['error_if_less_than', '', [5], '9', '9', null],
        ['error_if_greater_than', '101', [100], '1', '1', 'It must be upto 100.'],
        ['error_if_greater_than', '100', [100], '1', '100', null],
        ['error_if_non_float', '3.50', [], 0, '3.5', null],
        ['error_if_non_float', '0', [], 0, '0', null],
        ['error_if_non_float', '.5', [], 0, '0.5', null],
        ['error_if_non_float', '-1', [], 0, '0', '\nOnly positive numerical values allowed'],
        ['error_if_non_float', 'abc', [], 0, '0', '\nOnly positive numerical values allowed'],
        ['error_if_non_float', '12abc', [], 0, '0', '\nOnly positive numerical values allowed'],
        ['error_if_non_float', '1e3', [], 0, '0', '\nOnly positive numerical values allowed'],
        ['error_if_non_float', '', [], 0, '0', null],
        ['error_if_non_float_ignore_neg', '-2.5', [], 0, '-2.5', null],
        ['error_if_non_float_ignore_neg', '2..5', [], 0, '0', '\nOnly numerical values allowed'],
    ];
    for (const [fn, value, extra, def, expectedValue, expectedMessage] of cases) {
        const field = input('f', value);
        const msg = vcMsg();
        const v = load(['VALIDATIONS.JS'], [field, msg]);
        const ok = v[fn](field, ...extra, def);
        const label = `${fn}(${JSON.stringify(value)})`;
        assert.equal(field.value, expectedValue, label);
        assert.deepEqual(msg.clicks, expectedMessage === null ? [] : [expectedMessage], label);
        assert.equal(ok, expectedMessage === null, label);
        assert.equal(field.focused, expectedMessage === null ? 0 : 1, label);
    }
});

test('weight limits are given in pounds and follow the unit shown', () => {
    for (const [unit, lbsLimit, value, message] of [
        ['lbs', 500, '501', 'It must be upto 500.'],
        ['lbs', 500, '499', null],
        ['kg', 500, '230', 'It must be upto 226.8.'], // 500 lb are 226.8 kg
        ['kg', 500, '226', null],
    ]) {
        const field = input('weight', value);
        const msg = vcMsg();
        const unit2 = new FakeSelect({ name: 'unit2' }, [['lbs', 'lbs'], ['kg', 'kg']]);
        unit2.value = unit;
        const v = load(['VALIDATIONS.JS'], [field, msg, unit2]);
        v.error_if_weight_greater_than1(field, lbsLimit, '0');
        assert.deepEqual(msg.clicks, message ? [message] : [], `${value} ${unit}`);
    }
    const field = input('weight', '95');
    const msg = vcMsg();
    const unit2 = new FakeSelect({ name: 'unit2' }, [['kg', 'kg']]);
    const v = load(['VALIDATIONS.JS'], [field, msg, unit2]);
    v.error_if_weight_greater_than(field, 200, 90, '0');
    assert.deepEqual(msg.clicks, ['It must be upto 90.']);
    v.error_if_weight_less_than1(input('w2', '10'), 50, '0');
    assert.deepEqual(msg.clicks.slice(1), ['It must be greater than 22.68.']);
});

test('day_test keeps the day between 1 and 84', () => {
    for (const [value, message] of [['0', '\nEnter day from 1 to 84.'], ['', '\nEnter day from 1 to 84.'],
                                    ['85', '\nEnter day from 1 to 84.'], ['x1', '\nEnter day between 1 to 84.'],
                                    ['1.5', '\nEnter day between 1 to 84.'], ['1', null], ['84', null]]) {
        const day = input('day', value);
        const msg = vcMsg();
        const v = load(['VALIDATIONS.JS'], [day, msg]);
        assert.equal(v.day_test(), message === null, value);
        assert.deepEqual(msg.clicks, message ? [message] : [], value);
        assert.equal(day.value, message ? '1' : value, value);
    }
});

test('user setup: the new-user mark and the save check', () => {
    const make = (names, typed) => {
        const field = input('pfcombotxt_text', typed);
        const list = new FakeSelect({ name: 'AllUserCtrl' }, names.map((n, i) => [n, i + 1]));
        const parts = { field, list, msg: vcMsg(), err: input('error_found', '0') };
        parts.v = load(['VALIDATIONS.JS'], [field, list, parts.msg, parts.err]);
        return parts;
    };

    let p = make(['Default User', 'Anna'], 'ANNA');
    p.v.before_new_usersetup();
    assert.equal(p.v.isNewSetupRecord, true);
    assert.equal(p.field.focused, 1);
    assert.equal(p.v.before_saving_usersetup(), false);
    assert.equal(p.err.value, '2');
    assert.deepEqual(p.msg.clicks,
                     ["Profile with user name 'ANNA' already present. \nPlease try other name to create new profile."]);
    assert.equal(p.field.value, '');

    // The same name on the shown (not new) record is a rename to itself: allowed.
    p = make(['Default User', 'Anna'], 'anna');
    assert.equal(p.v.before_saving_usersetup(), true);
    assert.equal(p.err.value, '0');
    assert.deepEqual(p.msg.clicks, []);

    p = make(['Default User'], '   ');
    assert.equal(p.v.before_saving_usersetup(), false);
    assert.equal(p.err.value, '1');
    assert.deepEqual(p.msg.clicks, ['Please enter user name and try again.']);

    // A new, unlisted name passes and ends the new mark.
    p = make(['Default User'], 'Bob');
    p.v.before_new_usersetup();
    assert.equal(p.v.before_saving_usersetup(), true);
    assert.equal(p.v.isNewSetupRecord, false);

    // Five users: no new record.
    p = make(['a', 'b', 'c', 'd', 'e'], '');
    p.v.isNewSetupRecord = true;
    p.v.before_new_usersetup();
    assert.equal(p.v.isNewSetupRecord, false);
    assert.equal(p.field.focused, 0);
});

test('exercise and meal save checks; USDA mode checks nothing', () => {
    const field = input('pfcombotxt_text', 'Bench Press');
    const list = new FakeSelect({ name: 'AllUserCtrl' }, [['bench press', 4]]);
    const msg = vcMsg();
    const err = input('error_found', '0');
    const usda = input('blnUSDA', '0');
    const v = load(['VALIDATIONS.JS'], [field, list, msg, err, usda]);
    v.before_new_exsetup();
    v.before_saving_exercisesetup();
    assert.equal(err.value, '2');
    assert.deepEqual(msg.clicks,
                     ["Exercise 'Bench Press' already present. \nPlease try other exercise to create new one."]);

    field.value = '';
    v.before_saving_mealsetup();
    assert.equal(err.value, '1');
    assert.equal(msg.clicks[1], 'Please enter meal name and try again.');

    field.value = 'BENCH PRESS';
    v.before_new_mealsetup();
    v.before_saving_mealsetup();
    assert.equal(msg.clicks[2], "Meal 'BENCH PRESS' already present. \nPlease try other meal to create new one.");

    usda.value = '1';
    field.value = '';
    v.before_saving_mealsetup();
    assert.equal(err.value, '0');
    assert.equal(msg.clicks.length, 3);
});

test('daily handlers: the new-record preparations and the meal sheet time check', () => {
    const names = ['left_thigh', 'right_thigh', 'left_arm', 'right_arm', 'left_calf', 'right_calf', 'chest',
                   'waist', 'neck', 'hips', 'weight', 'fat'];
    const fields = names.map(n => input(n, '12.5'));
    const note = input('note', 'old note');
    const day = input('day', '5');
    const err = input('error_found', '3');
    let outOfOrder = true;
    const v = load(['VALIDATIONS.JS'], [...fields, note, day, err], { isTimeOrderError: () => outOfOrder });
    v.before_new_measurements();
    assert.deepEqual(fields.map(f => f.value), names.map(() => '0'));
    assert.equal(note.value, '');
    assert.equal(fields[0].focused, 1);
    assert.equal(v.isNewSetupRecord, true);

    note.value = 'x';
    v.before_new_dailyexec();
    assert.equal(note.value, '');
    assert.equal(day.focused, 1);

    v.before_saving_dailymeal();
    assert.equal(err.value, '1');
    outOfOrder = false;
    v.before_saving_dailymeal();
    assert.equal(err.value, '0');
});

test('print_report hides the bar and the day select until the print dialog has closed', () => {
    const menu = new FakeElement('td', { id: 'MenuBarTD' });
    const box = new FakeSelect({ id: 'DaySelectBox', name: 'day' }, [['1', 1], ['5', 5]]);
    const dayDiv = new FakeElement('div', { id: 'DayDiv' });
    box.value = '5';
    let seen = null;
    const v = load(['VALIDATIONS.JS'], [menu, box, dayDiv], {
        print: () => { seen = [menu.style.visibility, box.style.visibility, dayDiv.innerText]; },
    });
    const shown = () => [menu.style.visibility, box.style.visibility, dayDiv.innerText];
    v.print_report();
    assert.deepEqual(seen, ['hidden', 'hidden', '5']);
    // window.print() has returned, the dialog is still open: the page stays as it prints.
    assert.deepEqual(shown(), ['hidden', 'hidden', '5']);
    assert.equal(dayDiv.getAttribute('data-day'), '5');
    v.print_report_done();
    assert.deepEqual(shown(), ['visible', 'visible', '']);

    // A chart page: only the bar.
    const bar = new FakeElement('td', { id: 'MenuBarTD' });
    const chart = load(['VALIDATIONS.JS'], [bar], { print: () => { seen = bar.style.visibility; } });
    chart.print_report();
    assert.equal(seen, 'hidden');
    assert.equal(bar.style.visibility, 'hidden');
    chart.print_report_done();
    assert.equal(bar.style.visibility, 'visible');
});

test('menu library: the clicked entry names its menu', () => {
    const v = load(['VALIDATIONS.JS', 'MENULIB.JS']);
    const cases = [['setup_menu', 'setup_options'], ['daily_menu', 'daily_options'],
                   ['reports_menu', 'reports_options'], ['progress_reports_menu', 'progress_reports_options'],
                   ['progress_reports_options', 'progress_reports_options'], ['prefer_menu', 'prefer_options'],
                   ['help_menu', ''], ['', '']];
    for (const [id, menu] of cases)
        assert.equal(v.ClickedMenuOptionsID({ target: { id, parentNode: null } }), menu, id);
    // A click on the entry's text node's parent chain finds the entry.
    assert.equal(v.ClickedMenuOptionsID({ target: { id: '', parentNode: { id: 'daily_menu' } } }), 'daily_options');
});
