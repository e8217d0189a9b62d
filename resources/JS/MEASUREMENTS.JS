// The measurement sheet's own scripts: the checks of its number fields, the weight's unit switch and
// the derived values (waist-to-hip ratio, body mass index, body fat by the chosen method, lean and fat
// mass). MEASUREMENTS.HTM includes it after validations.js and bodycalc.js, which holds the arithmetic.
//
// The program shows a row and then clicks `unit2`, whose click handler recomputes the derived values. A
// change of either unit converts the numbers the page shows right here, as the user switches.

function meas_value(name) { return get_float(korvel_get(name)); }
function meas_lengths_in_cm() { return korvel_get('unit1') === 'cm'; }
function meas_weight_in_kg() { return korvel_weight_in_kg(); }
function meas_is_male() { return korvel_get('gender') === '0'; }

// The weight in pounds, whatever unit the page shows it in.
function meas_pounds() {
    var weight = meas_value('weight');
    return meas_weight_in_kg() ? weight * KORVEL_KG_TO_LBS : weight;
}

function meas_height_inches() {
    var feet = parseInt(korvel_get('height_feet_part'), 10);
    var inches = parseInt(korvel_get('height_inch_part'), 10);
    return (isNaN(feet) ? 0 : feet) * 12 + (isNaN(inches) ? 0 : inches);
}

function set_waist_to_hip_div() {
    korvel_set('waist_to_hip', String(waist_to_hip_ratio(meas_value('waist'), meas_value('hips'))));
}

function cal_bmi() {
    var h = meas_height_inches();
    korvel_set('bmi', bmi_text(bmi_value(Math.floor(h / 12), h % 12, meas_pounds())));
}

// Writes `fat` for the YMCA (1) and US Army (2) methods; "Other" (0) keeps what was entered.
function set_fat_per_div() {
    var method = korvel_get('fatmethod');
    if (method !== '1' && method !== '2')
        return;
    var male = meas_is_male();
    var pounds = meas_pounds();
    if (pounds <= 0 && !(male && method === '2'))
        return;
    var inCm = meas_lengths_in_cm();
    var fat;
    if (method === '1') {
        var waist = meas_value('waist') * (inCm ? KORVEL_CM_TO_INCH : 1);
        fat = GetBodyFatPercYMCA(male, waist, pounds);
    } else {
        fat = GetBodyFatPercUSArmy(male, {
            height: meas_height_inches(), weight: meas_value('weight'), hips: meas_value('hips'),
            forearm: meas_value('forearm'), neck: meas_value('neck'), wrist: meas_value('wrist'),
            abdominals: meas_value('abdominals'),
        }, inCm, meas_weight_in_kg());
    }
    korvel_set('fat', GetLimString(fat));
}

function set_lbs_lean_fat_div() {
    var mass = lean_fat_mass(meas_value('fat'), meas_pounds());
    korvel_set('lbs_fat', GetLimString(mass.fat));
    korvel_set('lbs_lean', GetLimString(mass.lean));
}

// The unit labels beside the fields follow the unit selects.
function meas_show_units() {
    var labels = [['lunit', meas_lengths_in_cm() ? 'cm' : 'inch'], ['wunit', meas_weight_in_kg() ? 'kg' : 'lbs']];
    for (var i = 0; i < labels.length; i++) {
        var spans = document.getElementsByClassName(labels[i][0]);
        for (var j = 0; j < spans.length; j++)
            spans[j].innerText = labels[i][1];
    }
}

function set_all_div() {
    meas_show_units();
    set_waist_to_hip_div();
    cal_bmi();
    set_fat_per_div();
    set_lbs_lean_fat_div();
}

// --- Field handlers ---------------------------------------------------------------------------------

// A length: a number of 0 or more; empty becomes 0.
function meas_length_changed(el) {
    changes_made();
    error_if_non_float(el, '0');
    set_all_div();
}

function meas_weight_changed(el) {
    changes_made();
    if (error_if_non_float(el, '0'))
        error_if_weight_greater_than(el, 22043.995, 9999, '0');
    set_all_div();
}

// The fat percentage may be any number, a negative one too.
function meas_fat_changed(el) {
    changes_made();
    error_if_non_float_ignore_neg(el, '0');
    set_all_div();
}

function meas_derived_input_changed() {
    changes_made();
    set_all_div();
}

// Every length field of the page: the ten circumferences and the three lengths kept beside them.
var MEAS_LENGTHS = ['left_thigh', 'right_thigh', 'left_arm', 'right_arm', 'left_calf', 'right_calf', 'chest',
                    'waist', 'neck', 'hips', 'abdominals', 'forearm', 'wrist'];

// The lengths' unit changed: every length on the page follows it at once, with two decimals, typed ones
// included, so the page keeps the measurement the user entered; what is typed after the change is in the
// new unit and stays as typed. The weight is left alone.
function meas_length_unit_changed() {
    var factor = meas_lengths_in_cm() ? KORVEL_INCH_TO_CM : KORVEL_CM_TO_INCH;
    for (var i = 0; i < MEAS_LENGTHS.length; i++)
        korvel_set(MEAS_LENGTHS[i], (meas_value(MEAS_LENGTHS[i]) * factor).toFixed(2));
    set_all_div();
}

// The weight's unit changed: the number on the page follows it, cut after the third decimal.
function meas_weight_unit_changed() {
    var weight = meas_value('weight');
    weight = meas_weight_in_kg() ? weight / KORVEL_KG_TO_LBS : weight * KORVEL_KG_TO_LBS;
    korvel_set('weight', String(korvel_cut(weight, 3)));
    set_all_div();
}

function meas_date_changed() {
    changes_made();
    set_days('month', 'cday', 'year', false);
}

// The thumbnail opens the photo in the picture viewer.
function meas_show_photo() { korvel_click('Show'); }
