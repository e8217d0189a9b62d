// Korvel's page frame: the menu bar and its behaviour, and the writers of the parts every page repeats
// (the head's links, the frame around the form with its hidden fields, a sheet's note and button strip,
// a report's banner, note and foot). They are written here, once, so that the frame is the same on every
// page and a change to it is made in one place; a page calls the writers where the parts go. The choice
// panels (date, time, entry keys) are written by validations.js, the graph pages by graph.js, the workout
// reports' keys by reports.js, in the same way.
//
// What a working page contains (its form id selects its controller in the program):
//
//   <!DOCTYPE html>
//   <html>
//   <head>
//   <meta charset="utf-8">
//   <script src="res://Korvel.exe/JS/menuLib.js"></script>
//   <script>write_page_head('User Setup - Korvel', ['combobox.htc']);</script>  <!-- title, style sheet, scripts -->
//   <style> ... the page's own rules, after the style sheet ... </style>
//   </head>
//   <body onunload="document.forms[0].before_unload.click()" onclick="menu_body_click(event)">
//   <script>write_page_open('UserSetup');</script>  <!-- menu bar cell, content cell, form, hidden fields -->
//     <script>write_sheet_fields();</script>     <!-- editing pages: save_move and error_found -->
//     ... the page's own elements ...
//     <script>write_button_strip([['Save', 'SAVE', 'Save user', 'before_saving_usersetup()']], 'home');</script>
//   <script>write_page_close();</script>
//   </body>
//   </html>
//
// - The placeholder is any element with id "MenuBarTD" (a table cell or a div; write_page_open writes
//   the cell). The bar is written into it when the document has been parsed (or at once, when this
//   script comes after it).
// - Report pages get a "Print..." push button in the bar that calls print_report(), and the hidden
//   button "print_done" that the program clicks when its print dialog has closed. The bar adds them
//   by itself on the report forms (UpperBodyReport, LowerBodyReport, AerobicsReport,
//   DailyMealReport, DailyMeasReport, ChartReport, ImageReport, SleepChartReport, VitalChartReport,
//   VitalMeasReport, SleepMeasReport, ProgressReport); data-print="yes" or "no" on the placeholder overrides that.
// - Report pages give their day select the id "DaySelectBox" and may hold an element with the id
//   "DayDiv" for the day number in the printout.
// - Image buttons switch the button styles of flybuttons.css, for example
//   <input type="image" name="Save" src="res://Korvel.exe/IMAGE/SAVE.JPG" alt="Save user"
//          class="mouseBeOffMe" onmouseover="this.className='mouseBeOnMe'"
//          onmouseout="this.className='mouseBeOffMe'" onmousedown="this.className='mouseBeDown'"
//          onmouseup="this.className='mouseBeUp'" onclick="before_saving_usersetup()">
//   or, shorter, only class="mouseBeOffMe": the bar's builder gives every image input whose class
//   starts with "mouseBe" the four mouse handlers (fly_button); write_button_strip writes them so.
// - Menu links navigate with location.href; the program asks the page's controller about unsaved
//   changes (before_unload) before the next page is loaded.

var KORVEL_MODULE = 'res://Korvel.exe/';

// The open hover menu's id, or '' when none is open.
var currentMenuOptionsID = '';
var menuOpenedByPointer = false; // the open menu was opened by the pointer since the last click

var KORVEL_MENUS = [
    { id: 'setup_menu', menu: 'setup_options', title: 'Setup', items: [
        ['User', 'user_setup.htm'],
        ['Exercise Database', 'exercise_setup.htm'],
        ['Meal Database', 'meal_setup.htm'],
        ['New Cycle', 'newcycle.htm'],
        ['Database Copies', 'dbcopies.htm'],
    ] },
    { id: 'daily_menu', menu: 'daily_options', title: 'Daily Work', items: [
        ['Upper Body', 'dailyexec1.htm'],
        ['Aerobics', 'dailyaero.htm'],
        ['Lower Body', 'dailyexec2.htm'],
        ['Meal', 'dailymeal.htm'],
        ['Physical Measurements', 'measurements.htm'],
        ['Vital Measurements', 'Optmeasurements.htm'],
        ['Sleep Management', 'sleep.htm'],
    ] },
    { id: 'reports_menu', menu: 'reports_options', title: 'Daily Reports', items: [
        ['Upper Body', 'ulreport.htm'],
        ['Aerobics', 'areport.htm'],
        ['Lower Body', 'loreport.htm'],
        ['Meal', 'mealreport.htm'],
        ['Sleep Reports', 'Sleep_Measurement_report.htm'],
        ['Sleep Graphs', 'sleep_chart_report.htm'],
    ] },
    { id: 'progress_reports_menu', menu: 'progress_reports_options', title: 'Progress Reports', items: [
        ['Physical Measurement', 'measurement_report.htm'],
        ['Vital Measurement', 'Vital_Measurement_report.htm'],
        ['Photo Album', 'image_report.htm'],
        ['Physical Measurement Graphs', 'chart_report.htm'],
        ['Vital Measurement Graphs', 'vital_chart_report.htm'],
        ['Progress Across Cycles', 'progress_report.htm'],
    ] },
];

