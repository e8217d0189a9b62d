// Progress Across Cycles: the cycles of one user side by side, each a line over the days 1 to 84, and a table
// of each cycle's first and last values under the graph. The program only fills the hidden fields and blurs
// `ForBuildingGraph`; everything drawn comes from here. It loads after graph.js and reads lists as it does.
//
// Fields: pNames and pProblems one line per cycle (the oldest first, the cycle in use last); pDays and pValues
// one list per cycle, joined by ";", each list joined by ","; pLabel the measure with its unit; pBetter 1 when
// a rise is progress, -1 when a fall is.
//
// As on the bar graphs, the drawing is worked out first as a plain layout (progress_layout, progress_table)
// and then written as markup, so the rules can be checked without a browser.

var PROGRESS_WIDTH = 760;
var PROGRESS_HEIGHT = 290;
var PROGRESS_DAYS = 84;
var PROGRESS_LEFT = 52; // room for the value labels
var PROGRESS_BOTTOM = 34; // room for the day labels and the axis caption
var PROGRESS_TOP = 8;
// The older cycles' colours, oldest first; the cycle in use is always drawn in the graphs' first colour (red).
var PROGRESS_COLOURS = ['#336699', '#2e8b57', '#b8860b', '#7b4fb0', '#008b8b', '#a0522d', '#556b2f',
                        '#c71585', '#4682b4', '#708090', '#8b8b00'];
var PROGRESS_CURRENT_COLOUR = '#d00000';

// The cycles as the fields give them: name, problem, days and values.
function progress_series(names, problems, days, values) {
    var nameList = String(names || '').split('\n');
    var problemList = String(problems || '').split('\n');
    var dayLists = String(days || '').split(';');
    var valueLists = String(values || '').split(';');
    var series = [];
    if (String(names || '') === '')
        return series;
    for (var i = 0; i < nameList.length; i++)
        series.push({
            name: nameList[i],
            problem: problemList[i] || '',
            days: graph_numbers(dayLists[i] || ''),
            values: graph_numbers(valueLists[i] || ''),
        });
    return series;
}

// A step of 1, 2, 2.5 or 5 times a power of ten that cuts the range into at most `parts` parts.
function progress_step(range, parts) {
    var raw = range / parts;
    var power = Math.pow(10, Math.floor(Math.log(raw) / Math.LN10));
    var factors = [1, 2, 2.5, 5, 10];
    for (var i = 0; i < factors.length; i++)
        if (factors[i] * power >= raw - 1e-12)
            return factors[i] * power;
    return 10 * power;
}

// Where everything goes: the value scale fitted round the values (a cycle's change is what matters, so the
// scale does not start at 0), a tick every seven days, and one line per cycle with values.
function progress_layout(series, width, height) {
    var min = Infinity, max = -Infinity;
    for (var i = 0; i < series.length; i++)
        for (var k = 0; k < series[i].values.length; k++) {
            min = Math.min(min, series[i].values[k]);
            max = Math.max(max, series[i].values[k]);
        }
    if (min === Infinity) {
        min = 0;
        max = 1;
    } else if (min === max) {
        min -= 1;
        max += 1;
    }
    var step = progress_step(max - min, 5);
    var low = Math.floor(min / step + 1e-9) * step;
    var high = Math.ceil(max / step - 1e-9) * step;
    var plotWidth = width - PROGRESS_LEFT - 10;
    var plotHeight = height - PROGRESS_TOP - PROGRESS_BOTTOM;
    function x(day) { return PROGRESS_LEFT + (day - 1) * plotWidth / (PROGRESS_DAYS - 1); }
    function y(value) { return PROGRESS_TOP + (high - value) * plotHeight / (high - low); }
    var layout = { width: width, height: height, low: low, high: high, step: step, valueTicks: [], dayTicks: [],
                   lines: [], left: PROGRESS_LEFT, top: PROGRESS_TOP, plotWidth: plotWidth, plotHeight: plotHeight };
    for (var v = low; v <= high + step / 1000; v += step)
        layout.valueTicks.push({ text: graph_number_text(v), y: y(v) });
    for (var d = 1; d <= PROGRESS_DAYS; d += 7)
        layout.dayTicks.push({ text: String(d), x: x(d) });
    layout.dayTicks.push({ text: String(PROGRESS_DAYS), x: x(PROGRESS_DAYS) });
    for (i = 0; i < series.length; i++) {
        var current = i === series.length - 1;
        var line = { name: series[i].name, colour: progress_colour(i, series.length), current: current, points: [] };
        for (k = 0; k < series[i].days.length; k++)
            line.points.push({ x: x(series[i].days[k]), y: y(series[i].values[k]), day: series[i].days[k],
                               value: series[i].values[k] });
        layout.lines.push(line);
    }
    return layout;
}

function progress_colour(index, count) {
    return index === count - 1 ? PROGRESS_CURRENT_COLOUR : PROGRESS_COLOURS[index % PROGRESS_COLOURS.length];
}

// A value as the table writes it: two decimals.
function progress_figure(value) {
    return (Math.round(value * 100) / 100).toFixed(2);
}

