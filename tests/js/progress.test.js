// Progress Across Cycles under Node: the cycles read from the fields, the table's first and last values and
// the best cycle by the measure's direction, and the value scale fitted round the values.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { load } = require('./fake_dom');

const plain = value => JSON.parse(JSON.stringify(value));
const scripts = () => load(['VALIDATIONS.JS', 'GRAPH.JS', 'PROGRESS.JS']);

test('the fields give one cycle a line, problems and empty cycles included', () => {
    const p = scripts();
    const series = plain(p.progress_series('Cycle closed 3/26/2006\nBroken\nCurrent cycle', '\nThe backup x could not be read\n',
                                           '1,8,15;;2', '80.5,79,78.25;;81'));
    assert.deepEqual(series.map(s => [s.name, s.problem, s.days, s.values]), [
        ['Cycle closed 3/26/2006', '', [1, 8, 15], [80.5, 79, 78.25]],
        ['Broken', 'The backup x could not be read', [], []],
        ['Current cycle', '', [2], [81]],
    ]);
    assert.deepEqual(plain(p.progress_series('', '', '', '')), []);
});

test('the table: first and last day and value, the change, and the best cycle by the measure\'s direction', () => {
    const p = scripts();
    const series = [
        { name: 'a', problem: '', days: [1, 40, 78], values: [180, 175, 171] }, // -9
        { name: 'b', problem: '', days: [3, 80], values: [170, 158] }, // -12
        { name: 'c', problem: 'could not be read', days: [], values: [] },
        { name: 'd', problem: '', days: [1], values: [165] }, // 0
    ];
    const lower = plain(p.progress_table(series, -1));
    assert.deepEqual(lower.map(r => [r.firstDay, r.lastDay, r.first, r.last, r.change, r.best]), [
        [1, 78, 180, 171, -9, false],
        [3, 80, 170, 158, -12, true],
        [undefined, undefined, undefined, undefined, undefined, false],
        [1, 1, 165, 165, 0, false],
    ]);
    // Where a rise is progress the cycle that fell least is best; a tie goes to the earlier cycle.
    assert.deepEqual(plain(p.progress_table(series, 1)).map(r => r.best), [false, false, false, true]);
    assert.deepEqual(plain(p.progress_table([series[0], { ...series[0], name: 'e' }], -1)).map(r => r.best),
                     [true, false]);
    // One cycle with values is compared with nothing, so nothing is marked.
    assert.deepEqual(plain(p.progress_table([series[0], series[2]], -1)).map(r => r.best), [false, false]);
});

test('the table writes two decimals, a rise with its sign, and a problem across the row', () => {
    const p = scripts();
    const rows = p.progress_table([
        { name: 'x<y', problem: '', days: [1, 84], values: [7.125, 7.5] },
        { name: 'z', problem: 'The backup z could not be read: file is not a database', days: [], values: [] },
    ], 1);
    const html = p.progress_table_markup(rows);
    assert.match(html, /x&lt;y<\/td><td class="number">1<\/td><td class="number">84<\/td><td class="number">7\.13<\/td>/);
    assert.match(html, /<td class="number">\+0\.38<\/td>/);
    assert.match(html, /<td colspan="6">The backup z could not be read: file is not a database<\/td>/);
});

test('the scale is fitted round the values in steps of 1, 2, 2.5 or 5 times a power of ten', () => {
    const p = scripts();
    const cases = [
        [[146.4, 180.4], 140, 190, 10],
        [[111.7, 133.4], 110, 135, 5],
        [[1, 4], 1, 4, 1],
        [[25.8, 25.8], 24.5, 27, 0.5], // one value: a range of 2 around it
        [[], 0, 1, 0.2], // nothing to show
    ];
    for (const [values, low, high, step] of cases) {
        const layout = p.progress_layout([{ name: 'c', days: values.map((v, i) => i + 1), values }], 760, 290);
        assert.deepEqual([layout.low, layout.high, layout.step], [low, high, step], JSON.stringify(values));
        for (const point of layout.lines[0].points)
            assert.ok(point.y >= layout.top && point.y <= layout.top + layout.plotHeight, JSON.stringify(point));
    }
    // Day 1 at the left of the plot, day 84 at its right.
    const layout = p.progress_layout([{ name: 'c', days: [1, 84], values: [1, 2] }], 760, 290);
    assert.deepEqual(plain(layout.lines[0].points.map(q => q.x)), [layout.left, layout.left + layout.plotWidth]);
});
