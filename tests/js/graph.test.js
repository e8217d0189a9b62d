// The graph pages' drawing rules under Node: scale step, bar sizes, scale labels and axis, the alert for a
// scale too fine to read, values below zero, legends and tooltips, and the switch between the views.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { FakeElement, load } = require('./fake_dom');

const ALERT = 'Warning! Scale is too small! Please make\nthe scale larger or make the graph taller.';

// The script's objects are of its own realm; compared as plain data.
const plain = value => JSON.parse(JSON.stringify(value));
// A large graph as the page draws it: the step from the rows, then the layout.
function large(g, rows, extra = {}) {
    const scale = g.AdjustScale(g.CalculateScale(rows[0], rows[1]));
    return plain(g.graph_layout({ width: 750, height: 500, rows, scale, ...extra }));
}
const heights = layout => layout.bars.map(b => b.height);

test('the step is a fifth of the mean, rounded to a multiple of 5, exactly 2.5 down, never below 1', () => {
    const g = load(['VALIDATIONS.JS', 'GRAPH.JS']);
    const cases = [
        [[[38, 39, 40]], 10], // 39 / 5 = 7.8, remainder 2.8 rounds up
        [[[170, 175, 180]], 35],
        [[[0, 0, 0, 0, 0, 0, 0, 0, 0, 40]], 1], // 0.8 rounds to 0, which becomes 1
        [[[62.5]], 10], // 12.5: remainder exactly 2.5 rounds down
        [[[63]], 15], // 12.6: remainder 2.6 rounds up
        [[[]], 1], // no values
        [[[20, 24], [26, 30]], 5], // both rows' means: (22 + 28) / 2 / 5 = 5
        [[[100], []], 20], // an empty second row does not count
    ];
    for (const [rows, expected] of cases)
        assert.equal(g.AdjustScale(g.CalculateScale(rows[0], rows[1])), expected, JSON.stringify(rows));
});

test('chest 38, 39, 40: bars 475, 487, 500 high and 249 wide, ticks every 125 px labelled 40 to 0', () => {
    const g = load(['VALIDATIONS.JS', 'GRAPH.JS']);
    const layout = large(g, [[38, 39, 40]], { dates: ['1/5', '2/5', '3/5'] });
    assert.deepEqual(heights(layout), [475, 487, 500]);
    assert.deepEqual(layout.bars.map(b => b.width), [249, 249, 249]);
    // Standing on the base line, left to right with a 1-pixel gap after each date.
    assert.deepEqual(layout.bars.map(b => b.top + b.height), [500, 500, 500]);
    assert.deepEqual(layout.bars.map(b => b.left), [0, 250, 500]);
    assert.equal(layout.barsWidth, 750);
    assert.equal(layout.scale.spacing, 125);
    assert.deepEqual(layout.scale.labels, ['40', '30', '20', '10', '0']);
    assert.deepEqual(layout.scale.ticks, [0, 125, 250, 375, 500]);
    assert.equal(layout.scale.axisHeight, 530);
    assert.equal(layout.alert, false);
    assert.equal(layout.dateAxis, true);
    assert.deepEqual(layout.groups.map(gr => gr.date), ['1/5', '2/5', '3/5']);
    assert.equal((g.graph_markup(layout).match(/class="graph_date"/g) || []).length, 3);
});

test('a cycle of 84 dates: every group keeps its tick, the date texts that would overlap are left out', () => {
    const g = load(['VALIDATIONS.JS', 'GRAPH.JS']);
    const dates = Array.from({ length: 84 }, (_, n) => `${10 + Math.floor(n / 28)}/${(n % 28) + 1}`);
    const layout = large(g, [dates.map(() => 40), dates.map(() => 41)], { dates });
    const shown = layout.groups.filter(gr => gr.showDate);
    assert.equal(layout.groups.length, 84);
    assert.equal(shown[0].date, '10/1');
    // Each written text (6.5 px a character, centred on its group) ends at least 4 px before the next.
    const span = gr => [(gr.left + gr.right) / 2 - gr.date.length * 3.25, (gr.left + gr.right) / 2 + gr.date.length * 3.25];
    for (let i = 1; i < shown.length; i++)
        assert.ok(span(shown[i])[0] - span(shown[i - 1])[1] >= 4, `${shown[i - 1].date} and ${shown[i].date}`);
    // Thinned, not emptied: about one date in four fits under groups 9 px wide.
    assert.ok(shown.length >= 16 && shown.length <= 24, String(shown.length));
    const axis = g.graph_axis_markup(layout);
    assert.equal((axis.match(/class="graph_date"/g) || []).length, shown.length);
    assert.equal((axis.match(/class="graph_tick pic_BLACK"/g) || []).length, 85);
    // A date left out of the axis is still in its bars' tooltips.
    assert.ok(!shown.some(gr => gr.date === '12/27'));
    assert.ok(g.graph_markup(layout).includes('title="40, 12/27"'));
});

