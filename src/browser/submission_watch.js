// Notes where each form of the top page, or of a frame of the top page's
// origin, is sent. It runs in the program's own script world from the moment
// a document is created, and keeps the addresses on the top page's window of
// that world, where the program asks for them and page scripts cannot reach.
// Frames of another origin note nothing: reaching the top page fails there.
//
// For a page the fill wrote into, it also notes the boxes of the form that
// the author changed by hand, with what they send and what the fill had left
// there, so that the site memory learns from the author's corrections. A box
// the author never touched is not reported, nor one the page's script
// changed after the author, nor anything of a search form.
// The program hands in what its page scripts share (page_world.js) and the
// keys that name a box (box_key.js).
(function (world, boxKeys) {
    'use strict';
    const sentKey = world.marks.formsSent;
    const controlsKey = world.marks.controlsSent;
    // Marks the typing watch and the filler set on what they met.
    const typedMark = world.marks.typed;
    const givenMark = world.marks.given;
    const fillMark = world.marks.fillLeft;
    const filledDocumentMark = world.marks.documentFilled;
    const keptAddresses = 20;
    const keptForms = 5;
    const textTypes = new Set(['text', 'email', 'url', 'tel', 'password', 'number']);
    const { matches, formElements, optionsOf, optionText, optionValue } = world;
    const inputValue = world.inputValue.get;
    const areaValue = world.areaValue.get;
    const selectedIndex = world.selectedIndex.get;
    let topPage;
    try {
        topPage = window.top;
        if (topPage !== window && topPage.location.origin !== location.origin)
            return;
    } catch (error) {
        return;
    }
    // A page's form may hold a control named "action" that hides the
    // form's own property; the prototype's getter sees past it.
    const formAction = world.formAction;
    function onSubmit(event) {
        const form = event.target;
        if (!(form instanceof HTMLFormElement))
            return;
        let address = formAction.call(form);
        const submitter = event.submitter;
        if (submitter && world.hasAttribute.call(submitter, 'formaction'))
            address = String(submitter.formAction);
        let sent;
        try {
            sent = topPage[sentKey];
            if (!Array.isArray(sent)) {
                sent = [];
                Object.defineProperty(topPage, sentKey, { value: sent, configurable: true });
            }
        } catch (error) {
            return;
        }
        sent.push(String(address));
        if (sent.length > keptAddresses)
            sent.splice(0, sent.length - keptAddresses);
        noteControls(event, String(address));
    }
    addEventListener('submit', onSubmit, true);

    function kindOf(element, tag) {
        if (tag === 'TEXTAREA')
            return 'area';
        if (tag === 'SELECT')
            return element.multiple ? null : 'list';
        if (tag === 'INPUT' && textTypes.has(element.type))
            return element.type === 'password' ? 'password' : 'line';
        return null;
    }

    // The boxes of the form that the author changed, as they are sent. A box
    // counts only while it holds what the author's own typing or choice gave
    // it: one the page's script wrote over since (a password hashed as the
    // button is pressed) holds the page's value, not the author's.
    function changedControls(form) {
        const controls = [];
        if (form.ownerDocument[filledDocumentMark] !== true)
            return controls;
        if (matches.call(form, '[role=search], [role=search] *'))
            return controls;
        const elements = formElements.call(form);
        const places = new Map();
        for (let i = 0; i < elements.length; ++i) {
            const element = elements[i];
            if (element[typedMark] !== true)
                continue;
            const tag = String(element.tagName).toUpperCase();
            const kind = kindOf(element, tag);
            if (kind === null || matches.call(element, ':disabled'))
                continue;
            const left = element[fillMark];
            let value = '';
            let shown = '';
            if (kind === 'list') {
                const index = selectedIndex.call(element);
                if (element[givenMark] !== index || (left && left.filled !== 0 && left.index === index))
                    continue;
                const option = index >= 0 ? optionsOf.call(element)[index] : null;
                value = option ? optionValue.call(option) : '';
                shown = option ? optionText.call(option) : '';
            } else {
                value = tag === 'TEXTAREA' ? areaValue.call(element) : inputValue.call(element);
                if (element[givenMark] !== value || (left && left.filled !== 0 && left.text === value))
                    continue;
            }
            controls.push({
                form: boxKeys.form(element, tag), control: boxKeys.control(element, tag, places),
                label: boxKeys.label(element, tag), kind: kind, value: value, shown: shown,
                filled: left ? left.filled : 0, asked: left ? left.asked : 0,
            });
        }
        return controls;
    }

    function noteControls(event, address) {
        let controls;
        try {
            controls = changedControls(event.target);
        } catch (error) {
            return;
        }
        if (controls.length === 0)
            return;
        let sent;
        try {
            sent = topPage[controlsKey];
            if (!Array.isArray(sent)) {
                sent = [];
                Object.defineProperty(topPage, controlsKey, { value: sent, configurable: true });
            }
        } catch (error) {
            return;
        }
        sent.push({ address: address, controls: controls });
        if (sent.length > keptForms)
            sent.splice(0, sent.length - keptForms);
    }
})
