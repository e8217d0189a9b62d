// The daily meal sheet's page script under Node: the interval state the program writes, the time-order
// check, the totals, the interval radios, the portion lists and the cups of water.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { FakeElement, FakeSelect, load } = require('./fake_dom');

const SCRIPTS = ['VALIDATIONS.JS', 'DAILYMEAL.JS'];
const hidden = (name, value = '') => new FakeElement('input', { name, id: name, value, type: 'hidden' });

// Six intervals from [minutes, foods] pairs.
const state = (...intervals) => intervals.map(([minutes, foods]) => `${minutes}|${foods}`).join(';');

test('the interval state reads as six intervals whatever the program left out', () => {
    const v = load(SCRIPTS);
    const intervals = v.parse_interval_state('480|12,7,12,;600|;720|x,3,');
    assert.equal(intervals.length, 6);
    assert.deepEqual(JSON.parse(JSON.stringify(intervals.slice(0, 4))), [
        { minutes: 480, foods: [12, 7, 12] }, { minutes: 600, foods: [] }, { minutes: 720, foods: [3] },
        { minutes: 0, foods: [] }]);
});

test('only intervals with foods count, and each must come strictly after the one before', () => {
    const v = load(SCRIPTS);
    const cases = [
        ['in order', state([480, '1,'], [600, '2,'], [720, '3,'], [840, ''], [960, ''], [1080, '']), 0],
        ['2nd and 3rd at 09:00', state([480, ''], [540, '1,'], [540, '2,'], [840, ''], [960, ''], [1080, '']), 2],
        ['3rd empty at 09:00', state([480, ''], [540, '1,'], [540, ''], [840, ''], [960, ''], [1080, '']), 0],
        ['earlier than an empty one', state([480, '1,'], [900, ''], [500, '2,'], [840, ''], [960, ''], [1080, '']), 0],
        ['earlier than the last with foods', state([600, '1,'], [900, ''], [500, '2,'], [0, ''], [0, ''], [0, '']), 2],
        ['midnight after noon', state([720, '1,'], [0, '2,'], [0, ''], [0, ''], [0, ''], [0, '']), 1],
        ['nothing planned', state([0, ''], [0, ''], [0, ''], [0, ''], [0, ''], [0, '']), 0],
        ['first wrong one wins', state([600, '1,'], [500, '1,'], [400, '1,'], [0, ''], [0, ''], [0, '']), 1],
    ];
    for (const [what, text, expected] of cases)
        assert.equal(v.meal_time_order_error(v.parse_interval_state(text)), expected, what);
});

test('totals count a food as often as it is listed and a food without values as nothing', () => {
    const v = load(SCRIPTS);
    const values = { 10: { proteins: '5.00', calories: '150.00' }, 12: { proteins: '6.25', calories: '78.50' } };
    const intervals = v.parse_interval_state(state([480, '10,10,'], [600, '12,99,'], [0, ''], [0, ''], [0, ''], [0, '']));
    assert.equal(v.meal_nutrition_total(intervals, id => values[id] || null, 'proteins'), '16.25');
    assert.equal(v.meal_nutrition_total(intervals, id => values[id] || null, 'calories'), '378.50');
    assert.equal(v.meal_nutrition_total(v.parse_interval_state(''), () => null, 'proteins'), '0.00');
});

// A meal list as the program fills it: options with the nutrition attributes.
function mealList(foods) {
    const list = new FakeSelect({ name: 'meallist', id: 'meallist' }, [['NOT SELECTED', 0]]);
    for (const [id, name, attrs] of foods)
        list.options.push({ text: name, value: String(id), getAttribute: a => (a in attrs ? attrs[a] : null) });
    return list;
}

test('the page checks and sums the kind the program last showed', () => {
    const error = hidden('error_found', '0');
    const intervals = hidden('interval_state', state([480, '10,'], [480, '10,12,'], [0, ''], [0, ''], [0, ''], [0, '']));
    const totals = ['total_protein', 'total_carbs', 'total_fats', 'total_calories'].map(
        id => new FakeElement('td', { id }));
    const list = mealList([[10, 'Oatmeal', { proteins: '5.00', carbs: '27.00', fats: '3.00', calories: '150.00' }],
                           [12, 'Egg', { proteins: '6.25', carbs: '0.50', fats: '5.25', calories: '78.50' }]]);
    const v = load(SCRIPTS, [error, intervals, list, ...totals]);
    assert.equal(v.isTimeOrderError(), 1);
    assert.equal(v.before_saving_dailymeal(), false);
    assert.equal(error.value, '1');

    v.show_meal_totals();
    assert.deepEqual(totals.map(t => t.innerText), ['16.25', '54.50', '11.25', '378.50']);

    intervals.value = state([480, '10,'], [540, ''], [600, '12,'], [0, ''], [0, ''], [0, '']);
    assert.equal(v.isTimeOrderError(), 0);
    assert.equal(v.before_saving_dailymeal(), true);
    assert.equal(error.value, '0');
});

test('an interval radio tells the program through radioSim, and radioSim checks its radio', () => {
    const sim = new FakeElement('input', { name: 'radioSim', type: 'button', value: '0' });
    const radios = [0, 1, 2, 3, 4, 5].map(n => new FakeElement('input', { name: 'interval', type: 'radio', value: n }));
    const v = load(SCRIPTS, [sim, ...radios]);
    sim.onclick = () => v.OnDailyMealRadioChange();
    v.DailyMealRadioClick(radios[3]);
    assert.deepEqual(sim.clicks, ['3']);
    assert.deepEqual(radios.map(r => !!r.checked), [false, false, false, true, false, false]);

    // The program shows the offending interval the same way.
    sim.value = '2';
    sim.click();
    assert.deepEqual(radios.map(r => !!r.checked), [false, false, true, false, false, false]);
});

test('the portion lists hold 0 to 9', () => {
    const selects = ['proteinportions', 'carbportions', 'vegportions'].map(n => new FakeSelect({ name: n, id: n }));
    const v = load(SCRIPTS, selects);
    v.set_portions_div();
    for (const select of selects)
        assert.deepEqual(select.values(), ['0', '1', '2', '3', '4', '5', '6', '7', '8', '9'], select.name);
});

test('cups of water: empty becomes 10 silently, anything but digits says why and becomes 10', () => {
    const water = new FakeElement('input', { name: 'portion_of_water', type: 'text' });
    const msg = new FakeElement('input', { name: 'vc_msg', type: 'button' });
    const moved = hidden('save_move', '0');
    const v = load(SCRIPTS, [water, msg, moved]);
    water.value = '';
    v.dailymeal_water_changed(water);
    assert.equal(water.value, '10');
    assert.deepEqual(msg.clicks, []);
    assert.equal(moved.value, '1');
    for (const typed of ['ab', '-5', "1'", '١٢']) {
        water.value = typed;
        v.dailymeal_water_changed(water);
        assert.equal(water.value, '10', typed);
        assert.equal(msg.clicks.at(-1), '\nThis field must have numeric value.', typed);
    }
    water.value = '12';
    v.dailymeal_water_changed(water);
    assert.equal(water.value, '12');
});
