// The bar graphs of the three graph pages (body measurements, vitals, sleep). The program only fills the
// hidden fields of each graph and blurs `ForBuildingGraph`; everything drawn comes from here.
//
// A graph page includes it after validations.js and declares its graphs before the first build:
//
//     var gGraphs = [{ div: 'graphCHEST', caption: 'Chest' }, ...];
//
// Graph i reads the hidden inputs gFirstField<i>, gSecondField<i>, gDates<i>, gXLabel<i>, gYLabel<i>
// and gLegends<i>; its small picture goes into the div of gGraphs[i] and its large one into `graphDIV`.
// Bars, lines and spacers are the pictures C0.GIF, C1.GIF, BLACK.GIF and CLEAR.GIF stretched to size
// (the style sheet's pic_C0, pic_C1, pic_BLACK and pic_CLEAR).
//
// The drawing is worked out first as a plain layout (graph_layout: sizes, positions, texts) and then
// written as markup (graph_markup), so the rules can be checked without a browser.

// 0 shows all graphs small; k shows graph k - 1 large. It survives a change of user: the controller
// only rewrites the fields and the page draws the same view again.
var gGraphMode = 0;

var GRAPH_SMALL_WIDTH = 200;
var GRAPH_SMALL_HEIGHT = 200;
var GRAPH_LARGE_WIDTH = 750;
var GRAPH_LARGE_HEIGHT = 500;
// Ticks closer than this would print their labels over each other.
var GRAPH_MIN_TICK_SPACING = 15;
var GRAPH_PLACEHOLDER_HEIGHT = 5;
var GRAPH_SCALE_TICK_WIDTH = 6;
var GRAPH_DATE_TICK_HEIGHT = 10;
// A date text's width per character in the axis's small italics, taken a little wide, and the least room
// between two texts: a date whose text would run into the one before it is left out (its tick stays).
var GRAPH_DATE_CHAR_WIDTH = 6.5;
var GRAPH_DATE_MIN_GAP = 4;
// The column of the scale's labels, ticks and axis line, left of the bars.
var GRAPH_SCALE_WIDTH = 44;
// Labels are centred on their tick; the top one needs this much room above the bars.
var GRAPH_LABEL_HALF_HEIGHT = 7;
var GRAPH_SCALE_ALERT = 'Warning! Scale is too small! Please make\nthe scale larger or make the graph taller.';
var GRAPH_TIP_OPEN = 'Click to view graph in detail mode';
var GRAPH_TIP_CLOSE = 'Click to view graph in small size mode';
var GRAPH_IMAGES = 'res://Korvel.exe/IMAGE/';
var GRAPH_ROW_IMAGES = ['C0.GIF', 'C1.GIF'];

// ---------------------------------------------------------------------------------------------
// Lists and numbers

// A field's text cut at every ","; an empty text is an empty list.
function graph_texts(text) {
    var s = String(text === null || text === undefined ? '' : text);
    return s === '' ? [] : s.split(',');
}

// The same list read as decimal numbers (the program writes them with "%lf"); what is not a number
// counts as 0, as everywhere else a page value is read.
function graph_numbers(text) {
    var pieces = graph_texts(text);
    var numbers = [];
    for (var i = 0; i < pieces.length; i++) {
        var value = parseFloat(pieces[i]);
        numbers.push(isFinite(value) ? value : 0);
    }
    return numbers;
}

// The shortest decimal form (38.5, 40), without the noise of binary fractions in a scale's products.
function graph_number_text(value) {
    return String(Math.round(value * 1e9) / 1e9);
}

function graph_escape(text) {
    return String(text).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
}

// ---------------------------------------------------------------------------------------------
// The scale step

function graph_mean(row) {
    if (!row || row.length === 0)
        return 0;
    var sum = 0;
    for (var i = 0; i < row.length; i++)
        sum += row[i];
    return sum / row.length;
}

