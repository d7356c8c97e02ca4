// What names a box so that it is known again when its site serves the page
// anew: the path of its form's address, and its name, or its id, or, for a
// box with neither, its label and its place among the boxes of its form
// that have neither and the same label.
// Never its place alone: a page that gains a box above would move every
// lesson onto the wrong one. Shared by the filler, which finds the boxes the
// author corrected before, and the watch on the forms sent, which reports
// the ones corrected now; both run in the program's own script world.
(function (world) {
    'use strict';
    const { getAttribute, formAction, formElements, owners } = world;
    const querySelectorAll = world.documentQueryAll;

    const folded = (text) => String(text).replace(/\s+/g, ' ').trim().slice(0, 80);

    function formOf(element, tag) {
        const own = owners.get(tag);
        try {
            return own ? own.form.call(element) : null;
        } catch (e) {
            return null;
        }
    }

    function pathOf(address) {
        try {
            return new URL(address).pathname;
        } catch (e) {
            return '';
        }
    }

    function formPath(element, tag) {
        const form = formOf(element, tag);
        return pathOf(form ? formAction.call(form) : element.ownerDocument.URL);
    }

    // What the page says the box is: its label, else what it says inside.
    function labelOf(element, tag) {
        const own = owners.get(tag);
        try {
            const labels = own ? own.labels.call(element) : null;
            if (labels && labels.length > 0) {
                const text = folded(labels[0].textContent);
                if (text !== '')
                    return text;
            }
        } catch (e) {
            // A box without labels of its own.
        }
        for (const attribute of ['aria-label', 'placeholder', 'title']) {
            const text = getAttribute.call(element, attribute);
            if (text !== null && folded(text) !== '')
                return folded(text);
        }
        return '';
    }

    function isUnnamed(element) {
        return !getAttribute.call(element, 'name') && !getAttribute.call(element, 'id');
    }

    // The places of the boxes without name or id of a form (or of the
    // boxes outside any form of a document), each counted among those of
    // the same label; worked out once per form and tag, and kept in `places`
    // for the next box asked about.
    function placeOf(element, tag, places) {
        const form = formOf(element, tag);
        const scope = form || element.ownerDocument;
        let ofScope = places.get(scope);
        if (ofScope === undefined) {
            ofScope = new Map();
            places.set(scope, ofScope);
        }
        let ofTag = ofScope.get(tag);
        if (ofTag === undefined) {
            ofTag = new Map();
            const counts = new Map();
            const boxes = form ? formElements.call(form)
                : querySelectorAll.call(scope, tag.toLowerCase());
            for (let i = 0; i < boxes.length; ++i) {
                const box = boxes[i];
                if (String(box.tagName).toUpperCase() !== tag || !isUnnamed(box) ||
                    (form === null && formOf(box, tag) !== null))
                    continue;
                const label = labelOf(box, tag);
                const place = counts.get(label) || 0;
                counts.set(label, place + 1);
                ofTag.set(box, place);
            }
            ofScope.set(tag, ofTag);
        }
        const place = ofTag.get(element);
        return place === undefined ? 0 : place;
    }

    // The box's own part of its key; cheap where the box has a name or id.
    // `places` keeps what one look at the page worked out (a new Map for
    // each); `wantedLabels`, where given, holds the only labels worth the
    // look at a box's form.
    function controlOf(element, tag, places, wantedLabels) {
        const name = getAttribute.call(element, 'name');
        if (name)
            return 'name=' + name;
        const id = getAttribute.call(element, 'id');
        if (id)
            return 'id=' + id;
        const label = labelOf(element, tag);
        if (wantedLabels !== undefined && !wantedLabels.has(label))
            return null;
        return 'label=' + label + ' #' + placeOf(element, tag, places);
    }

    // The label in a key made by controlOf(), or null for a key by name or id.
    function labelInKey(control) {
        const key = String(control);
        if (!key.startsWith('label='))
            return null;
        const mark = key.lastIndexOf(' #');
        return mark < 0 ? null : key.slice(6, mark);
    }

    return {
        control: controlOf,
        form: formPath,
        label: (element, tag) => labelOf(element, tag) || getAttribute.call(element, 'name') ||
            getAttribute.call(element, 'id') || '',
        unnamed: isUnnamed,
        labelInKey: labelInKey,
    };
})
