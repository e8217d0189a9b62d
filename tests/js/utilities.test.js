// The utilities dialog's calculators over a fake page: the results the user reads and the messages
// for input that is not a number. The dialog has no vc_msg, so its messages reach the host as alerts.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { FakeElement, FakeSelect, load } = require('./fake_dom');

const range = (a, b) => Array.from({ length: b - a + 1 }, (_, i) => [String(a + i), a + i]);

function utilityPage() {
    const text = name => new FakeElement('input', { name, type: 'text' });
    const radio = (value, checked) => Object.assign(new FakeElement('input', { name: 'Gender', type: 'radio', value }),
                                                    { checked });
    const fields = ['bmiweight', 'bmi', 'Age', 'hrratio', 'whwaist', 'hip', 'whratio', 'bfpweight', 'bfpwaist',
                    'bfpabs', 'bfpforearm', 'bfpneck', 'bfpwrist', 'bfphips', 'bfp'];
    const rows = ['bfpweight', 'bfpwaist', 'bfpabs', 'bfpheight', 'bfpwrist', 'bfpforearm', 'bfpneck', 'bfphips']
        .map(f => new FakeElement('tr', { id: 'row_' + f }));
    const elements = [
        ...fields.map(text), ...rows, radio('0', true), radio('1', false),
        new FakeSelect({ name: 'htf' }, range(4, 7)), new FakeSelect({ name: 'hti' }, range(0, 11)),
        new FakeSelect({ name: 'bfpheight_feet_part' }, range(4, 7)),
        new FakeSelect({ name: 'bfpheight_inch_part' }, range(0, 11)),
        new FakeSelect({ name: 'fatmethod' }, [['YMCA', 0], ['US Army', 1]]),
    ];
    const messages = [];
    const page = load(['VALIDATIONS.JS', 'BODYCALC.JS', 'UTILITIES.JS'], elements, { alert: t => messages.push(t) });
    const el = name => elements.find(e => e.name === name || e.id === name);
    return {
        page, messages,
        set(values) {
            for (const [name, value] of Object.entries(values))
                el(name).value = String(value);
        },
        get: name => el(name).value,
        female(on) {
            elements.filter(e => e.name === 'Gender').forEach(r => { r.checked = r.value === (on ? '1' : '0'); });
        },
        shown: () => rows.filter(r => r.style.display !== 'none').map(r => r.id.slice(4)),
    };
}

const NOT_A_NUMBER = /NaN|Infinity|undefined/;

test('body mass index: 5 ft 10 in and 170 lb is 24.4', () => {
    const u = utilityPage();
    for (const [feet, inches, pounds, shown] of [[5, 10, 170, '24.4'], [5, 10, 160, '23.0'], [6, 0, 200, '27.1'],
                                                   [4, 0, 1e6, '305121.5']]) {
        u.set({ htf: feet, hti: inches, bmiweight: pounds });
        u.page.util_bmi();
        assert.equal(u.get('bmi'), shown, `${feet} ft ${inches} in ${pounds} lb`);
    }
    assert.deepEqual(u.messages, []);
});

test('target heart rate: 60 to 85 per cent of 220 less the age, and the two age messages', () => {
    const u = utilityPage();
    u.set({ Age: '40' });
    u.page.util_heart_rate();
    assert.equal(u.get('hrratio'), '108 to 153');
    u.set({ Age: '12' });
    u.page.util_heart_rate();
    assert.equal(u.get('hrratio'), '124 to 176');
    assert.deepEqual(u.messages, []);
    for (const [age, message] of [['', 'Please enter an age between 12 and 90.'],
                                  ['   ', 'Please enter an age between 12 and 90.'],
                                  ['11', 'Please enter an age between 12 and 90.'],
                                  ['91', 'Please enter an age between 12 and 90.'],
                                  ['-40', 'Please enter an age between 12 and 90.'],
                                  ['forty', 'Please do not include letters.'],
                                  ['40y', 'Please do not include letters.'],
                                  ["4'0", 'Please do not include letters.']]) {
        u.messages.length = 0;
        u.set({ Age: age, hrratio: '108 to 153' });
        u.page.util_heart_rate();
        assert.deepEqual(u.messages, [message], `age "${age}"`);
        assert.equal(u.get('hrratio'), '', `age "${age}" leaves no old result`);
    }
});

test('waist-to-hip ratio of whole inches, rounded to two decimals', () => {
    const u = utilityPage();
    for (const [waist, hip, shown] of [[30, 40, '0.75'], [2, 3, '0.67'], [31.9, 40.5, '0.78'], [32, 0.5, '0']]) {
        u.set({ whwaist: waist, hip });
        u.page.util_waist_to_hip();
        assert.equal(u.get('whratio'), shown, `${waist} / ${hip}`);
    }
});