// A fifth of the mean value: of the first row, or of both rows' means when a second row has values.
function CalculateScale(firstRow, secondRow) {
    var s = graph_mean(firstRow);
    if (secondRow && secondRow.length > 0)
        s = (s + graph_mean(secondRow)) / 2;
    return s / 5;
}

// To a multiple of 5, a remainder of exactly 2.5 rounding down; never below 1.
function AdjustScale(s) {
    var r = s % 5;
    if (r > 2.5)
        s = s + (5 - r);
    else
        s = s - r;
    if (s <= 0)
        s = 1;
    return s;
}

// ---------------------------------------------------------------------------------------------
// Layout

// Works out one graph. `graph` holds width, height, rows (one or two lists of numbers), and for the
// large view dates, legends, xLabel, yLabel and the step `scale` (no scale, axis or legend without it).
// Positions are in pixels from the top left of the bar area; a bar's top may be above 0 only by the
// scale's added labels (see top).
function graph_layout(graph) {
    var rows = [];
    for (var r = 0; r < graph.rows.length && r < GRAPH_ROW_IMAGES.length; r++)
        rows.push(graph.rows[r] || []);
    var W = graph.width, H = graph.height;
    var dates = graph.dates || [];
    var legends = graph.legends || [];
    var large = graph.scale !== undefined && graph.scale !== null;

    var n = 0, c = 0, M = 0, m = 0;
    for (r = 0; r < rows.length; r++) {
        n = Math.max(n, rows[r].length);
        c += rows[r].length;
        for (var i = 0; i < rows[r].length; i++) {
            M = Math.max(M, rows[r][i]);
            m = Math.min(m, rows[r][i]);
        }
    }
    var range = M - m;
    // All values 0 (or none): no bar has a height, and the whole height lies above the base line.
    var v = range > 0 ? H / range : 0;
    var above = range > 0 ? H * M / range : H;
    var below = H - above;
    var b = c > 0 ? Math.floor(W / c - 1 / n) : 0;

    var layout = {
        width: W, height: H, max: M, min: m, factor: v, barWidth: b,
        base: above, below: below, bars: [], groups: [], top: 0, scale: null, alert: false,
        legends: [], xLabel: graph.xLabel || '', yLabel: graph.yLabel || '', large: large,
    };

    // Bars, date by date, the first row before the second; a 1-pixel gap after each date.
    var x = 0;
    for (var g = 0; g < n; g++) {
        var group = { left: x, date: g < dates.length ? dates[g] : '' };
        for (r = 0; r < rows.length; r++) {
            if (g >= rows[r].length)
                continue;
            var value = rows[r][g];
            var h = Math.floor(v * Math.abs(value));
            var tip = (legends.length > r && legends[r] !== '' ? legends[r] + ': ' : '') + graph_number_text(value) +
                      (g < dates.length ? ', ' + dates[g] : '');
            var bar = { row: r, value: value, left: x, width: b, tip: tip, image: GRAPH_ROW_IMAGES[r] };
            if (h < 1) {
                bar.placeholder = true;
                bar.image = 'CLEAR.GIF';
                bar.height = GRAPH_PLACEHOLDER_HEIGHT;
                bar.top = above - GRAPH_PLACEHOLDER_HEIGHT;
            } else {
                bar.placeholder = false;
                bar.height = h;
                bar.top = value < 0 ? above : above - h;
            }
            layout.bars.push(bar);
            x += b;
        }
        x += 1;
        group.right = x;
        layout.groups.push(group);
    }
    layout.barsWidth = x;
    if (!large)
        return layout;

    // The scale, when the values have a range at all.
    if (range > 0) {
        var s = graph.scale;
        var spacing = Math.ceil(H / range * s);
        if (spacing < GRAPH_MIN_TICK_SPACING) {
            layout.alert = true;
        } else {
            var t = Math.floor(H * M / range / spacing);
            var added = 0;
            while (s * (t - 1 + added) < M)
                added++;
            t += added;
            var scale = { step: s, spacing: spacing, added: added, labels: [], ticks: [] };
            for (var k = t - 1; k >= 0; k--) {
                scale.labels.push(graph_number_text(s * k));
                scale.ticks.push(above - k * spacing);
            }
            // Below the base line the same steps go on, without added labels.
            for (k = 1; k <= Math.floor(below / spacing); k++) {
                scale.labels.push(graph_number_text(-s * k));
                scale.ticks.push(above + k * spacing);
            }
            scale.axisHeight = H + 30 * added * M / range;
            scale.axisTop = H - scale.axisHeight;
            layout.scale = scale;
            layout.top = Math.max(0, -scale.ticks[0], -scale.axisTop);
        }
    }

    // The legend: one line per row that has a text; texts beyond the rows are ignored.
    if (M !== 0)
        for (r = 0; r < rows.length && r < legends.length; r++)
            if (legends[r] !== '')
                layout.legends.push({ row: r, text: legends[r], image: GRAPH_ROW_IMAGES[r] });
    // Date ticks and texts only where no bar hangs under the axis.
    layout.dateAxis = m >= 0;
    graph_thin_dates(layout.groups);
    return layout;
}

