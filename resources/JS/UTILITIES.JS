// The calculators of the utilities dialog (UTILITIES.HTM): body mass index, target heart rate,
// waist-to-hip ratio and body fat by the YMCA or the US Army method. The arithmetic and the Army's
// factor tables are the measurement sheet's (BODYCALC.JS); this file only reads the dialog's fields,
// refuses what is not a number and writes the results.
//
// Include it after validations.js and bodycalc.js.

// A field that a calculation needs: a number above zero, else a message naming the field and null.
// Empty fields are refused too (a result computed from a blank would be a silent 0), and so is 0,
// which is what a field emptied and left holds.
function util_read(name, label) {
    var text = korvel_get(name);
    if (isAllSpaces(text) || korvel_parse_number(text) === 0) {
        show_message('Please enter the ' + label + '.');
        korvel_focus(korvel_find(name));
        return null;
    }
    var value = korvel_parse_number(text);
    if (isNaN(value) || value < 0) {
        show_message('\nOnly positive numerical values allowed');
        korvel_set(name, '0');
        korvel_focus(korvel_find(name));
        return null;
    }
    return value;
}

function util_select_number(name) {
    var value = parseInt(korvel_get(name), 10);
    return isNaN(value) ? 0 : value;
}

// ---------------------------------------------------------------------------------------------
// Body mass index: `htf` feet, `hti` inches, `bmiweight` pounds -> `bmi`.

function util_bmi() {
    var pounds = util_read('bmiweight', 'weight in pounds');
    if (pounds === null) {
        korvel_set('bmi', '0');
        return;
    }
    korvel_set('bmi', bmi_text(bmi_value(util_select_number('htf'), util_select_number('hti'), pounds)));
}

// ---------------------------------------------------------------------------------------------
// Target heart rate: `Age` -> `hrratio`, 60 to 85 per cent of 220 less the age.

var UTIL_AGE_MESSAGE = 'Please enter an age between 12 and 90.';

function util_heart_rate() {
    var text = korvel_get('Age');
    var age = korvel_parse_number(text);
    var message = null;
    if (isAllSpaces(text))
        message = UTIL_AGE_MESSAGE;
    else if (isNaN(age))
        message = 'Please do not include letters.';
    else if (age < 12 || age > 90)
        message = UTIL_AGE_MESSAGE;
    if (message !== null) {
        korvel_set('hrratio', '');
        show_message(message);
        korvel_focus(korvel_find('Age'));
        return;
    }
    var reserve = 220 - age;
    korvel_set('hrratio', Math.floor(reserve * 0.60) + ' to ' + Math.floor(reserve * 0.85));
}

// ---------------------------------------------------------------------------------------------
// Waist-to-hip ratio of the whole inches of `whwaist` and `hip` -> `whratio`, rounded to two decimals.

function util_waist_to_hip() {
    var waist = util_read('whwaist', 'waist');
    var hip = waist === null ? null : util_read('hip', 'hip');
    if (waist === null || hip === null) {
        korvel_set('whratio', '0');
        return;
    }
    var ratio = korvel_finite(Math.floor(waist) / Math.floor(hip));
    korvel_set('whratio', String(Math.round(ratio * 100) / 100));
}

// ---------------------------------------------------------------------------------------------
// Body fat: `fatmethod` 0 YMCA, 1 US Army; `Gender` radios 0 male, 1 female.

var UTIL_BFP_FIELDS = {
    bfpweight: 'weight in pounds', bfpwaist: 'waist', bfpabs: 'abdominals', bfpforearm: 'forearm',
    bfpneck: 'neck', bfpwrist: 'wrist', bfphips: 'hips', bfpheight: 'height',
};

function util_bfp_male() { return getRadioValue('Gender') !== '1'; }
function util_bfp_army() { return korvel_get('fatmethod') === '1'; }

// The inputs the chosen method needs, in the order the dialog shows them.
function util_bfp_inputs(army, male) {
    if (!army)
        return ['bfpweight', 'bfpwaist'];
    if (male)
        return ['bfpabs', 'bfpheight', 'bfpneck'];
    return ['bfpweight', 'bfpwrist', 'bfpforearm', 'bfpneck', 'bfpheight', 'bfphips'];
}

// Shows the rows (id "row_" + field) of the inputs the method and gender need and hides the others.
function util_bfp_show_inputs() {
    var wanted = util_bfp_inputs(util_bfp_army(), util_bfp_male());
    for (var field in UTIL_BFP_FIELDS) {
        var row = document.getElementById('row_' + field);
        if (row)
            row.style.display = wanted.indexOf(field) >= 0 ? '' : 'none';
    }
    korvel_set('bfp', '');
}

function util_body_fat() {
    var army = util_bfp_army(), male = util_bfp_male();
    var inputs = util_bfp_inputs(army, male);
    var values = {};
    for (var i = 0; i < inputs.length; i++) {
        if (inputs[i] === 'bfpheight')
            continue; // the two selects always hold a height
        values[inputs[i]] = util_read(inputs[i], UTIL_BFP_FIELDS[inputs[i]]);
        if (values[inputs[i]] === null) {
            korvel_set('bfp', '0 %');
            return;
        }
    }
    var result;
    if (!army) {
        result = ymca_body_fat(male, values.bfpwaist, values.bfpweight);
    } else {
        var entered = {
            height: util_select_number('bfpheight_feet_part') * 12 + util_select_number('bfpheight_inch_part'),
            weight: values.bfpweight, hips: values.bfphips, forearm: values.bfpforearm, neck: values.bfpneck,
            wrist: values.bfpwrist, abdominals: values.bfpabs,
        };
        result = GetBodyFatPercUSArmy(male, entered, false, false);
    }
    korvel_set('bfp', String(Math.round(korvel_finite(result) * 100) / 100) + ' %');
}

// Each length and weight field is checked as it is left, as on the measurement sheet.
function util_check_field(el) { error_if_non_float(el, '0'); }