var KORVEL_REPORT_FORMS = ['upperbodyreport', 'lowerbodyreport', 'aerobicsreport', 'dailymealreport',
                           'dailymeasreport', 'chartreport', 'imagereport', 'sleepchartreport',
                           'vitalchartreport', 'vitalmeasreport', 'sleepmeasreport', 'progressreport'];

var MENU_FORE = '#ffffff';
var MENU_BACK = '#336699';

// Shows the menu block and remembers it as the open one, or hides it by clipping it away.
function DisplayMenuOptions(menuOptionsDivID, isDisplay) {
    var menu = menuOptionsDivID ? document.getElementById(menuOptionsDivID) : null;
    if (!menu)
        return;
    if (isDisplay) {
        menu.style.display = 'block';
        menu.style.clip = 'auto';
        menu.style.visibility = 'visible';
        currentMenuOptionsID = menuOptionsDivID;
    } else {
        menu.style.clip = 'rect(0px, 0px, 0px, 0px)';
        menu.style.visibility = 'hidden';
        if (currentMenuOptionsID === menuOptionsDivID)
            currentMenuOptionsID = '';
    }
}

function ClearCurrentMenuOptions() {
    if (currentMenuOptionsID)
        DisplayMenuOptions(currentMenuOptionsID, false);
}

// The menu that belongs to the clicked element (the event's target, or the current event's).
function ClickedMenuOptionsID(ev) {
    var event = ev || (typeof window !== 'undefined' ? window.event : null);
    var el = event ? event.target || event.srcElement : null;
    // A click on the entry's text lands on a child of the entry; walk up to the element with an id.
    while (el && !el.id && el.parentNode)
        el = el.parentNode;
    switch (el ? el.id : '') {
    case 'setup_menu':
        return 'setup_options';
    case 'daily_menu':
        return 'daily_options';
    case 'reports_menu':
        return 'reports_options';
    case 'progress_reports_menu':
    case 'progress_reports_options':
        return 'progress_reports_options';
    case 'prefer_menu':
        return 'prefer_options';
    default:
        return '';
    }
}

function change_color(i, fore_color, back_color) {
    if (!i || !i.style)
        return;
    i.style.color = fore_color;
    i.style.backgroundColor = back_color;
}

// The body's click handler: closes the open menu and opens the clicked one.
// A menu the pointer opened on its way to the entry stays open for the click that follows: that click is
// the user's way of opening it, not of closing it again.
function menu_body_click(ev) {
    var wanted = ClickedMenuOptionsID(ev);
    var wasOpen = currentMenuOptionsID;
    var openedByPointer = menuOpenedByPointer;
    menuOpenedByPointer = false;
    ClearCurrentMenuOptions();
    if (wanted && (wanted !== wasOpen || openedByPointer))
        DisplayMenuOptions(wanted, true);
}

function menu_open(menuOptionsDivID) {
    if (currentMenuOptionsID !== menuOptionsDivID) {
        ClearCurrentMenuOptions();
        menuOpenedByPointer = true;
    }
    DisplayMenuOptions(menuOptionsDivID, true);
}

function menu_close(menuOptionsDivID) { DisplayMenuOptions(menuOptionsDivID, false); }

function menu_go(page) {
    ClearCurrentMenuOptions();
    location.href = KORVEL_MODULE + page;
}

// Gives an image button the raised / pressed styles of flybuttons.css.
function fly_button(el) {
    if (!el || el.getAttribute('data-fly'))
        return;
    el.setAttribute('data-fly', '1');
    if (!/\bmouseBe/.test(el.className))
        el.className = (el.className ? el.className + ' ' : '') + 'mouseBeOffMe';
    function set(name) { el.className = el.className.replace(/\bmouseBe\w+\b/, name); }
    el.addEventListener('mouseover', function () { set('mouseBeOnMe'); });
    el.addEventListener('mouseout', function () { set('mouseBeOffMe'); });
    el.addEventListener('mousedown', function () { set('mouseBeDown'); });
    el.addEventListener('mouseup', function () { set('mouseBeUp'); });
}