// Marks the groups whose date text is written: each one centred under its group, left to right, as long
// as it keeps clear of the last one written. A cycle's 84 dates under 750 pixels would otherwise print
// over each other; every date stays in its bars' tooltips.
function graph_thin_dates(groups) {
    var lastRight = -Infinity;
    for (var g = 0; g < groups.length; g++) {
        var group = groups[g];
        var half = group.date.length * GRAPH_DATE_CHAR_WIDTH / 2;
        var centre = (group.left + group.right) / 2;
        group.showDate = group.date !== '' && centre - half >= lastRight + GRAPH_DATE_MIN_GAP;
        if (group.showDate)
            lastRight = centre + half;
    }
}

// ---------------------------------------------------------------------------------------------
// Markup

// One of the pictures stretched to width x height at a place of its area. It is drawn as the stretched
// background of an element: a thousand <img> elements (a full cycle of paired bars on nine graphs) take
// the engine ten times as long to build as the same number of plain elements showing the same picture.
function graph_picture(name, left, top, width, height, title, cls) {
    return '<div class="' + (cls || 'graph_bar') + ' pic_' + name.replace(/\.GIF$/, '') + '" style="left:' + left +
           'px;top:' + top + 'px;width:' + width + 'px;height:' + height + 'px"' +
           (title !== undefined ? ' title="' + graph_escape(title) + '"' : '') + '></div>';
}

function graph_bars_markup(layout) {
    var html = '<div class="graph_bars" style="width:' + layout.barsWidth + 'px;height:' + layout.height + 'px">';
    for (var i = 0; i < layout.bars.length; i++) {
        var bar = layout.bars[i];
        html += graph_picture(bar.image, bar.left, bar.top, bar.width, bar.height, bar.tip);
    }
    return html + '</div>';
}

function graph_scale_markup(layout) {
    var scale = layout.scale;
    var axisLeft = GRAPH_SCALE_WIDTH - 1;
    var tickLeft = axisLeft - GRAPH_SCALE_TICK_WIDTH;
    var html = '<div class="graph_scale" style="width:' + GRAPH_SCALE_WIDTH + 'px;height:' + layout.height + 'px">';
    for (var i = 0; i < scale.ticks.length; i++) {
        var y = scale.ticks[i];
        html += '<span class="graph_label" style="top:' + (y - GRAPH_LABEL_HALF_HEIGHT) + 'px;right:' +
                (GRAPH_SCALE_TICK_WIDTH + 3) + 'px">' + graph_escape(scale.labels[i]) + '</span>';
        html += graph_picture('BLACK.GIF', tickLeft, y, GRAPH_SCALE_TICK_WIDTH, 1, undefined, 'graph_tick');
    }
    html += graph_picture('BLACK.GIF', axisLeft, scale.axisTop, 1, scale.axisHeight, undefined, 'graph_axis');
    return html + '</div>';
}

