// The body measurement arithmetic the measurement sheet and the utilities dialog share: the US Army
// factor tables against their rules, and the derived values with the sheet's worked examples.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { load } = require('./fake_dom');

const calc = () => load(['VALIDATIONS.JS', 'BODYCALC.JS']);

test('the US Army tables follow their rules within the tolerance, in their shapes', () => {
    const c = calc();
    const log10 = Math.log10;
    const tables = {
        A: [5, 36, 4, x => 76.46 * log10(x), 0.01], H: [60, 25, 4, x => 68.668 * log10(x) - 46.874, 0.01],
        F: [55, 30, 4, x => 1.30856 * x, 0.01], P: [30, 24, 4, x => 0.43949 * x, 0.01],
        R: [5, 11, 4, x => 3.99681 * x, 0.01], N: [5, 11, 4, x => 1.35409 * x, 0.01],
        S: [5, 11, 4, x => 0.50891 * x, 0.01], W: [90, 190, 1, x => 105.4 * log10(x) - 71.9, 0.05],
    };
    for (const [name, [first, rows, columns, rule, tolerance]] of Object.entries(tables)) {
        const table = c.ARMY_TABLES[name];
        assert.equal(table.entries.length, rows, name);
        for (let r = 0; r < rows; r++) {
            assert.equal(table.entries[r].length, columns, `${name} row ${r}`);
            for (let col = 0; col < columns; col++) {
                const x = first + r + col / columns;
                assert.ok(Math.abs(table.entries[r][col] - rule(x)) <= tolerance + 1e-9, `${name}(${x})`);
            }
        }
    }
    // The first and last rows as the method lists them, within the tolerance.
    const listed = [['A', 5, [53.44, 55.06, 56.61, 58.09]], ['A', 40, [122.50, 122.70, 122.91, 123.11]],
                    ['H', 60, [75.23, 75.35, 75.48, 75.60]], ['H', 84, [85.26, 85.35, 85.44, 85.53]],
                    ['P', 30, [13.19, 13.30, 13.41, 13.52]], ['P', 53, [23.30, 23.41, 23.52, 23.63]],
                    ['R', 5, [19.98, 20.98, 21.98, 22.98]], ['R', 15, [59.95, 60.95, 61.95, 62.95]],
                    ['N', 5, [6.77, 7.11, 7.45, 7.79]], ['N', 15, [20.31, 20.65, 20.99, 21.33]],
                    ['S', 5, [2.54, 2.67, 2.80, 2.93]], ['S', 15, [7.63, 7.76, 7.89, 8.01]]];
    for (const [name, inches, row] of listed)
        row.forEach((value, col) => {
            const entry = c.army_factor(name, inches + col / 4, false);
            assert.ok(Math.abs(entry - value) <= 0.0101, `${name}(${inches + col / 4}) = ${entry}, listed ${value}`);
        });
    assert.ok(Math.abs(c.army_factor('F', 55, true) - 71.97) <= 0.0101);
    assert.ok(Math.abs(c.ARMY_TABLES.F.entries[29][3] - 110.90) <= 0.0101);
    assert.ok(Math.abs(c.army_factor('W', 90, true) - 134.08) <= 0.0501);
    assert.ok(Math.abs(c.army_factor('W', 279, true) - 185.86) <= 0.0501);
});

test('table lookups: whole and quarter inches, nothing outside a table', () => {
    const c = calc();
    assert.equal(c.army_factor('A', 19.6, false), c.ARMY_TABLES.A.entries[14][2]);
    assert.equal(c.army_factor('A', 40.99, false), c.ARMY_TABLES.A.entries[35][3]);
    assert.equal(c.army_factor('H', 70.9, true), c.ARMY_TABLES.H.entries[10][0]);
    for (const [name, value] of [['A', 4.99], ['A', 41], ['H', 85], ['P', 29.9], ['S', 16], ['W', 280], ['W', NaN]])
        assert.equal(c.army_factor(name, value, name === 'H' || name === 'W'), null, `${name}(${value})`);
});