function korvel_is_report_page(placeholder) {
    var wanted = (placeholder.getAttribute('data-print') || '').toLowerCase();
    if (wanted === 'yes')
        return true;
    if (wanted === 'no')
        return false;
    var forms = document.forms;
    for (var i = 0; i < forms.length; i++) {
        var id = (forms[i].id || forms[i].getAttribute('name') || '').toLowerCase();
        if (KORVEL_REPORT_FORMS.indexOf(id) >= 0)
            return true;
    }
    return false;
}

function korvel_menu_item_id(page) { return 'menu_' + page.toLowerCase().replace(/\.htm$/, ''); }

function korvel_menu_markup(withPrint) {
    var hover = ' onmouseover="change_color(this, MENU_BACK, MENU_FORE)"' +
                ' onmouseout="change_color(this, MENU_FORE, MENU_BACK)"';
    var html = '<div class="menubar" role="menubar">';
    html += '<a class="menu_home" id="home_menu" href="' + KORVEL_MODULE + 'start.htm" title="Home">' +
            '<img src="' + KORVEL_MODULE + 'IMAGE/LHOME.JPG" alt="Home" width="28" height="28"></a>';
    for (var m = 0; m < KORVEL_MENUS.length; m++) {
        var entry = KORVEL_MENUS[m];
        html += '<div class="menu_entry" onmouseenter="menu_open(\'' + entry.menu + '\')"' +
                ' onmouseleave="menu_close(\'' + entry.menu + '\')">';
        html += '<span class="menu_title" id="' + entry.id + '" role="menuitem">' + entry.title + '</span>';
        html += '<div class="menu_options" id="' + entry.menu + '" role="menu">';
        for (var i = 0; i < entry.items.length; i++) {
            var item = entry.items[i];
            html += '<div class="menu_item" role="menuitem" id="' + korvel_menu_item_id(item[1]) + '"' +
                    ' data-page="' + item[1] + '"' + hover + ' onclick="menu_go(\'' + item[1] + '\')">' +
                    item[0] + '</div>';
        }
        html += '</div></div>';
    }
    html += '<span class="menu_title menu_link" id="utility_menu" role="menuitem" onclick="display_utility()">' +
            'Utility</span>';
    html += '<span class="menu_title menu_link" id="exchange_menu" role="menuitem"' +
            ' onclick="menu_go(\'exchange.htm\')">Export / Import</span>';
    html += '<span class="menu_title menu_link" id="help_menu" role="menuitem" onclick="display_about()">' +
            'About</span>';
    if (withPrint)
        html += '<span class="menu_print"><input type="button" class="print_button" id="print_button"' +
                ' value="Print..." onclick="print_report()">' +
                '<input type="button" class="hidden_button" id="print_done" name="print_done"' +
                ' onclick="print_report_done()"></span>';
    html += '</div>';
    return html;
}

// The head of a framed page, after this script's own tag: its title, the style sheet, the validations
// library and the page's own scripts (names under JS/, in the order they load). The validations library
// comes after this one, so its display_utility and display_about replace the stand-ins below, as they
// would have if it came first; nothing here calls it before the page has been parsed.
function write_page_head(title, scripts) {
    var names = ['validations.js'].concat(scripts || []);
    var html = '<title>' + title + '</title>\n' +
               '<link rel="stylesheet" href="' + KORVEL_MODULE + 'CSS/flybuttons.css">\n';
    for (var i = 0; i < names.length; i++)
        html += '<script src="' + KORVEL_MODULE + 'JS/' + names[i] + '"></scr' + 'ipt>\n';
    document.write(html);
}

// The frame around a page's form: the menu bar's cell, the content cell and the form (its id `form`
// selects the page's controller) with the hidden fields; write_page_close ends the three. `options`
// gives the form's name where it is not its id (`name`), and what stands in the content cell before the
// form: a heading (`heading`), a hint (`hint`) and the user selector (`users`).
function write_page_open(form, options) {
    var o = options || {};
    var html = '<table class="page"><tr><td id="MenuBarTD"></td></tr>\n<tr><td class="content">\n';
    if (o.heading)
        html += '<h1>' + o.heading + '</h1>\n';
    if (o.hint)
        html += '<p class="hint">' + o.hint + '</p>\n';
    if (o.users)
        html += '<div class="userbar"><label>User</label><select name="AllUserCtrl"></select></div>\n';
    document.write(html + '<form id="' + form + '" name="' + (o.name || form) + '">\n');
    write_page_fields();
}