function graph_axis_markup(layout) {
    var html = '<div class="graph_xaxis" style="width:' + layout.barsWidth + 'px">';
    html += graph_picture('BLACK.GIF', 0, 0, layout.barsWidth, 1, undefined, 'graph_axis');
    if (layout.dateAxis && layout.groups.length > 0) {
        html += graph_picture('BLACK.GIF', 0, 0, 1, GRAPH_DATE_TICK_HEIGHT, undefined, 'graph_tick');
        for (var g = 0; g < layout.groups.length; g++) {
            var group = layout.groups[g];
            html += graph_picture('BLACK.GIF', group.right - 1, 0, 1, GRAPH_DATE_TICK_HEIGHT, undefined, 'graph_tick');
            if (group.showDate)
                html += '<span class="graph_date" style="left:' + group.left + 'px;width:' +
                        (group.right - group.left) + 'px">' + graph_escape(group.date) + '</span>';
        }
    }
    return html + '</div>';
}

function graph_legend_markup(layout) {
    if (layout.legends.length === 0)
        return '';
    var html = '<table class="graph_legend">';
    for (var i = 0; i < layout.legends.length; i++) {
        var legend = layout.legends[i];
        html += '<tr><td><img src="' + GRAPH_IMAGES + legend.image + '" width="10" height="10" alt=""></td><td>' +
                graph_escape(legend.text) + '</td></tr>';
    }
    return html + '</table>';
}

// A small graph is its bars alone; a large one has the y label, the scale, the legend, the date axis
// and the x label around them.
function graph_markup(layout) {
    if (!layout.large)
        return '<div class="graph_plot">' + graph_bars_markup(layout) + '</div>';
    var label = '';
    for (var i = 0; i < layout.yLabel.length; i++)
        label += (i ? '<br>' : '') + graph_escape(layout.yLabel.charAt(i));
    var html = '<table class="graph_large"><tr>';
    html += '<td class="graph_ylabel" rowspan="2">' + label + '</td>';
    var room = 'padding-top:' + (layout.top + GRAPH_LABEL_HALF_HEIGHT) + 'px';
    html += '<td class="graph_scale_cell" style="' + room + '">' + (layout.scale ? graph_scale_markup(layout) : '') +
            '</td>';
    html += '<td class="graph_plot" style="' + room + '">' + graph_bars_markup(layout) + '</td>';
    html += '<td class="graph_legend_cell" rowspan="2">' + graph_legend_markup(layout) + '</td></tr>';
    html += '<tr><td></td><td>' + graph_axis_markup(layout) + '</td></tr>';
    html += '<tr><td colspan="4" class="graph_xlabel">' + graph_escape(layout.xLabel) + '</td></tr></table>';
    return html;
}

// ---------------------------------------------------------------------------------------------
// The page

function graph_data(i) {
    var second = graph_numbers(korvel_get('gSecondField' + i));
    var rows = [graph_numbers(korvel_get('gFirstField' + i))];
    if (second.length > 0)
        rows.push(second);
    return {
        rows: rows,
        dates: graph_texts(korvel_get('gDates' + i)),
        legends: graph_texts(korvel_get('gLegends' + i)),
        xLabel: korvel_get('gXLabel' + i),
        yLabel: korvel_get('gYLabel' + i),
    };
}

function graph_set_html(id, html) {
    var el = document.getElementById(id);
    if (el)
        el.innerHTML = html;
}

function graph_magnifier(image, tip) {
    return '<img class="graph_magnifier" src="' + GRAPH_IMAGES + image + '" title="' + tip + '" alt="' + tip + '">';
}