test('body fat by the US Army method', () => {
    const c = calc();
    const male = (values, cm = false, kg = false) => c.GetLimString(c.GetBodyFatPercUSArmy(true, values, cm, kg));
    const female = (values, cm = false, kg = false) => c.GetLimString(c.GetBodyFatPercUSArmy(false, values, cm, kg));
    // 5 ft 10 in, abdominals 34, neck 15: A(19) - H(70) = 97.78 - 79.83.
    assert.equal(male({ height: 70, abdominals: 34, neck: 15, weight: 0 }), '17.95');
    // The same man measured in centimetres.
    assert.equal(male({ height: 70, abdominals: 34 / 0.3937, neck: 15 / 0.3937, weight: 0 }, true), '17.95');
    assert.equal(male({ height: 59, abdominals: 34, neck: 15 }), '0');    // height out of range
    assert.equal(male({ height: 70, abdominals: 19, neck: 15 }), '0');    // difference below 5
    assert.equal(male({ height: 70, abdominals: 56, neck: 15 }), '0');    // above 40

    const woman = { weight: 150.5, height: 65, hips: 38, forearm: 10, neck: 13, wrist: 6 };
    const expected = c.army_factor('W', 150, true) + c.army_factor('P', 38, false) -
                     (c.army_factor('F', 65, true) + c.army_factor('R', 10, false) + c.army_factor('N', 13, false) +
                      c.army_factor('S', 6, false));
    assert.equal(female(woman), c.GetLimString(expected));
    assert.ok(Number(female(woman)) > 20 && Number(female(woman)) < 40, female(woman));
    // Hips entered in centimetres are checked against the inch range as entered: 96.5 cm is outside it.
    assert.equal(female({ ...woman, hips: 96.5, forearm: 10, neck: 13, wrist: 6 }, true), '0');
    for (const [field, value] of [['weight', 89], ['weight', 271], ['height', 54], ['hips', 54], ['forearm', 4.9],
                                  ['neck', 15.1], ['wrist', 0]])
        assert.equal(female({ ...woman, [field]: value }), '0', `${field} ${value}`);
});

test('body fat by the YMCA method, rounded to a whole number', () => {
    const c = calc();
    assert.equal(c.GetBodyFatPercYMCA(true, 34, 180), 16);   // 15.51
    assert.equal(c.GetBodyFatPercYMCA(false, 30, 140), 26);  // 25.95
    assert.equal(c.GetLimString(c.GetBodyFatPercYMCA(true, 20, 200)), '0');  // negative shows 0
    assert.equal(c.GetBodyFatPercYMCA(true, 34, 0), 0);      // no weight: nothing to divide by
});

test('body mass index, waist-to-hip ratio, masses and cut values', () => {
    const c = calc();
    const bmi = (feet, inches, pounds) => c.bmi_text(c.bmi_value(feet, inches, pounds));
    assert.equal(bmi(5, 10, 160), '23.0');
    assert.equal(bmi(5, 10, 170), '24.4');
    assert.equal(bmi(4, 0, 0), '0.0');
    assert.equal(c.bmi_text(24.96), '25.0');
    assert.equal(c.bmi_text(24.94), '24.9');
    assert.equal(bmi(0, 0, 150), '0.0');

    assert.equal(c.waist_to_hip_ratio(30, 40), 0.75);
    assert.equal(c.waist_to_hip_ratio(31, 40.1), 0.77); // 0.7730.. cut
    assert.equal(c.waist_to_hip_ratio(2, 3), 0.66);     // cut, not rounded
    assert.equal(c.waist_to_hip_ratio(30, 0), 0);
    assert.equal(c.waist_to_hip_ratio(0, 0), 0);

    assert.equal(c.korvel_cut(150 / 2.20462, 3), 68.038);
    assert.equal(c.korvel_cut(68.038 * 2.20462, 3), 149.997); // back to pounds, cut again
    const mass = c.lean_fat_mass(20, 180.5);
    assert.equal(c.GetLimString(mass.fat), '36.1');
    assert.equal(c.GetLimString(mass.lean), '144.4');
    assert.equal(c.GetLimString(c.lean_fat_mass(-5, 100).fat), '0');
    assert.equal(c.GetLimString(1 / 3), '0.333');
    assert.equal(c.GetLimString(Infinity), '0');
    assert.equal(c.get_float('12.5abc'), 12.5);
    assert.equal(c.get_float('abc'), 0);
});
