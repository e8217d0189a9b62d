// Body measurement arithmetic shared by the measurement sheet (MEASUREMENTS.HTM) and the utilities
// dialog: the unit factors, waist-to-hip ratio, body mass index, body fat by the YMCA and the US Army
// methods with the Army's factor tables, and lean and fat mass. Pure functions of numbers: the pages
// read their fields, convert nothing behind these functions' backs, and write the results.
//
// Include it after validations.js:
//     <script src="res://Korvel.exe/JS/bodycalc.js"></script>

var KORVEL_CM_TO_INCH = 0.3937;
var KORVEL_INCH_TO_CM = 2.54;
var KORVEL_KG_TO_LBS = 2.20462;

// Cuts a number after `decimals` decimals (never rounds: 68.0389 -> 68.038). The product is nudged by a
// hair first, so that a value the decimal text shows exactly (17.95, kept as 17.9499999...) stays.
function korvel_cut(value, decimals) {
    var scale = Math.pow(10, decimals);
    var scaled = value * scale;
    return (scaled < 0 ? Math.ceil(scaled - 1e-7) : Math.floor(scaled + 1e-7)) / scale;
}

// A finite number, else 0 (a division by a zero height or hip).
function korvel_finite(value) {
    return typeof value === 'number' && isFinite(value) ? value : 0;
}

// A number field as the program reads it: decimal text, anything else 0.
function get_float(text) {
    var value = parseFloat(String(text === null || text === undefined ? '' : text));
    return isNaN(value) ? 0 : value;
}

// ---------------------------------------------------------------------------------------------
// The US Army method's factor tables. Lengths are looked up in whole inches (row) and quarter inches
// (column 0 to 3); heights use whole inches only (column 0) and the weight table whole pounds.
//
// The entries follow the method's rules, each rounded up to the next hundredth: within a hundredth of
// the rule (a twentieth for weights), and it keeps the worked example of a 19-inch difference at 70
// inches at 97.78 - 79.83 = 17.95.

function army_entry(value) {
    return Math.ceil(value * 100 - 1e-9) / 100;
}

function army_make_table(first, rows, columns, rule) {
    var table = [];
    for (var r = 0; r < rows; r++) {
        var row = [];
        for (var c = 0; c < columns; c++)
            row.push(army_entry(rule(first + r + c / columns)));
        table.push(row);
    }
    return { first: first, rows: rows, columns: columns, entries: table };
}

function korvel_log10(x) { return Math.log(x) / Math.LN10; }

var ARMY_TABLES = {
    // male: abdominals - neck, and height
    A: army_make_table(5, 36, 4, function (x) { return 76.46 * korvel_log10(x); }),
    H: army_make_table(60, 25, 4, function (x) { return 68.668 * korvel_log10(x) - 46.874; }),
    // female: height, hips, forearm, neck, wrist and weight
    F: army_make_table(55, 30, 4, function (x) { return 1.30856 * x; }),
    P: army_make_table(30, 24, 4, function (x) { return 0.43949 * x; }),
    R: army_make_table(5, 11, 4, function (x) { return 3.99681 * x; }),
    N: army_make_table(5, 11, 4, function (x) { return 1.35409 * x; }),
    S: army_make_table(5, 11, 4, function (x) { return 0.50891 * x; }),
    W: army_make_table(90, 190, 1, function (x) { return 105.4 * korvel_log10(x) - 71.9; }),
};

// The factor of `value` in a table, or null when the value lies outside it. `wholeOnly` looks up
// column 0 of the value's whole inches (heights).
function army_factor(name, value, wholeOnly) {
    var table = ARMY_TABLES[name];
    if (!table || typeof value !== 'number' || !isFinite(value))
        return null;
    var whole = Math.floor(value);
    var row = whole - table.first;
    var column = wholeOnly ? 0 : Math.floor((value - whole) / 0.25);
    if (row < 0 || row >= table.rows || column < 0 || column >= table.columns)
        return null;
    return table.entries[row][column];
}