test('body fat by YMCA and US Army, with the inputs each method and gender shows', () => {
    const u = utilityPage();
    u.page.util_bfp_show_inputs();
    assert.deepEqual(u.shown(), ['bfpweight', 'bfpwaist']);
    u.set({ bfpweight: 180, bfpwaist: 34 });
    u.page.util_body_fat();
    assert.equal(u.get('bfp'), '15.51 %'); // the sheet rounds the same value to 16
    u.female(true);
    u.set({ bfpweight: 140, bfpwaist: 30 });
    u.page.util_body_fat();
    assert.equal(u.get('bfp'), '25.9 %'); // 25.9000...

    u.set({ fatmethod: 1 });
    u.page.util_bfp_show_inputs();
    assert.deepEqual(u.shown(), ['bfpweight', 'bfpheight', 'bfpwrist', 'bfpforearm', 'bfpneck', 'bfphips']);
    u.female(false);
    u.page.util_bfp_show_inputs();
    assert.deepEqual(u.shown(), ['bfpabs', 'bfpheight', 'bfpneck']);
    // The sheet's worked example: A(19) - H(70) = 97.78 - 79.83.
    u.set({ bfpabs: 34, bfpneck: 15, bfpheight_feet_part: 5, bfpheight_inch_part: 10 });
    u.page.util_body_fat();
    assert.equal(u.get('bfp'), '17.95 %');

    // A woman of 150.5 lb takes the factor of 150 lb, the measurement sheet's own table entry.
    const W = u.page.army_factor('W', 150, true);
    assert.ok(Math.abs(W - 157.44) <= 0.05, `W(150) = ${W}`); // the table's tolerance
    u.female(true);
    u.set({ bfpweight: 150.5, bfpheight_feet_part: 5, bfpheight_inch_part: 5, bfphips: 38, bfpforearm: 10,
            bfpneck: 13, bfpwrist: 6 });
    u.page.util_body_fat();
    const f = (n, v) => u.page.army_factor(n, v, false);
    const expected = W + f('P', 38) - (u.page.army_factor('F', 65, true) + f('R', 10) + f('N', 13) + f('S', 6));
    assert.equal(u.get('bfp'), `${Math.round(expected * 100) / 100} %`);
    u.set({ bfpweight: 151 });
    u.page.util_body_fat();
    assert.notEqual(u.get('bfp'), `${Math.round(expected * 100) / 100} %`, 'the next pound has its own factor');
    u.set({ bfpweight: 271 }); // outside the range: 0, no message
    u.page.util_body_fat();
    assert.equal(u.get('bfp'), '0 %');
    assert.deepEqual(u.messages, []);
});

test('every calculator refuses empty, zero, negative and non-numeric input with a message', () => {
    const cases = [
        ['util_bmi', 'bmi', { bmiweight: 170 }, 'bmiweight'],
        ['util_waist_to_hip', 'whratio', { whwaist: 30, hip: 40 }, 'whwaist'],
        ['util_waist_to_hip', 'whratio', { whwaist: 30, hip: 40 }, 'hip'],
        ['util_body_fat', 'bfp', { fatmethod: 0, bfpweight: 180, bfpwaist: 34 }, 'bfpweight'],
        ['util_body_fat', 'bfp', { fatmethod: 0, bfpweight: 180, bfpwaist: 34 }, 'bfpwaist'],
        ['util_body_fat', 'bfp', { fatmethod: 1, bfpabs: 34, bfpneck: 15 }, 'bfpabs'],
        ['util_body_fat', 'bfp', { fatmethod: 1, bfpabs: 34, bfpneck: 15 }, 'bfpneck'],
    ];
    for (const [calculate, output, good, field] of cases) {
        for (const bad of ['', '  ', '0', 'abc', '12abc', '-5', "O'Neil", '1e3', '∞', 'Infinity', 'NaN']) {
            const u = utilityPage();
            u.set({ ...good, [field]: bad });
            u.page[calculate]();
            assert.equal(u.messages.length, 1, `${calculate} with ${field} "${bad}": ${u.messages}`);
            assert.doesNotMatch(u.get(output), NOT_A_NUMBER, `${calculate} with ${field} "${bad}"`);
            assert.match(u.get(output), /^0( %)?$/, `${calculate} with ${field} "${bad}" shows 0`);
        }
    }
    // Leaving a field with text in it puts 0 back, with the sheet's message.
    const u = utilityPage();
    u.set({ bfpwrist: 'ten' });
    u.page.util_check_field('bfpwrist');
    assert.equal(u.get('bfpwrist'), '0');
    assert.deepEqual(u.messages, ['\nOnly positive numerical values allowed']);
});
