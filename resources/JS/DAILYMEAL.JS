// The daily meal sheet's own scripts: the interval radios, the portion lists, the cups of water and the
// sheet's arithmetic over the intervals of the kind shown. DAILYMEAL.HTM includes it after
// validations.js.
//
// The program keeps the intervals; it writes what the page needs of the kind shown into the hidden
// input `interval_state`: six entries, one per interval, joined by ";", each the interval's minutes
// after midnight, "|" and its food list ("12,7,12," - catalogue ids, each followed by a comma). The
// options of `meallist` carry each food's `proteins`, `carbs`, `fats` and `calories`.

var MEAL_INTERVALS = 6;

// ---------------------------------------------------------------------------------------------
// Pure parts

// The intervals of `interval_state` as [{ minutes, foods: [ids] }]; a missing entry is an empty one.
function parse_interval_state(text) {
    var entries = String(text || '').split(';');
    var intervals = [];
    for (var i = 0; i < MEAL_INTERVALS; i++) {
        var parts = (entries[i] || '').split('|');
        var minutes = parseInt(parts[0], 10);
        var foods = [];
        var ids = (parts[1] || '').split(',');
        for (var j = 0; j < ids.length; j++) {
            var id = parseInt(ids[j], 10);
            if (id > 0)
                foods.push(id);
        }
        intervals.push({ minutes: isNaN(minutes) ? 0 : minutes, foods: foods });
    }
    return intervals;
}

// Only intervals with at least one food count, and each must come strictly after the one counted
// before it. The interval (0 to 5) that does not, or 0 when all is in order: the first counted
// interval is never the wrong one, so 0 cannot name an error.
function meal_time_order_error(intervals) {
    var previous = -1;
    for (var i = 0; i < intervals.length; i++) {
        if (intervals[i].foods.length === 0)
            continue;
        if (previous >= 0 && intervals[i].minutes <= previous)
            return i;
        previous = intervals[i].minutes;
    }
    return 0;
}

// The sum of one nutrition value over every food of every interval (a food listed twice counts twice;
// a food without values adds nothing), as the sheet shows it: two decimals.
function meal_nutrition_total(intervals, valuesOf, field) {
    var total = 0;
    for (var i = 0; i < intervals.length; i++) {
        for (var j = 0; j < intervals[i].foods.length; j++) {
            var values = valuesOf(intervals[i].foods[j]);
            var value = values ? parseFloat(values[field]) : NaN;
            if (!isNaN(value))
                total += value;
        }
    }
    return total.toFixed(2);
}

// ---------------------------------------------------------------------------------------------
// The page

function korvel_meal_intervals() { return parse_interval_state(korvel_get('interval_state')); }

// The nutrition attributes of the food's option in `meallist`, or null.
function korvel_meal_values(id) {
    var list = korvel_find('meallist');
    if (!list || !list.options)
        return null;
    for (var i = 0; i < list.options.length; i++) {
        var option = list.options[i];
        if (String(option.value) === String(id)) {
            return { proteins: option.getAttribute('proteins'), carbs: option.getAttribute('carbs'),
                     fats: option.getAttribute('fats'), calories: option.getAttribute('calories') };
        }
    }
    return null;
}

// The interval that is out of order in the kind shown (truthy), or 0.
function isTimeOrderError() { return meal_time_order_error(korvel_meal_intervals()); }

function korvel_meal_total(field) { return meal_nutrition_total(korvel_meal_intervals(), korvel_meal_values, field); }
function get_total_proteins() { return korvel_meal_total('proteins'); }
function get_total_carbs() { return korvel_meal_total('carbs'); }
function get_total_fats() { return korvel_meal_total('fats'); }
function get_total_calories() { return korvel_meal_total('calories'); }

// Writes the four totals of the kind shown.
function show_meal_totals() {
    var totals = [['total_protein', get_total_proteins()], ['total_carbs', get_total_carbs()],
                  ['total_fats', get_total_fats()], ['total_calories', get_total_calories()]];
    for (var i = 0; i < totals.length; i++) {
        var el = korvel_find(totals[i][0]);
        if (el)
            el.innerText = totals[i][1];
    }
}

// A click on an interval radio: the program hears of it through `radioSim`.
function DailyMealRadioClick(radio) {
    var sim = korvel_find('radioSim');
    if (!sim)
        return;
    sim.value = String(radio.value);
    sim.click();
}

// `radioSim` was clicked (by a radio, or by the program to show an interval): the radio of its value
// is the checked one.
function OnDailyMealRadioChange() {
    var wanted = korvel_get('radioSim');
    var radios = document.getElementsByName('interval');
    for (var i = 0; i < radios.length; i++)
        radios[i].checked = String(radios[i].value) === wanted;
}

function clear_all_meal_options() { clear_all_options('selectedfood'); }

// The three portion lists, 0 to 9 each.
function set_portions_div() {
    var list = [];
    for (var n = 0; n <= 9; n++)
        list.push([n, n]);
    var names = ['proteinportions', 'carbportions', 'vegportions'];
    for (var i = 0; i < names.length; i++)
        korvel_write_options(list, names[i]);
}

// Cups of water when left: empty becomes 10, anything but digits shows the page's message and 10.
function dailymeal_water_changed(el) {
    error_if_non_numeric(el, 10);
    changes_made();
}

function dailymeal_onload() {
    set_portions_div();
    OnDailyMealRadioChange();
}