test('weight 170, 175, 180: ticks every 98 px, two labels added to reach the top: 210 to 0', () => {
    const g = load(['VALIDATIONS.JS', 'GRAPH.JS']);
    const layout = large(g, [[170, 175, 180]]);
    assert.equal(layout.scale.step, 35);
    assert.equal(layout.scale.spacing, 98);
    assert.equal(layout.scale.added, 2);
    assert.deepEqual(layout.scale.labels, ['210', '175', '140', '105', '70', '35', '0']);
    // The added labels stand above the bars; the drawing is moved down to keep them in view.
    assert.equal(layout.scale.ticks[0], 500 - 6 * 98);
    assert.equal(layout.top, 6 * 98 - 500);
});

test('nine zeros and a 40: no scale but the alert, zeros as 5-pixel transparent placeholders', () => {
    const g = load(['VALIDATIONS.JS', 'GRAPH.JS']);
    const layout = large(g, [[0, 0, 0, 0, 0, 0, 0, 0, 0, 40]]);
    assert.equal(layout.alert, true);
    assert.equal(layout.scale, null);
    const zeros = layout.bars.slice(0, 9);
    assert.ok(zeros.every(b => b.placeholder && b.height === 5 && b.image === 'CLEAR.GIF' && b.top === 495));
    assert.deepEqual([layout.bars[9].height, layout.bars[9].image], [500, 'C0.GIF']);
    // The markup carries no scale column.
    assert.ok(!g.graph_markup(layout).includes('graph_scale"'));
});

test('small graphs: ten dates give bars 19 wide with one row and 9 wide with two', () => {
    const g = load(['VALIDATIONS.JS', 'GRAPH.JS']);
    const ten = Array.from({ length: 10 }, (_, i) => 20 + i);
    const one = plain(g.graph_layout({ width: 200, height: 200, rows: [ten] }));
    const two = plain(g.graph_layout({ width: 200, height: 200, rows: [ten, ten] }));
    assert.ok(one.bars.every(b => b.width === 19));
    assert.ok(two.bars.every(b => b.width === 9));
    // Bars only: no scale, legend or date axis, and tooltips with the value alone.
    assert.equal(one.scale, null);
    assert.equal(one.legends.length, 0);
    assert.equal(one.bars[0].tip, '20');
    const markup = g.graph_markup(two);
    assert.ok(!markup.includes('graph_xaxis') && !markup.includes('graph_legend'));
    assert.equal((markup.match(/class="graph_bar pic_C[01]"/g) || []).length, 20);
});

