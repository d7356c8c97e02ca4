// The page side of the form filler. Scrivolt evaluates this function in its
// own script world: the page shares the elements with it but none of its
// objects or prototypes, so page scripts can neither watch nor bend what it
// reads and writes. Requests arrive as JSON data in the one argument and the
// answer leaves as a JSON text.
(function (request) {
    'use strict';

    // Element references live here between the read and the write. A page
    // that navigates in between gets a fresh global object, so the write
    // finds nothing and does nothing.
    const state = globalThis.scrivoltPageFiller || (globalThis.scrivoltPageFiller = {
        token: null,
        elements: null,
    });

    function upperTag(element) {
        return String(element.tagName).toUpperCase();
    }

    function isPasswordBox(element, tag) {
        return (tag === 'INPUT' && element.type === 'password') || tag === 'PASSWORD';
    }

    // The page itself, then each frame whose document has the page's own
    // origin. A cross-origin frame answers with no document; one that made
    // itself reachable by relaxing document.domain still has an origin of
    // its own, and is never entered either: the profile is not for content
    // that another site embeds.
    function readElements(tags) {
        const origin = window.origin;
        const wanted = new Map(tags.map((tag, index) => [tag, index]));
        const elements = [];
        const tagIndexes = [];
        const names = [];
        const passwordBoxes = [];
        const documents = [document];
        for (let d = 0; d < documents.length; ++d) {
            const all = documents[d].getElementsByTagName('*');
            const count = all.length;
            const frames = [];
            for (let k = 0; k < count; ++k) {
                const element = all[k];
                const tag = upperTag(element);
                if (tag === 'IFRAME' || tag === 'FRAME') {
                    frames.push(element);
                    continue;
                }
                const tagIndex = wanted.get(tag);
                if (tagIndex === undefined)
                    continue;
                if (isPasswordBox(element, tag))
                    passwordBoxes.push(elements.length);
                elements.push(element);
                tagIndexes.push(tagIndex);
                const name = element.getAttribute('name');
                names.push(name === null ? '' : name);
            }
            for (const frame of frames) {
                let inner = null;
                try {
                    inner = frame.contentDocument;
                } catch (e) {
                    inner = null;
                }
                if (inner && inner.defaultView && inner.defaultView.origin === origin)
                    documents.push(inner);
            }
        }
        state.token = String(request.token);
        state.elements = elements;
        // Flat lists keep the answer small and quick to read on the other side.
        return { token: state.token, tags: tagIndexes, names: names, passwordBoxes: passwordBoxes };
    }

    function setValue(element, text) {
        // Elements without a value of their own (a PASSWORD element is not
        // a standard one) keep it as an attribute, where the page finds it.
        if ('value' in element)
            element.value = text;
        else
            element.setAttribute('value', text);
    }

    function assignValues() {
        if (state.elements === null || state.token !== String(request.token))
            return { outcome: 'changed', written: 0 };
        const elements = state.elements;
        state.elements = null;
        state.token = null;

        const secret = new Set(request.passwordBoxesOnly);
        const written = [];
        let outcome = 'completed';
        const items = request.items;
        for (let i = 0; i + 1 < items.length; i += 2) {
            const element = elements[items[i]];
            const key = items[i + 1];
            if (element === undefined) {
                outcome = 'refused';
                break;
            }
            if (secret.has(key) && !isPasswordBox(element, upperTag(element)))
                continue;
            const text = request.values[key];
            if (typeof text !== 'string') {
                outcome = 'refused';
                break;
            }
            try {
                setValue(element, text);
            } catch (e) {
                outcome = 'refused';
                break;
            }
            written.push(element);
        }

        // Pages built on script frameworks keep their own copy of a form's
        // state and learn of a change only through these events. They are
        // sent after all values stand, so a handler cannot disturb the writing.
        for (const element of written) {
            element.dispatchEvent(new Event('input', { bubbles: true }));
            element.dispatchEvent(new Event('change', { bubbles: true }));
        }
        return { outcome: outcome, written: written.length };
    }

    if (request.op === 'read')
        return JSON.stringify(readElements(request.tags));
    if (request.op === 'assign')
        return JSON.stringify(assignValues());
    return JSON.stringify(null);
})
