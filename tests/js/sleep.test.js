// The sleep sheet's total-sleep script under Node: the hours from the sleep time forward to the wake-up time.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { FakeElement, FakeSelect, load } = require('./fake_dom');

const hours = name => new FakeSelect({ name }, Array.from({ length: 12 }, (_, n) => [String(n + 1), n + 1]));
const minutes = name => new FakeSelect({ name }, Array.from({ length: 60 }, (_, n) => [String(n), n]));
const amPm = name => new FakeSelect({ name }, [['AM', 'AM'], ['PM', 'PM']]);

function sheet() {
    const elements = [hours('start_hours'), minutes('start_minutes'), amPm('start_amorpm'), hours('end_hours'),
                      minutes('end_minutes'), amPm('end_amorpm'),
                      new FakeElement('input', { name: 'totalSleep', value: '7.0', type: 'text' }),
                      new FakeElement('input', { name: 'save_move', value: '0', type: 'hidden' })];
    const v = load(['VALIDATIONS.JS', 'SLEEP.JS'], elements);
    v.setTimes = (sleep, wake) => {
        const [sh, sm, sp] = sleep.split(/[: ]/), [eh, em, ep] = wake.split(/[: ]/);
        v.korvel_set('start_hours', Number(sh));
        v.korvel_set('start_minutes', Number(sm));
        v.korvel_set('start_amorpm', sp);
        v.korvel_set('end_hours', Number(eh));
        v.korvel_set('end_minutes', Number(em));
        v.korvel_set('end_amorpm', ep);
    };
    return v;
}

test('total sleep runs forward to the next wake-up, cut after three decimals', () => {
    const v = sheet();
    const cases = [
        ['11:00 PM', '6:00 AM', 7], ['10:45 PM', '6:15 AM', 7.5], ['6:30 AM', '6:00 AM', 23.5],
        ['6:40 AM', '6:00 AM', 23.333], ['6:00 AM', '6:00 AM', 0], ['12:00 AM', '12:00 PM', 12],
        ['12:30 PM', '12:15 AM', 11.75], ['1:05 AM', '1:06 AM', 0.016], ['11:59 PM', '12:00 AM', 0.016],
        ['2:10 AM', '3:05 AM', 0.916],
    ];
    for (const [sleep, wake, expected] of cases) {
        v.setTimes(sleep, wake);
        assert.equal(v.get_total_start_end_hours(), expected, `${sleep} to ${wake}`);
    }
});

test('a time change marks the page changed and writes the total', () => {
    const v = sheet();
    v.setTimes('10:45 PM', '6:15 AM');
    v.sleep_time_changed();
    assert.equal(v.korvel_get('totalSleep'), '7.5');
    assert.equal(v.korvel_get('save_move'), '1');
});
