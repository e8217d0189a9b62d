// The meal setup page's own scripts: the USDA mode switch and the checks of the ten nutrition values.
// Included after validations.js and combobox.htc:
//     <script src="res://Korvel.exe/JS/mealsetup.js"></script>

var MEAL_VALUE_FIELDS = ['calories', 'total_fat', 'saturated_fat', 'sugar', 'cholesterol', 'dietary_fiber',
                         'potassium', 'sodium', 'total_carbs', 'protein'];

// Shows the food-table controls while `blnUSDA` is "1" and locks what a food copy does not use: the
// values, the note, the meal list and the name box. `type` stays free, it says the kind of the copy.
function set_for_usda() {
    var on = korvel_usda_mode();
    var panel = document.getElementById('usda_panel');
    if (panel)
        panel.style.display = on ? '' : 'none';
    var locked = MEAL_VALUE_FIELDS.concat(['note', 'AllUserCtrl', 'pfcombotxt_text']);
    for (var i = 0; i < locked.length; i++) {
        var el = korvel_find(locked[i]);
        if (el)
            el.disabled = on;
    }
}

// The USDA box was ticked or unticked: the mode follows the box, and the program is told.
function change_usda_mode() {
    var box = korvel_find('useusda');
    korvel_set('blnUSDA', box && box.checked ? '1' : '0');
    set_for_usda();
    korvel_click('blnUSDAButton');
}

// A nutrition value when left: empty becomes 0; anything but a number of 0 or more gets the page's
// message and the value the field held before this edit, so a slip of the keyboard loses nothing.
function meal_value_left(el) {
    if (String(el.value) === '' || isAllSpaces(el.value)) {
        el.value = '0';
        return true;
    }
    var before = el.getAttribute('data-before');
    return error_if_non_float(el, before === null ? '0' : before);
}

function meal_setup_onload() {
    for (var i = 0; i < MEAL_VALUE_FIELDS.length; i++) {
        var el = korvel_find(MEAL_VALUE_FIELDS[i]);
        if (!el)
            continue;
        el.maxLength = 6;
        el.addEventListener('focus', function () { this.setAttribute('data-before', this.value); });
        el.addEventListener('change', function () {
            meal_value_left(this);
            changes_made();
        });
    }
    // Choosing in the meal list puts the chosen meal's name into the name box. What the box held
    // before is kept here first (this listener runs ahead of the combo box's own), so that the program
    // can give an edited name back when the user keeps editing or saves.
    document.addEventListener('change', function (ev) {
        if (ev.target && ev.target.id === 'pfcombotxt_popup') {
            var field = korvel_find('pfcombotxt_text');
            korvel_set('name_before_choice', field ? field.value : '');
        }
    }, true);
    // A reloaded page starts outside USDA mode whatever the browser remembered of the box.
    var box = korvel_find('useusda');
    if (box)
        box.checked = false;
    korvel_set('blnUSDA', '0');
    set_for_usda();
}