// One row per cycle: its first and last day with values, those values and the change; the best cycle is the
// one whose change went furthest the good way (`better`), marked only when two cycles or more can be compared.
function progress_table(series, better) {
    var rows = [], best = -1, bestGain = -Infinity, compared = 0;
    for (var i = 0; i < series.length; i++) {
        var s = series[i];
        var n = s.values.length;
        var row = { name: s.name, problem: s.problem, colour: progress_colour(i, series.length), empty: n === 0 };
        if (n > 0) {
            row.firstDay = s.days[0];
            row.lastDay = s.days[n - 1];
            row.first = s.values[0];
            row.last = s.values[n - 1];
            row.change = s.values[n - 1] - s.values[0];
            compared++;
            var gain = row.change * (better < 0 ? -1 : 1);
            if (gain > bestGain + 1e-9) {
                bestGain = gain;
                best = i;
            }
        }
        rows.push(row);
    }
    for (i = 0; i < rows.length; i++)
        rows[i].best = compared >= 2 && i === best;
    return rows;
}

function progress_graph_markup(layout, label) {
    var w = layout.width, h = layout.height, left = layout.left, top = layout.top;
    var bottom = top + layout.plotHeight, right = left + layout.plotWidth;
    var svg = '<svg class="progress_svg" xmlns="http://www.w3.org/2000/svg" width="' + w + '" height="' + h +
              '" viewBox="0 0 ' + w + ' ' + h + '">';
    for (var i = 0; i < layout.valueTicks.length; i++) {
        var t = layout.valueTicks[i];
        svg += '<line class="progress_gridline" x1="' + left + '" x2="' + right + '" y1="' + t.y + '" y2="' + t.y +
               '"/><text class="progress_label" x="' + (left - 6) + '" y="' + (t.y + 4) + '" text-anchor="end">' +
               graph_escape(t.text) + '</text>';
    }
    for (i = 0; i < layout.dayTicks.length; i++) {
        var d = layout.dayTicks[i];
        svg += '<line class="progress_axis" x1="' + d.x + '" x2="' + d.x + '" y1="' + bottom + '" y2="' + (bottom + 5) +
               '"/><text class="progress_label" x="' + d.x + '" y="' + (bottom + 16) + '" text-anchor="middle">' +
               d.text + '</text>';
    }
    svg += '<line class="progress_axis" x1="' + left + '" x2="' + right + '" y1="' + bottom + '" y2="' + bottom + '"/>';
    svg += '<line class="progress_axis" x1="' + left + '" x2="' + left + '" y1="' + top + '" y2="' + bottom + '"/>';
    svg += '<text class="progress_caption" x="' + (left + layout.plotWidth / 2) + '" y="' + (h - 2) +
           '" text-anchor="middle">Day of the cycle</text>';
    for (i = 0; i < layout.lines.length; i++) {
        var line = layout.lines[i];
        if (line.points.length === 0)
            continue;
        var points = [];
        var dots = '';
        for (var k = 0; k < line.points.length; k++) {
            var p = line.points[k];
            points.push(p.x.toFixed(1) + ',' + p.y.toFixed(1));
            dots += '<circle cx="' + p.x.toFixed(1) + '" cy="' + p.y.toFixed(1) + '" r="' + (line.current ? 3 : 2.2) +
                    '" fill="' + line.colour + '"><title>' + graph_escape(line.name + ': day ' + p.day + ', ' +
                    graph_number_text(p.value)) + '</title></circle>';
        }
        svg += '<g class="progress_line" data-cycle="' + i + '"><polyline fill="none" stroke="' + line.colour +
               '" stroke-width="' + (line.current ? 2.5 : 1.5) + '" points="' + points.join(' ') + '"/>' + dots + '</g>';
    }
    svg += '</svg>';
    return '<div class="progress_ylabel">' + graph_escape(label) + '</div>' + svg;
}

function progress_table_markup(rows) {
    var html = '<thead><tr><th>Cycle</th><th class="number">First day</th><th class="number">Last day</th>' +
               '<th class="number">First value</th><th class="number">Last value</th><th class="number">Change</th>' +
               '<th></th></tr></thead><tbody>';
    for (var i = 0; i < rows.length; i++) {
        var r = rows[i];
        var name = '<td class="progress_cycle"><span class="progress_swatch" style="background:' + r.colour +
                   '"></span>' + graph_escape(r.name) + '</td>';
        if (r.problem) {
            html += '<tr class="progress_problem" data-cycle="' + i + '">' + name + '<td colspan="6">' +
                    graph_escape(r.problem) + '</td></tr>';
            continue;
        }
        if (r.empty) {
            html += '<tr data-cycle="' + i + '">' + name + '<td colspan="6" class="hint">No values in this cycle</td></tr>';
            continue;
        }
        var change = progress_figure(r.change);
        html += '<tr data-cycle="' + i + '"' + (r.best ? ' class="progress_best"' : '') + '>' + name +
                '<td class="number">' + r.firstDay + '</td><td class="number">' + r.lastDay + '</td>' +
                '<td class="number">' + progress_figure(r.first) + '</td><td class="number">' + progress_figure(r.last) +
                '</td><td class="number">' + (r.change > 0 && change !== '0.00' ? '+' : '') + change + '</td><td>' +
                (r.best ? '&#9733; Best cycle' : '') + '</td></tr>';
    }
    return html + '</tbody>';
}

// Draws the graph and the table from the hidden fields as they are now.
function BuildProgress() {
    var series = progress_series(korvel_get('pNames'), korvel_get('pProblems'), korvel_get('pDays'),
                                 korvel_get('pValues'));
    var layout = progress_layout(series, PROGRESS_WIDTH, PROGRESS_HEIGHT);
    graph_set_html('progressGraph', progress_graph_markup(layout, korvel_get('pLabel')));
    var table = document.getElementById('progressTable');
    if (table)
        table.innerHTML = progress_table_markup(progress_table(series, Number(korvel_get('pBetter'))));
}