// Body fat by the US Army method. `entered` holds the values as the page shows them (height always in
// inches; the lengths in cm when lengthsInCm, the weight in kg when weightInKg). The ranges are checked
// on those values as entered, then the lengths are taken in inches and the weight in pounds. Outside a
// range, or with a value outside its table, the result is 0.
function GetBodyFatPercUSArmy(male, entered, lengthsInCm, weightInKg) {
    var e = entered;
    var within = function (v, low, high) { return v >= low && v <= high; };
    if (male) {
        if (!within(e.height, 60, 84))
            return 0;
    } else if (!within(e.weight, 90, 270) || !within(e.height, 55, 84) || !within(e.hips, 30, 53) ||
               !within(e.forearm, 5, 15) || !within(e.neck, 5, 15) || !within(e.wrist, 5, 15)) {
        return 0;
    }
    var inches = function (v) { return lengthsInCm ? v * KORVEL_CM_TO_INCH : v; };
    var pounds = weightInKg ? e.weight * KORVEL_KG_TO_LBS : e.weight;
    var parts;
    if (male) {
        var difference = inches(e.abdominals) - inches(e.neck);
        if (difference < 5 || difference > 40)
            return 0;
        parts = [army_factor('A', difference, false), army_factor('H', e.height, true)];
        if (parts[0] === null || parts[1] === null)
            return 0;
        return parts[0] - parts[1];
    }
    parts = [army_factor('W', Math.floor(pounds), true), army_factor('P', inches(e.hips), false),
             army_factor('F', e.height, true), army_factor('R', inches(e.forearm), false),
             army_factor('N', inches(e.neck), false), army_factor('S', inches(e.wrist), false)];
    for (var i = 0; i < parts.length; i++) {
        if (parts[i] === null)
            return 0;
    }
    return parts[0] + parts[1] - (parts[2] + parts[3] + parts[4] + parts[5]);
}

// Body fat by the YMCA method from the waist in inches and the weight in pounds, unrounded: the
// measurement sheet shows it as a whole number, the utilities dialog with two decimals.
function ymca_body_fat(male, waistInches, pounds) {
    var base = male ? -98.42 : -76.76;
    return ((base + 4.15 * waistInches - 0.082 * pounds) / pounds) * 100;
}

// Body fat by the YMCA method, rounded to a whole number.
function GetBodyFatPercYMCA(male, waistInches, pounds) {
    return korvel_finite(Math.round(ymca_body_fat(male, waistInches, pounds)));
}

// ---------------------------------------------------------------------------------------------
// Ratios and masses

// Waist over hips in the same unit, cut after the second decimal; 0 when it cannot be computed.
function waist_to_hip_ratio(waist, hips) {
    return korvel_cut(korvel_finite(waist / hips), 2);
}

// Body mass index from the height in feet and inches and the weight in pounds; 0 when it cannot be
// computed.
function bmi_value(feet, inches, pounds) {
    var h = feet * 12 + inches;
    return korvel_finite(pounds / (h * h) * 703);
}

// The index with one decimal: the tenth is rounded, and a tenth that rounds up to 10 carries into the
// whole part (24.96 shows 25.0).
function bmi_text(value) {
    var whole = Math.floor(value);
    var tenth = Math.round((value - whole) * 10);
    if (tenth === 10) {
        whole += 1;
        tenth = 0;
    }
    return whole + '.' + tenth;
}

// Fat and lean mass in pounds of a weight in pounds with that fat percentage.
function lean_fat_mass(fatPercent, pounds) {
    var fat = fatPercent * pounds / 100;
    return { fat: fat, lean: pounds - fat };
}

// A computed value as the pages write it: cut after the third decimal, "0" for a negative one.
function GetLimString(value) {
    var v = korvel_finite(value);
    return v < 0 ? '0' : String(korvel_cut(v, 3));
}