test('the thigh graph: red and blue bar per date, the legend in both colours, tooltips with legend and date', () => {
    const g = load(['VALIDATIONS.JS', 'GRAPH.JS']);
    const layout = large(g, [[22, 22.5], [23, 23]], {
        dates: ['1/15', '2/15'], legends: ['Left Thigh', 'Right Thigh'], xLabel: 'Date', yLabel: 'Thigh',
    });
    assert.deepEqual(layout.bars.map(b => b.image), ['C0.GIF', 'C1.GIF', 'C0.GIF', 'C1.GIF']);
    assert.deepEqual(layout.bars.map(b => b.tip),
                     ['Left Thigh: 22, 1/15', 'Right Thigh: 23, 1/15', 'Left Thigh: 22.5, 2/15', 'Right Thigh: 23, 2/15']);
    assert.deepEqual(layout.legends.map(l => [l.text, l.image]), [['Left Thigh', 'C0.GIF'], ['Right Thigh', 'C1.GIF']]);
    const markup = g.graph_markup(layout);
    assert.ok(markup.includes('title="Left Thigh: 22, 1/15"'));
    assert.match(markup, /C0\.GIF" width="10" height="10" alt=""><\/td><td>Left Thigh</);
    assert.match(markup, /C1\.GIF" width="10" height="10" alt=""><\/td><td>Right Thigh</);
    // The y label stands one character a line; the x label and dates are there.
    assert.ok(markup.includes('T<br>h<br>i<br>g<br>h'));
    assert.ok(markup.includes('>Date<') && markup.includes('>2/15<'));

    // Legend texts beyond the rows are ignored; a graph of zeros has none.
    const single = large(g, [[5, 6]], { legends: ['Left Thigh', 'Right Thigh'] });
    assert.deepEqual(single.legends.map(l => l.text), ['Left Thigh']);
    assert.equal(large(g, [[0, 0]], { legends: ['Sugar'] }).legends.length, 0);
});

test('values below zero hang under the base line; the scale continues down without dates', () => {
    const g = load(['VALIDATIONS.JS', 'GRAPH.JS']);
    const layout = large(g, [[-2, 4]], { dates: ['1/1', '1/2'] });
    const base = 500 * 4 / 6;
    assert.equal(layout.bars[0].top, base);
    assert.equal(layout.bars[0].height, Math.floor(500 / 6 * 2));
    assert.equal(layout.bars[1].top + layout.bars[1].height, base);
    // Step 1 (mean 1, a fifth rounds to 0), ticks every 84 px: 4 to 0 above, -1 below.
    assert.deepEqual(layout.scale.labels, ['4', '3', '2', '1', '0', '-1']);
    assert.equal(layout.dateAxis, false);
    assert.ok(!g.graph_markup(layout).includes('graph_date'));
});

test('a graph without values draws no bars, no scale and no alert', () => {
    const g = load(['VALIDATIONS.JS', 'GRAPH.JS']);
    const layout = large(g, [[]], { xLabel: '', yLabel: '' });
    assert.deepEqual([layout.bars.length, layout.scale, layout.alert, layout.legends.length], [0, null, false, 0]);
    assert.deepEqual(plain(g.graph_numbers('')), []);
    assert.deepEqual(plain(g.graph_numbers('120.000000,80.500000')), [120, 80.5]);
});

// The page: two graphs, their fields, the divs, the tip line and the message button.
function page(fields) {
    const elements = [new FakeElement('input', { name: 'vc_msg', type: 'button' }),
                      new FakeElement('div', { id: 'graphDIV' }), new FakeElement('div', { id: 'gTip' }),
                      new FakeElement('div', { id: 'graphA' }), new FakeElement('div', { id: 'graphB' })];
    for (const [name, value] of Object.entries(fields))
        elements.push(new FakeElement('input', { name, type: 'hidden', value }));
    const gGraphs = [{ div: 'graphA', caption: 'Systolic BP' }, { div: 'graphB', caption: 'Sugar' }];
    const v = load(['VALIDATIONS.JS', 'GRAPH.JS'], elements, { gGraphs });
    v.el = id => elements.find(e => e.id === id || e.name === id);
    return v;
}

test('a click opens a graph large, any click goes back; the tip line follows the view', () => {
    const v = page({ gFirstField0: '120.000000,130.000000', gDates0: '3/1,3/2', gLegends0: 'Systolic BP',
                     gXLabel0: 'Date', gYLabel0: 'Systolic BP', gFirstField1: '0,0,0,0,0,0,0,0,0,40' });
    v.BuildGraph();
    assert.match(v.el('graphA').innerHTML, /Systolic BP .*MAGPLUS\.GIF" title="Click to view graph in detail mode"/);
    assert.equal(v.el('graphDIV').innerHTML, '');
    v.ManageGraphTip(false);
    assert.equal(v.el('gTip').innerText, 'Click to view graph in detail mode');

    // The graph under the mouse goes away with the click, and with it the tip it had written.
    v.ChangeGraphMode(1);
    assert.equal(v.gGraphMode, 1);
    assert.equal(v.el('gTip').innerText, '');
    assert.equal(v.el('graphA').innerHTML, '');
    assert.equal(v.el('graphB').innerHTML, '');
    const shown = v.el('graphDIV').innerHTML;
    assert.ok(shown.includes('title="Systolic BP: 130, 3/2"'));
    assert.ok(shown.includes('MAGMINUS.GIF" title="Click to view graph in small size mode"'));
    v.ManageGraphTip(false);
    assert.equal(v.el('gTip').innerText, 'Click to view graph in small size mode');
    v.ManageGraphTip(true);
    assert.equal(v.el('gTip').innerText, '');
    assert.deepEqual(plain(v.el('vc_msg').clicks), []);

    v.ManageGraphTip(false);
    v.ChangeGraphMode(0);
    assert.equal(v.gGraphMode, 0);
    assert.equal(v.el('gTip').innerText, '');
    assert.equal(v.el('graphDIV').innerHTML, '');
    assert.ok(v.el('graphB').innerHTML.includes('Sugar'));

    // The second graph's values make a scale too fine to read: the program is asked to say so.
    v.ChangeGraphMode(2);
    assert.deepEqual(plain(v.el('vc_msg').clicks), [ALERT]);
});
