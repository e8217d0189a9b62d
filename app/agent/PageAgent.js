// The host's agent inside every page. It runs in a script world of its own, so page scripts and the
// agent cannot see each other's globals; DOM events still cross, which is all the agent needs.
// C++ talks to it through window.__korvel.run(batch) and hookup(); it reports events over the channel.
(function () {
    'use strict';

    const TEXT_INPUTS = ['text', 'hidden', 'password', 'search', 'number', 'email', 'tel', 'url', 'date', 'time'];
    const PUSH_BUTTONS = ['button', 'submit', 'reset'];

    // Names this document among all the documents the page has shown, so the host can tell the new page
    // from the one it leaves while both can still answer.
    const DOCUMENT = Math.random().toString(36).slice(2) + performance.timeOrigin.toString(36);

    const state = {
        generation: 0,
        bridge: null,
        unsent: [],
        capturing: null, // while the host leaves a page, the before_unload click is handed back, not sent
        loadDone: false, // the page's own onload handlers have run
        attached: new WeakSet(),
        inputOpen: false, // the host has filled the page: real input may reach it
    };

    // Until the page's controller has filled the page, what the user types or clicks would act on a
    // half-filled page or be overwritten by the fill, so real input is held off; clicks and changes that
    // scripts make (not trusted) pass as always.
    const HELD_INPUT = ['keydown', 'keypress', 'keyup', 'beforeinput', 'input', 'paste', 'cut', 'drop',
                        'mousedown', 'mouseup', 'click', 'dblclick', 'auxclick', 'contextmenu'];
    for (const type of HELD_INPUT) {
        window.addEventListener(type, ev => {
            if (!state.inputOpen && ev.isTrusted) {
                ev.preventDefault();
                ev.stopImmediatePropagation();
            }
        }, true);
    }

    function find(name) {
        if (name === null || name === undefined)
            return null;
        const text = String(name);
        if (text === '')
            return null;
        const quoted = '"' + text.replace(/\\/g, '\\\\').replace(/"/g, '\\"') + '"';
        try {
            return document.querySelector('[name=' + quoted + ' i], [id=' + quoted + ' i]');
        } catch (e) {
            return null;
        }
    }

    function tagOf(el) { return el.tagName.toLowerCase(); }
    function typeOf(el) { return tagOf(el) === 'input' ? (el.type || 'text').toLowerCase() : ''; }
    function isSelect(el) { return el && tagOf(el) === 'select'; }
    function isValueHolder(el) {
        if (!el)
            return false;
        const tag = tagOf(el);
        return tag === 'textarea' || tag === 'select' || (tag === 'input' && TEXT_INPUTS.includes(typeOf(el)));
    }
    function isPushButton(el) { return el && tagOf(el) === 'input' && PUSH_BUTTONS.includes(typeOf(el)); }
    function isDisableable(el) {
        return el && (isSelect(el) || isPushButton(el) || (tagOf(el) === 'input' && typeOf(el) === 'image'));
    }

    function valueOf(el) {
        if (isSelect(el))
            return el.selectedIndex < 0 ? '' : el.options[el.selectedIndex].value;
        return String(el.value);
    }

    function describe(el) {
        return {
            tag: tagOf(el),
            type: typeOf(el),
            name: el.getAttribute('name') || '',
            id: el.id || '',
            value: 'value' in el ? valueOf(el) : '',
        };
    }

    function send(event) {
        event.generation = state.generation;
        if (state.bridge)
            state.bridge.pageEvent(JSON.stringify(event));
        else
            state.unsent.push(event);
    }

    function onClick(ev) {
        const event = { kind: 'click', source: describe(ev.currentTarget) };
        if (state.capturing)
            state.capturing.push(event);
        else
            send(event);
    }

    function onChange(ev) { send({ kind: 'change', source: describe(ev.currentTarget) }); }

    function makeOption(text, value) {
        const option = document.createElement('option');
        option.text = String(text);
        option.value = String(value);
        return option;
    }

    // One entry per PageDocument operation; each returns its read value, or null for "no value".
    const ops = {
        form(id) {
            const wanted = String(id).toLowerCase();
            for (const form of document.forms) {
                if ((form.id || '').toLowerCase() === wanted || (form.getAttribute('name') || '').toLowerCase() === wanted)
                    return true;
            }
            return false;
        },
        getValue(name) { const el = find(name); return isValueHolder(el) ? valueOf(el) : null; },
        setValue(name, text) {
            const el = find(name);
            if (!isValueHolder(el))
                return null;
            if (isSelect(el)) {
                const index = Array.prototype.findIndex.call(el.options, o => o.value === String(text));
                el.selectedIndex = index;
            } else {
                el.value = String(text);
            }
            return null;
        },
        getAttribute(name, attribute) {
            const el = find(name);
            if (!el)
                return null;
            const wanted = String(attribute).toLowerCase();
            if (wanted === 'value' && 'value' in el)
                return valueOf(el);
            if (el.hasAttribute(attribute))
                return el.getAttribute(attribute);
            if (attribute in el && el[attribute] !== null && typeof el[attribute] !== 'object' && typeof el[attribute] !== 'function')
                return String(el[attribute]);
            return null;
        },
        setAttribute(name, attribute, text) {
            const el = find(name);
            if (!el)
                return null;
            if (String(attribute).toLowerCase() === 'value' && 'value' in el)
                el.value = String(text);
            else
                el.setAttribute(attribute, String(text));
            return null;
        },
        setCaption(name, text) { const el = find(name); if (isPushButton(el)) el.value = String(text); return null; },
        getCaption(name) { const el = find(name); return isPushButton(el) ? String(el.value) : null; },
        setInnerHtml(name, html) { const el = find(name); if (el) el.innerHTML = String(html); return null; },
        setInnerText(name, text) { const el = find(name); if (el) el.textContent = String(text); return null; },
        setVisibility(name, text) { const el = find(name); if (el) el.style.visibility = String(text); return null; },
        setDisabled(name, flag) { const el = find(name); if (isDisableable(el)) el.disabled = !!flag; return null; },
        click(name) { const el = find(name); if (el) el.click(); return null; },
        blur(name) {
            const el = find(name);
            if (el) {
                el.focus();
                el.blur();
            }
            return null;
        },
        optionCount(name) { const el = find(name); return isSelect(el) ? el.options.length : null; },
        selectedIndex(name) { const el = find(name); return isSelect(el) ? el.selectedIndex : null; },
        clearOptions(name) { const el = find(name); if (isSelect(el)) el.options.length = 0; return null; },
        appendOption(name, text, value) { const el = find(name); if (isSelect(el)) el.add(makeOption(text, value)); return null; },
        insertOption(name, text, value, index, attributes) {
            const el = find(name);
            if (!isSelect(el))
                return null;
            const option = makeOption(text, value);
            for (const [attribute, attributeValue] of Object.entries(attributes || {}))
                option.setAttribute(attribute, String(attributeValue));
            if (index >= 0 && index < el.options.length)
                el.add(option, index);
            else
                el.add(option);
            return null;
        },
        removeSelected(name) {
            const el = find(name);
            if (!isSelect(el) || el.selectedIndex < 0)
                return false;
            el.remove(el.selectedIndex);
            return true;
        },
        openInput() { state.inputOpen = true; return null; },
        setImage(name, source, width, height) {
            const el = find(name);
            if (el && tagOf(el) === 'img') {
                el.src = String(source);
                el.width = width;
                el.height = height;
            }
            return null;
        },
    };

    // Runs a batch of [operation, args...] in order and answers the last one's result.
    function run(batch) {
        let result = null;
        for (const [op, ...args] of batch) {
            const fn = ops[op];
            result = fn ? fn(...args) : null;
        }
        return result;
    }

    // Attaches the listeners by the host's rules: the first element of each clickable name gets a click
    // listener if it is an image input or if its name is listed from position `namedFrom` on; the selects
    // named for this page's form get a change listener. The document the host is leaving (`leaving`) is
    // left as it is: its events must stay those of the old page.
    function hookup(generation, config, leaving) {
        if (leaving === DOCUMENT)
            return { document: DOCUMENT, leaving: true };
        state.generation = generation;
        let formId = '';
        for (const id of config.formIds) {
            if (ops.form(id)) {
                formId = id;
                break;
            }
        }
        const forms = [];
        for (const form of document.forms) {
            if (form.id)
                forms.push(form.id.toLowerCase());
            if (form.getAttribute('name'))
                forms.push(form.getAttribute('name').toLowerCase());
        }
        if (formId === '')
            return { document: DOCUMENT, formId: '', forms: forms, loaded: state.loadDone };
        config.clickable.forEach((name, index) => {
            const el = find(name);
            if (!el || state.attached.has(el))
                return;
            if ((tagOf(el) === 'input' && typeOf(el) === 'image') || index >= config.namedFrom) {
                el.addEventListener('click', onClick);
                state.attached.add(el);
            }
        });
        for (const name of (config.selects[formId] || [])) {
            const el = find(name);
            if (isSelect(el) && !state.attached.has(el)) {
                el.addEventListener('change', onChange);
                state.attached.add(el);
            }
        }
        return { document: DOCUMENT, formId: formId, forms: forms, loaded: state.loadDone };
    }

    // The host is about to leave the page: click before_unload while the page lives and hand the
    // resulting events back in the answer, so they run before the next page is asked for.
    function leave(name) {
        const el = find(name);
        if (!el)
            return [];
        state.capturing = [];
        try {
            el.click();
        } finally {
            const events = state.capturing;
            state.capturing = null;
            return events;
        }
    }

    // Answers over the channel, after every event sent before it.
    function ping(token) {
        send({ kind: 'pong', token: token });
        return true;
    }

    Object.defineProperty(window, '__korvel', { value: { run, hookup, leave, ping }, enumerable: false });

    // This listener is the page's first, so its timer fires once every onload handler has run. The host is
    // told then, whether it has hooked up already or not: the engine's own report of the load's end is not
    // reliable (a stop of an earlier navigation can end the report of this one before this document even
    // exists, and its real end is then never reported), so the page says itself when it is ready.
    window.addEventListener('load', () => setTimeout(() => {
        state.loadDone = true;
        send({ kind: 'ready' });
    }, 0));

    // Pages are never submitted: an image button is a submit button, and the host would reload the page.
    document.addEventListener('submit', ev => ev.preventDefault(), true);

    function connect() {
        if (typeof qt === 'undefined' || !qt.webChannelTransport) {
            setTimeout(connect, 5);
            return;
        }
        const channel = new QWebChannel(qt.webChannelTransport, ready => {
            state.bridge = ready.objects.korvelBridge;
            for (const event of state.unsent.splice(0))
                state.bridge.pageEvent(JSON.stringify(event));
        });
        // The program's acknowledgement of an event of the page just left can arrive in this page; it
        // belongs to no call here and is dropped instead of failing in the channel's own handler.
        const handleResponse = channel.handleResponse;
        channel.handleResponse = message => {
            if (typeof channel.execCallbacks[message.id] === 'function')
                handleResponse(message);
        };
    }
    connect();
})();
