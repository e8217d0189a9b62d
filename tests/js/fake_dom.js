// A small stand-in for the page document, enough for the shared scripts' pure parts: elements found
// by name or id (case ignored, first in order), values, selects with options, focus and clicks.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');

const JS = path.join(__dirname, '..', '..', 'resources', 'JS');

class FakeElement {
    constructor(tag, attrs = {}) {
        this.tagName = tag.toUpperCase();
        this.attrs = { ...attrs };
        if (tag !== 'select')
            this.value = attrs.value !== undefined ? String(attrs.value) : '';
        this.style = {};
        this.focused = 0;
        this.clicks = [];
        this.innerText = '';
        this.type = attrs.type || '';
        this.onclick = null;
    }
    get id() { return this.attrs.id || ''; }
    get name() { return this.attrs.name || ''; }
    getAttribute(n) { return n in this.attrs ? this.attrs[n] : null; }
    setAttribute(n, v) { this.attrs[n] = String(v); }
    focus() { this.focused++; }
    click() {
        this.clicks.push(this.value);
        if (this.onclick)
            this.onclick();
    }
}

class FakeSelect extends FakeElement {
    constructor(attrs, options = []) {
        super('select', attrs);
        this.options = options.map(([text, value]) => ({ text, value: String(value) }));
        this.selectedIndex = this.options.length ? 0 : -1;
    }
    get value() { return this.selectedIndex >= 0 ? this.options[this.selectedIndex].value : ''; }
    set value(v) { this.selectedIndex = this.options.findIndex(o => o.value === String(v)); }
    add(option) {
        this.options.push(option);
        if (this.selectedIndex < 0)
            this.selectedIndex = 0;
    }
    texts() { return this.options.map(o => o.text); }
    values() { return this.options.map(o => o.value); }
}

// Loads the named scripts into a fresh context over a fake document holding `elements`.
function load(scripts, elements = [], extra = {}) {
    const written = [];
    const document = {
        readyState: 'complete',
        forms: [],
        written,
        querySelector(selector) {
            const m = /\[name="((?:[^"\\]|\\.)*)" i\]/.exec(selector);
            if (!m)
                return null;
            const wanted = m[1].replace(/\\(.)/g, '$1').toLowerCase();
            return elements.find(e => e.name.toLowerCase() === wanted || e.id.toLowerCase() === wanted) || null;
        },
        getElementById(id) { return elements.find(e => e.id === id) || null; },
        getElementsByName(name) { return elements.filter(e => e.name === name); },
        querySelectorAll() { return []; },
        createElement(tag) { return tag === 'option' ? { text: '', value: '' } : new FakeElement(tag); },
        write(html) { written.push(html); },
        addEventListener() {},
    };
    const context = vm.createContext({ document, Date, Math, parseInt, parseFloat, isNaN, String, ...extra });
    context.window = context;
    for (const script of scripts)
        vm.runInContext(fs.readFileSync(path.join(JS, script), 'utf8'), context, { filename: script });
    return context;
}

// Options written by document.write, as [text, value] pairs.
function writtenOptions(context) {
    const html = context.document.written.join('');
    return [...html.matchAll(/<option value="([^"]*)">([^<]*)<\/option>/g)].map(m => [m[2], m[1]]);
}

module.exports = { FakeElement, FakeSelect, load, writtenOptions };