function write_page_close() {
    document.write('</form>\n</td></tr></table>\n');
}

// The frame's hidden fields, written into the form by write_page_open, so that a change to them is
// made here once. The program clicks before_unload before the page is left and bk_changed when its
// data changed outside; the page scripts click vc_msg, ab_dlg and utilities_dlg to have it show a
// message, the about and the utilities dialogs.
function write_page_fields() {
    var names = ['before_unload', 'vc_msg', 'ab_dlg', 'utilities_dlg', 'bk_changed'];
    var html = '';
    for (var i = 0; i < names.length; i++)
        html += '<input type="button" name="' + names[i] + '" class="hidden_button"' +
                (names[i] === 'vc_msg' ? ' value=""' : '') + '>\n';
    document.write(html);
}

// The two fields of a page that edits records: the page script and the program write them while saving.
function write_sheet_fields() {
    document.write('<input type="hidden" name="save_move" value="0">\n' +
                   '<input type="hidden" name="error_found" value="0">\n');
}

var KORVEL_GO_HOME = "location.href = 'res://Korvel.exe/start.htm'; return false;";

// The strip of picture buttons at the foot of a sheet: each button is [name, picture, title, onclick]
// (an empty name or onclick leaves the attribute out), the picture one of IMAGE/<picture>.JPG. The strip
// ends with the Home button, named `homeName` where it is given.
function write_button_strip(buttons, homeName) {
    var all = buttons.concat([[homeName || '', 'HOME', 'Home', KORVEL_GO_HOME]]);
    var html = '<div class="buttons">\n';
    for (var i = 0; i < all.length; i++) {
        var b = all[i];
        html += '<input type="image"' + (b[0] ? ' name="' + b[0] + '"' : '') +
                ' src="' + KORVEL_MODULE + 'IMAGE/' + b[1] + '.JPG" alt="' + b[2] + '" title="' + b[2] + '"' +
                ' class="mouseBeOffMe"' + (b[3] ? ' onclick="' + b[3] + '"' : '') + '>\n';
    }
    document.write(html + '</div>');
}

// The head and the foot of a printed report, the same on every report page: the program's banner
// with the report's own words, the report's title and subtitle, and the foot line.
function write_report_head(banner, title, subtitle) {
    document.write('<p class="report_banner">Korvel &middot; ' + banner + '</p>\n' +
                   '<div class="report_head"><h1>' + title + '</h1><h2>' + subtitle + '</h2></div>\n');
}

// The note of a page, inside its last panel: an editable box on a sheet, a read-only one on a report.
// The page gives the size of the box and, where it differs, the tag of the heading.
function korvel_write_note(heading, box) {
    document.write('<' + heading + '>Note</' + heading + '>\n<textarea name="note"' + box + '></textarea>\n');
}
function write_sheet_note(rows, cols, heading) {
    korvel_write_note(heading || 'h2', ' rows="' + rows + '" cols="' + cols + '" onchange="changes_made()"');
}
function write_report_note(rows, cols, heading) {
    korvel_write_note(heading || 'h3', ' class="report_note" rows="' + rows + '" cols="' + cols + '" readonly');
}

function write_report_foot() {
    document.write('<p class="report_foot">Korvel &middot; printed from your own records</p>\n');
}

function build_menu_bar() {
    var placeholder = document.getElementById('MenuBarTD');
    if (!placeholder || placeholder.getAttribute('data-built'))
        return;
    placeholder.setAttribute('data-built', '1');
    placeholder.className = (placeholder.className ? placeholder.className + ' ' : '') + 'menubar_cell';
    placeholder.innerHTML = korvel_menu_markup(korvel_is_report_page(placeholder));
    for (var m = 0; m < KORVEL_MENUS.length; m++)
        DisplayMenuOptions(KORVEL_MENUS[m].menu, false);
}

function korvel_menu_init() {
    build_menu_bar();
    var buttons = document.querySelectorAll('input[type=image][class*=mouseBe]');
    for (var b = 0; b < buttons.length; b++)
        fly_button(buttons[b]);
}

// Utility and About need the validations library's functions; a page without it still works.
if (typeof display_utility === 'undefined')
    var display_utility = function () { var b = document.getElementsByName('utilities_dlg')[0]; if (b) b.click(); };
if (typeof display_about === 'undefined')
    var display_about = function () { var b = document.getElementsByName('ab_dlg')[0]; if (b) b.click(); };

if (document.readyState === 'loading')
    document.addEventListener('DOMContentLoaded', korvel_menu_init);
else
    korvel_menu_init();