// Draws the view gGraphMode selects, from the hidden fields as they are now.
function BuildGraph() {
    var graphs = typeof gGraphs === 'undefined' ? [] : gGraphs;
    var large = gGraphMode > 0 && gGraphMode <= graphs.length;
    var grid = document.getElementById('graphGrid');
    if (grid)
        grid.className = large ? 'graph_grid graph_grid_hidden' : 'graph_grid';
    if (!large) {
        graph_set_html('graphDIV', '');
        for (var i = 0; i < graphs.length; i++) {
            var data = graph_data(i);
            var small = graph_layout({ width: GRAPH_SMALL_WIDTH, height: GRAPH_SMALL_HEIGHT, rows: data.rows });
            graph_set_html(graphs[i].div, graph_markup(small) + '<div class="graph_caption">' +
                                              graph_escape(graphs[i].caption) + ' ' +
                                              graph_magnifier('MAGPLUS.GIF', GRAPH_TIP_OPEN) + '</div>');
        }
        return;
    }
    for (var j = 0; j < graphs.length; j++)
        graph_set_html(graphs[j].div, '');
    var shown = graph_data(gGraphMode - 1);
    var scale = AdjustScale(CalculateScale(shown.rows[0], shown.rows[1]));
    var layout = graph_layout({
        width: GRAPH_LARGE_WIDTH, height: GRAPH_LARGE_HEIGHT, rows: shown.rows, dates: shown.dates,
        legends: shown.legends, xLabel: shown.xLabel, yLabel: shown.yLabel, scale: scale,
    });
    graph_set_html('graphDIV', graph_markup(layout) + '<div class="graph_caption">' +
                                   graph_magnifier('MAGMINUS.GIF', GRAPH_TIP_CLOSE) + '</div>');
    if (layout.alert)
        show_message(GRAPH_SCALE_ALERT);
}

// From the overview a click opens graph k - 1 large; from the large view any click goes back. What the
// mouse was over is gone or hidden then, and the engine tells it no leave: the tip line is emptied here
// (the next move over the new view writes it again).
function ChangeGraphMode(k) {
    gGraphMode = gGraphMode !== 0 ? 0 : k;
    ManageGraphTip(true);
    BuildGraph();
}

// The help line over the graphs says what a click would do; it is emptied when the mouse leaves.
function ManageGraphTip(out) {
    var tip = korvel_find('gTip');
    if (!tip)
        return;
    tip.innerText = out ? '' : gGraphMode === 0 ? GRAPH_TIP_OPEN : GRAPH_TIP_CLOSE;
}

// Writes, where the page calls it inside its form, everything of a graph page below its heading: the
// user choice, the select the program blurs, the help line, the large graph's place, the hidden fields
// of every graph of gGraphs and the table of their small pictures, `columns` to a row.
function write_graph_page(columns) {
    var html = '<input type="hidden" name="day" value="">' +
               '<div class="graph_head"><h2>Graphical Comparison</h2>' +
               '<label for="UserDiv">User name</label><select name="AllUserCtrl" id="UserDiv"></select>' +
               '<select name="ForBuildingGraph" class="graph_trigger" size="0" onblur="BuildGraph()" tabindex="-1">' +
               '</select><span id="gTip" class="hint"></span></div>' +
               '<div id="graphDIV" onclick="ChangeGraphMode(0)" onmouseenter="ManageGraphTip(false)"' +
               ' onmouseleave="ManageGraphTip(true)"></div>';
    var fields = ['gFirstField', 'gSecondField', 'gDates', 'gScale', 'gTitle', 'gXLabel', 'gYLabel', 'gLegends'];
    for (var i = 0; i < gGraphs.length; i++)
        for (var f = 0; f < fields.length; f++)
            html += '<input type="hidden" name="' + fields[f] + i + '" value="">';
    html += '<table class="graph_grid" id="graphGrid">';
    for (i = 0; i < gGraphs.length; i++) {
        if (i % columns === 0)
            html += (i ? '</tr>' : '') + '<tr>';
        html += '<td><div class="graph_cell" id="' + gGraphs[i].div + '" onclick="ChangeGraphMode(' + (i + 1) + ')"' +
                ' onmouseenter="ManageGraphTip(false)" onmouseleave="ManageGraphTip(true)"></div></td>';
    }
    document.write(html + '</tr></table>');
}
