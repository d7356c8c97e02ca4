// The page side of the form filler. Scrivolt evaluates this factory once per
// document in its own script world: the page shares the elements with it but
// none of its objects or prototypes, so page scripts can neither watch nor
// bend what it reads and writes. The factory receives what the program's
// page scripts share (page_world.js), the profile's fields by their names
// (profile_field.h), the rich-text editor support, the field recognition
// and the keys that name a box for the site memory (box_key.js), and
// returns the function that answers each request; requests arrive as JSON
// data and the answer leaves as a JSON text.
(function (world, F, richText, newRecognizer, boxKeys) {
    'use strict';

    // The browser's own functions, taken while this world was fresh
    // (page_world.js).
    const { inputValue, areaValue, selectedIndex, optionsOf, optionText, optionValue, getAttribute, setAttribute,
        matches, getClientRects, documentQueryAll: querySelectorAll, fragmentQueryAll, elementQueryAll, shadowRootOf, localNameOf,
        dispatch, stringify, hasAttribute, owners, formAction, formElements: formControls,
        buttonFormActions: buttonActions } = world;

    // Types of INPUT a person types text into. The browser reports a type it
    // does not know as 'text'.
    const textTypes = new Set(['text', 'search', 'email', 'url', 'tel', 'password', 'number']);

    // Marks this world sets on the elements and documents it has met: every
    // element ever reported (none is filled twice), the boxes the user has
    // typed into, the documents whose typing is followed. A mark is a
    // property of this world's own view of the node, which the page never
    // sees; unlike a weak set, it also keeps that view from being dropped
    // and made anew, unmarked, while the node lives.
    const reportedMark = Symbol('reported');
    // The typing mark is shared with the script that follows the user's
    // typing from the moment each document is created (typing_watch.js).
    const typedMark = world.marks.typed;
    const givenMark = world.marks.given;
    const fillEditsKey = world.marks.fillEditing;
    const followedMark = Symbol('followed');
    // A box left because it was hidden from people, asked about again
    // once it shows: a state box that a country's choice brings up.
    const hiddenMark = Symbol('hidden');
    // The listener of that script on a window it watches.
    const typingWatchKey = world.marks.typingWatch;
    // What the fill asked of each box it reported and what it wrote there,
    // and the documents it wrote into: the watch on the forms sent reads
    // them (submission_watch.js) to tell the author's corrections apart.
    const fillMark = world.marks.fillLeft;
    const filledDocumentMark = world.marks.documentFilled;
    // What recognition decided of each box read, and why: the field (-1
    // for what the author taught on an earlier visit) and what said so.
    const decisionMark = world.marks.decision;
    // An editor reported in place of a box: one that stands over no box
    // of its form, which gets its content from the page's own script.
    const areaMark = Symbol('editor without a box');
    // The reading in which a form's editor without a box was reported.
    const articleAreaMark = Symbol('editor without a box reported');

    // The profile's article, by its key in the fields of a read.
    const articleField = F.article;

    // One page load: the elements read and not yet written, and what the
    // fill changed, for undoing it.
    const state = {
        token: null,
        // Which reading of the page this is: a box is reported once in each.
        reading: 1,
        pending: null,
        changes: [],
        // Written boxes that no editor covered yet, with their text: an
        // editor may still start over one of them while the watch runs.
        editorCandidates: [],
        watching: false,
        // Editors being filled, whose outcome the program has yet to hear.
        editorJobs: [],
        // The windows of the documents of the last read, and those
        // documents with their open shadow roots.
        views: [],
        roots: [],
        // The forms the fill wrote into, and the boxes whose editor it
        // found no way to type into.
        filledForms: new Set(),
        undrivableBoxes: [],
        // The editing areas of the forms written are still to be looked
        // over: at the next check, out of the fill's own way.
        areasDue: false,
    };

    function upperTag(element) {
        return String(element.tagName).toUpperCase();
    }

    function isPasswordBox(element, tag) {
        return (tag === 'INPUT' && element.type === 'password') || tag === 'PASSWORD';
    }

    // Whether a person could type into the element now.
    function isTextBox(element, tag) {
        // A box in a disabled field set is disabled too, though its own
        // attribute says nothing of it.
        if (tag === 'INPUT')
            return textTypes.has(element.type) && !element.readOnly &&
                !matches.call(element, ':disabled');
        if (tag === 'TEXTAREA')
            return !element.readOnly && !matches.call(element, ':disabled');
        return tag === 'PASSWORD';
    }

    function editorFor(element) {
        try {
            return richText.editorFor(element) || null;
        } catch (e) {
            return null;
        }
    }

    function editorOfArea(element) {
        try {
            return richText.editorOfArea(element) || null;
        } catch (e) {
            return null;
        }
    }

    function awaitsEditor(element) {
        try {
            return richText.awaitsEditor(element) === true;
        } catch (e) {
            return false;
        }
    }

    function mayBeEditorSource(element) {
        try {
            return richText.mayBeSource(element) === true;
        } catch (e) {
            return false;
        }
    }

    function formOf(element) {
        try {
            return richText.formOf(element);
        } catch (e) {
            return null;
        }
    }

    // The editing areas of the forms written that no fill reached, by
    // their editors' names: the author is told to paste the article there.
    // Those of editors still to start over a box written, or over a box
    // still to be written (`coming`), are not named.
    function areasLeft(coming = []) {
        try {
            const covered = [];
            for (const change of state.changes) {
                if (change.editor !== undefined)
                    covered.push(...richText.partsOf(change.editor));
            }
            for (const candidate of state.editorCandidates) {
                if (!candidate.counted || mayBeEditorSource(candidate.element))
                    covered.push(richText.placeOf(candidate.element));
            }
            for (const box of state.undrivableBoxes.concat(coming))
                covered.push(richText.placeOf(box));
            const roots = state.roots.filter((root) => root.isConnected);
            return richText.unfilledAreas(roots, state.filledForms, covered,
                (element) => element[typedMark] === true).map(String);
        } catch (e) {
            return [];
        }
    }

    // A box of an editor's own dialogs, popups or toolbars.
    function isEditorsOwn(element) {
        try {
            return richText.isEditorsOwn(element) === true;
        } catch (e) {
            return false;
        }
    }

    function showsEditorSource(element) {
        try {
            return richText.showsSource(element) === true;
        } catch (e) {
            return false;
        }
    }

    function undrivableEditor(element) {
        try {
            return String(richText.undrivable(element) || '');
        } catch (e) {
            return '';
        }
    }

    // A box is one to fill when a person types into it, or chooses from it,
    // or when it is the hidden source of an editor the page shows in its
    // place.
    function isFillable(element, tag) {
        if (tag === 'SELECT')
            return !element.multiple && !matches.call(element, ':disabled');
        if (isTextBox(element, tag))
            return true;
        return tag === 'INPUT' && element.type === 'hidden' && (editorFor(element) !== null || awaitsEditor(element));
    }

    function onUserInput(event) {
        if (!event.isTrusted)
            return;
        const path = event.composedPath();
        const target = path.length > 0 ? path[0] : event.target;
        // The editing of an editor by the fill itself (editor_elements.js).
        const view = target.ownerDocument ? target.ownerDocument.defaultView : null;
        if (view && view[fillEditsKey] === true)
            return;
        if (event.type === 'keydown') {
            // Moving between boxes or holding a modifier changes nothing.
            const key = String(event.key);
            if (key.length !== 1 && key !== 'Backspace' && key !== 'Delete' && key !== 'Enter')
                return;
        }
        target[typedMark] = true;
        // What the user's own typing gave the box (see typing_watch.js).
        if (event.type === 'input' && target instanceof Element)
            target[givenMark] = valueOf(target, upperTag(target));
    }

    // The listeners that follow the user's typing on a window: the typing
    // watch's where it runs, else this world's own.
    function typingListenersOf(view) {
        const own = Object.getOwnPropertyDescriptor(view, typingWatchKey);
        return own !== undefined && typeof own.value === 'function' ? own.value : onUserInput;
    }

    // Runs `work` with no one following the typing on `views`. Nothing the
    // user does reaches the page while this world's code runs, so all
    // that could arrive meanwhile are the events of the fill itself.
    function withoutTypingWatch(views, work) {
        const paused = [];
        for (const view of views) {
            try {
                const listener = typingListenersOf(view);
                view.removeEventListener('input', listener, true);
                view.removeEventListener('keydown', listener, true);
                paused.push([view, listener]);
            } catch (e) {
                // A window gone with its frame follows nothing any more.
            }
        }
        try {
            return work();
        } finally {
            for (const [view, listener] of paused) {
                try {
                    view.addEventListener('input', listener, true);
                    view.addEventListener('keydown', listener, true);
                } catch (e) {
                    // As above.
                }
            }
        }
    }

    // The documents to fill: the page itself, then each frame whose document
    // has the page's own origin. A cross-origin frame answers with no
    // document; one that made itself reachable by relaxing document.domain
    // still has an origin of its own and is never entered either: the
    // profile is not for content that another site embeds.
    function collectDocuments(documents) {
        const origin = window.origin;
        documents.push(document);
        for (let d = 0; d < documents.length; ++d) {
            const current = documents[d];
            if (current[followedMark] !== true) {
                current[followedMark] = true;
                const view = current.defaultView;
                // The typing watch follows its windows from their start.
                if (view && typingListenersOf(view) === onUserInput) {
                    view.addEventListener('input', onUserInput, true);
                    view.addEventListener('keydown', onUserInput, true);
                }
            }
            for (const tag of ['iframe', 'frame']) {
                const frames = current.getElementsByTagName(tag);
                for (let f = 0; f < frames.length; ++f) {
                    let inner = null;
                    try {
                        inner = frames[f].contentDocument;
                    } catch (e) {
                        inner = null;
                    }
                    if (inner && inner.defaultView && inner.defaultView.origin === origin)
                        documents.push(inner);
                }
            }
        }
    }

    // The open shadow roots of the web components in a document (or in a
    // shadow root), those inside them too: their boxes are the page's as
    // much as the document's own. A component is a custom element, whose
    // name has a hyphen.
    function collectShadowRoots(root, roots) {
        const all = root.nodeType === Node.DOCUMENT_NODE ? querySelectorAll.call(root, '*')
            : fragmentQueryAll.call(root, '*');
        for (let k = 0, count = all.length; k < count; ++k) {
            const element = all[k];
            if (localNameOf.call(element).indexOf('-') < 0)
                continue;
            const shadow = shadowRootOf.call(element);
            if (shadow !== null) {
                roots.push(shadow);
                collectShadowRoots(shadow, roots);
            }
        }
    }

    // Late editors: a box written earlier that an editor has since covered
    // gets the text through the editor, once.
    function fillLateEditors() {
        let filled = 0;
        const waiting = [];
        for (const candidate of state.editorCandidates) {
            const element = candidate.element;
            if (!element.isConnected || element[typedMark] === true)
                continue;
            const editor = editorFor(element);
            if (editor === null) {
                waiting.push(candidate);
                continue;
            }
            if (fillEditor(element, editor, candidate.text, candidate.counted))
                ++filled;
        }
        state.editorCandidates = waiting;
        return filled;
    }

    // Takes one element of a read: reports it, with the field it asks
    // for, when a person could type into it now.
    function readElement(element, read) {
        if (element[reportedMark] === state.reading)
            return;
        const tag = upperTag(element);
        const tagIndex = read.wanted.get(tag);
        if (tagIndex === undefined)
            return;
        // A box that is no text box now may become one while the
        // watch runs.
        if (!isFillable(element, tag) || isEditorsOwn(element))
            return;
        // Still not shown: its form need not be read again for it.
        if (element[hiddenMark] === true && getClientRects.call(element).length === 0)
            return;
        element[reportedMark] = state.reading;
        let field = 0;
        let reason = 'nothing said';
        try {
            field = read.recognize(element, tag);
            reason = read.recognize.reason;
        } catch (e) {
            field = 0;
            reason = 'the page could not be read';
        }
        let lesson = -1;
        if (read.learnedControls.size > 0 && (read.learnedLabels.size > 0 || !boxKeys.unnamed(element))) {
            try {
                const control = boxKeys.control(element, tag, read.places, read.learnedLabels);
                const forms = control === null ? undefined : read.learnedControls.get(control);
                if (forms !== undefined) {
                    const index = forms.get(boxKeys.form(element, tag));
                    lesson = index === undefined ? -1 : index;
                }
            } catch (e) {
                lesson = -1;
            }
        }
        // What the author taught for a box is a value of theirs: a password
        // among them never goes to a box that people cannot see.
        if (lesson >= 0 && isPasswordBox(element, tag)) {
            try {
                if (read.recognize.hiddenFromPeople(element, tag))
                    lesson = -1;
            } catch (e) {
                lesson = -1;
            }
        }
        element[decisionMark] = lesson >= 0 ? { field: -1, reason: 'site memory' } : { field: field, reason: reason };
        if (field === 0 && lesson < 0) {
            // A box an editor has just hidden may be taken for one
            // hidden from people until the editor shows its editing
            // area: it is asked about again at the next read.
            if (mayBeEditorSource(element)) {
                element[reportedMark] = 0;
            } else if (read.hidden.has(element)) {
                element[hiddenMark] = true;
                element[reportedMark] = 0;
            }
            return;
        }
        element[fillMark] = { asked: field, filled: 0, text: null, index: -1 };
        if (lesson >= 0)
            read.learned.push(read.elements.length, lesson);
        if (isPasswordBox(element, tag))
            read.passwordBoxes.push(read.elements.length);
        read.elements.push(element);
        read.tagIndexes.push(tagIndex);
        read.fields.push(field);
    }

    // Whether a form asks for more than the article and has no box of its
    // own for it: the read decided a field for a box of it and the article
    // for none (nor a lesson of the site memory, which may be the article).
    function asksBesidesArticle(form) {
        const selector = 'input, textarea, select';
        const boxes = Array.from(elementQueryAll.call(form, selector));
        for (const shadow of richText.shadowRootsIn(form))
            boxes.push(...fragmentQueryAll.call(shadow, selector));
        let asks = false;
        for (const box of boxes) {
            const decision = box[decisionMark];
            if (decision === undefined || decision.field === 0)
                continue;
            if (decision.field === articleField || decision.field < 0)
                return false;
            asks = true;
        }
        return asks;
    }

    // The editors that stand over no box of their form, in the forms that
    // ask for more than the article and hold no box for it: each is
    // reported as a text area that asks for the article, once a reading,
    // one a form.
    function readEditorsWithoutBox(read) {
        const tagIndex = read.wanted.get('TEXTAREA');
        if (tagIndex === undefined)
            return;
        const answers = new Map();
        const asks = (form) => {
            let answer = answers.get(form);
            if (answer === undefined) {
                answer = form[articleAreaMark] !== state.reading && asksBesidesArticle(form);
                answers.set(form, answer);
            }
            return answer;
        };
        let areas = [];
        try {
            areas = richText.editorsWithoutBox(state.roots, asks);
        } catch (e) {
            areas = [];
        }
        for (const area of areas) {
            const form = formOf(area);
            if (form === null || area[reportedMark] === state.reading || area[typedMark] === true)
                continue;
            area[reportedMark] = state.reading;
            area[areaMark] = true;
            area[decisionMark] = { field: articleField, reason: 'form: its editor stands over no box' };
            form[articleAreaMark] = state.reading;
            read.elements.push(area);
            read.tagIndexes.push(tagIndex);
            read.fields.push(articleField);
        }
    }

    // Reports, in document order, the elements not reported before in this
    // page load that a person could type into now. With `changesOnly`, only
    // while the watch for late content runs.
    //
    // The watch keeps no observer on the page: once a document has had a
    // mutation observer, every later change of it costs the page more, even
    // after the observer is gone, and a page that changes all the time
    // would pay for that throughout. A read is one walk of the browser's own
    // and a look at the boxes it finds, done only as often as the program
    // asks.
    function readElements(tags, changesOnly) {
        let checking = 0;
        if (changesOnly) {
            if (!state.watching)
                return { token: null, tags: [], fields: [], passwordBoxes: [], editors: [], checking: 0,
                         learned: [], notFilled: [] };
            checking = fillLateEditors();
        } else {
            state.watching = request.watch === true;
            // Filled once more: every box counts as not reported yet.
            if (request.again === true)
                ++state.reading;
        }
        const documents = [];
        collectDocuments(documents);
        state.views = documents.map((current) => current.defaultView).filter((view) => view);
        state.roots = [];

        // The browser's own selector walk visits the document far faster
        // than a script can, and makes this world meet only the boxes.
        const wanted = new Map(tags.map((tag, index) => [tag, index]));
        const selector = tags.filter(tag => /^[A-Z]+$/.test(tag)).map(tag => tag.toLowerCase()).join(',');
        const elements = [];
        const tagIndexes = [];
        const fields = [];
        const passwordBoxes = [];
        const hidden = new Set();
        const recognize = newRecognizer((element) => editorFor(element) !== null || awaitsEditor(element),
            (element) => hidden.add(element));
        // The boxes the author corrected on an earlier visit to the site,
        // found again by their keys before recognition decides the rest.
        const learnedKeys = Array.isArray(request.learned) ? request.learned : [];
        const learnedControls = new Map();
        learnedKeys.forEach((key, index) => {
            const forms = learnedControls.get(key[1]) || new Map();
            forms.set(key[0], index);
            learnedControls.set(key[1], forms);
        });
        const learned = [];
        // A box with neither name nor id is known by its label and place,
        // which cost a look at its form: taken only for the labels of lessons.
        const learnedLabels = new Set();
        for (const key of learnedKeys) {
            const label = boxKeys.labelInKey(key[1]);
            if (label !== null)
                learnedLabels.add(label);
        }
        const read = { wanted: wanted, recognize: recognize, hidden: hidden, learnedControls: learnedControls,
            learnedLabels: learnedLabels, places: new Map(), elements: elements, tagIndexes: tagIndexes,
            fields: fields, passwordBoxes: passwordBoxes, learned: learned };
        for (const current of documents) {
            const shadows = [];
            collectShadowRoots(current, shadows);
            state.roots.push(current, ...shadows);
            if (selector === '')
                continue;
            const found = querySelectorAll.call(current, selector);
            for (let k = 0, count = found.length; k < count; ++k)
                readElement(found[k], read);
            for (const shadow of shadows) {
                const inside = fragmentQueryAll.call(shadow, selector);
                for (let k = 0, count = inside.length; k < count; ++k)
                    readElement(inside[k], read);
            }
        }
        readEditorsWithoutBox(read);
        state.token = String(request.token);
        state.pending = elements;
        // An editing area that came with the page's changes (a dialog, a
        // tab, a component) and that nothing of this read will fill.
        const notFilled = changesOnly && state.filledForms.size > 0
            ? areasLeft(elements.filter((element) => upperTag(element) !== 'SELECT')) : [];
        // Flat lists keep the answer small and quick to read on the other side.
        return { token: state.token, tags: tagIndexes, fields: fields, passwordBoxes: passwordBoxes,
                 editors: [], checking: checking, learned: learned, notFilled: notFilled };
    }

    function valueOf(element, tag) {
        if (tag === 'SELECT')
            return selectedIndex.get.call(element);
        if (tag === 'INPUT')
            return inputValue.get.call(element);
        if (tag === 'TEXTAREA')
            return areaValue.get.call(element);
        const value = getAttribute.call(element, 'value');
        return value === null ? '' : value;
    }

    function setValue(element, tag, text) {
        // The browser's own setter, not the element's: a script framework
        // that wraps `value` to follow its boxes must see the change only
        // through the events that follow, as it does when a person types.
        // Elements without a value of their own (a PASSWORD element is not a
        // standard one) keep it as an attribute, where the page finds it.
        if (tag === 'SELECT')
            selectedIndex.set.call(element, text);
        else if (tag === 'INPUT')
            inputValue.set.call(element, text);
        else if (tag === 'TEXTAREA')
            areaValue.set.call(element, text);
        else
            setAttribute.call(element, 'value', text);
    }

    // A number box holds only numbers: any other text would leave it empty,
    // which is worse than what the page put there.
    let numberProbe = null;
    function takesText(element, tag, text) {
        if (tag !== 'INPUT')
            return true;
        // A box of one line never takes a text of several: the browser
        // would run its lines together.
        if (/[\r\n]/.test(text))
            return false;
        if (element.type !== 'number')
            return true;
        if (numberProbe === null) {
            numberProbe = document.createElement('input');
            numberProbe.type = 'number';
        }
        inputValue.set.call(numberProbe, text);
        return inputValue.get.call(numberProbe) !== '';
    }

    function send(element, event) {
        dispatch.call(element, event);
    }

    // Writes one box as a person typing it would: it takes focus, a key goes
    // down, the text arrives, the key comes up and the box loses focus again.
    // The events are only sent: the keyboard focus stays where it is and the
    // page does not scroll.
    function typeInto(element, tag, text) {
        const view = element.ownerDocument.defaultView;
        const focus = { composed: true, view: view };
        const bubbling = { bubbles: true, composed: true, view: view };
        const key = { bubbles: true, cancelable: true, composed: true, view: view,
                      key: 'Unidentified' };
        send(element, new FocusEvent('focus', focus));
        send(element, new FocusEvent('focusin', bubbling));
        send(element, new KeyboardEvent('keydown', key));
        setValue(element, tag, text);
        send(element, new InputEvent('input', { bubbles: true, composed: true, view: view,
                                                inputType: 'insertReplacementText' }));
        send(element, new KeyboardEvent('keyup', key));
        send(element, new Event('change', { bubbles: true }));
        send(element, new FocusEvent('blur', focus));
        send(element, new FocusEvent('focusout', bubbling));
    }

    // Chooses an option of a drop-down list as a person's click would.
    function chooseIn(element, index) {
        const view = element.ownerDocument.defaultView;
        const focus = { composed: true, view: view };
        const bubbling = { bubbles: true, composed: true, view: view };
        send(element, new FocusEvent('focus', focus));
        send(element, new FocusEvent('focusin', bubbling));
        selectedIndex.set.call(element, index);
        send(element, new Event('input', { bubbles: true, composed: true }));
        send(element, new Event('change', { bubbles: true }));
        send(element, new FocusEvent('blur', focus));
        send(element, new FocusEvent('focusout', bubbling));
    }

    function writeBox(element, tag, value) {
        if (tag === 'SELECT')
            chooseIn(element, value);
        else
            typeInto(element, tag, value);
    }

    const comparable = (text) => String(text).trim().replace(/\s+/g, ' ').toLowerCase();

    // The option whose text or value is one of the accepted ones, or -1.
    function optionFor(element, accepted) {
        const wanted = new Set(accepted.map(comparable));
        const options = optionsOf.call(element);
        for (let index = 0; index < options.length; ++index) {
            const option = options[index];
            if (option.disabled)
                continue;
            if (wanted.has(comparable(optionText.call(option))) || wanted.has(comparable(optionValue.call(option))))
                return index;
        }
        return -1;
    }

    // Starts handing the text to the editor over the box. Whether it took
    // the text is known only once the editor has been read back (a check).
    // `overCountedBox`: the box was written and counted as filled before its
    // editor started over it.
    function fillEditor(element, editor, text, overCountedBox = false) {
        try {
            const saved = richText.snapshot(editor);
            const job = richText.fill(editor, text, saved);
            if (!job)
                return false;
            state.changes.push({ element: element, editor: editor, saved: saved });
            element.ownerDocument[filledDocumentMark] = true;
            const form = formOf(element);
            if (form !== null)
                state.filledForms.add(form);
            state.editorJobs.push({ job: job, name: String(richText.name(editor)), overBox: overCountedBox });
            return true;
        } catch (e) {
            return false;
        }
    }

    // The editors whose filling has ended since the last check, by whether
    // they now show the text, and how many are still being filled.
    function checkEditors() {
        const filled = [];
        const notFilled = [];
        const going = [];
        let boxesTaken = 0;
        for (const entry of state.editorJobs) {
            let outcome = 'failed';
            try {
                outcome = String(richText.outcome(entry.job));
            } catch (e) {
                outcome = 'failed';
            }
            if (outcome === 'filled') {
                filled.push(entry.name);
                if (entry.overBox)
                    ++boxesTaken;
            }
            else if (outcome === '')
                going.push(entry);
            else
                notFilled.push(entry.name);
        }
        state.editorJobs = going;
        // Once every editor has ended, the areas none of them was are named.
        if (going.length === 0 && (state.areasDue || filled.length > 0 || notFilled.length > 0)) {
            state.areasDue = false;
            notFilled.push(...areasLeft());
        }
        return { filled: filled, notFilled: notFilled, pending: going.length, boxesTaken: boxesTaken };
    }

    // The first key of a value of the author's own (not a profile field),
    // which a site memory keeps.
    const firstKeptKey = 100;

    // Notes what the fill left in a box it wrote, and in its document
    // (boxes of one document follow each other).
    function noteFilled(pass, element, i, key, text, index) {
        const mark = element[fillMark];
        if (mark !== undefined) {
            mark.filled = key >= firstKeptKey ? -1 : key;
            mark.text = text;
            mark.index = index;
        }
        const doc = element.ownerDocument;
        if (doc !== pass.notedDocument) {
            doc[filledDocumentMark] = true;
            pass.notedDocument = doc;
        }
        // A box of no form of its own (one in a component's shadow root)
        // may stand in a form all the same, each in its own.
        const form = element.form;
        if (!form) {
            const outer = formOf(element);
            if (outer !== null)
                state.filledForms.add(outer);
        } else if (form !== pass.notedForm) {
            pass.notedForm = form;
            state.filledForms.add(form);
        }
        if (pass.fromMemory.has(i))
            ++pass.remembered;
    }

    // Where an address sends to, when that is not the page's own origin
    // (its scheme, host and port); '' for the page's own.
    function elsewhere(address) {
        let url = null;
        try {
            url = new URL(address);
        } catch (e) {
            return String(address);
        }
        if (url.origin === window.origin)
            return '';
        return url.origin !== 'null' ? url.origin : url.protocol;
    }

    // Where the form a box belongs to sends what it holds, by its own
    // address or by that of one of its buttons, when that is not the page's
    // own origin; '' for a form of the page's own origin and for a box in
    // no form. A box that no form owns goes with the form that holds it,
    // if any.
    function sendsElsewhere(pass, element, tag) {
        const owner = owners.get(tag);
        let form = owner !== undefined ? owner.form.call(element) : null;
        if (form === null)
            form = formOf(element);
        if (form === null)
            return '';
        const known = pass.destinations.get(form);
        if (known !== undefined)
            return known;
        let destination = elsewhere(formAction.call(form));
        if (destination === '') {
            const controls = formControls.call(form);
            for (let k = 0; k < controls.length && destination === ''; ++k) {
                const control = controls[k];
                const action = buttonActions.get(upperTag(control));
                if (action !== undefined && hasAttribute.call(control, 'formaction'))
                    destination = elsewhere(action.call(control));
            }
        }
        pass.destinations.set(form, destination);
        return destination;
    }

    // Writes the box `i` of the read with the value of `key`; false when
    // the fill must stop there.
    function assignBox(pass, element, i, key) {
        if (key === 0)
            return true;
        const tag = upperTag(element);
        // The page ran between the read and now, and so did the events
        // of the boxes before this one: each box is checked again.
        if (!element.isConnected || element[typedMark] === true)
            return true;
        const password = isPasswordBox(element, tag);
        if (pass.secret.has(key) && !password)
            return true;
        const text = request.values[key];
        if (typeof text !== 'string') {
            pass.outcome = 'refused';
            return false;
        }
        // A password, and what the author gave this site, go to no form that
        // sends to another site: that form is the author's to fill.
        if (pass.secret.has(key) || pass.ownOriginOnly.has(key)) {
            const destination = sendsElsewhere(pass, element, tag);
            if (destination !== '') {
                if (!pass.leftFor.includes(destination))
                    pass.leftFor.push(destination);
                return true;
            }
        }
        if (tag === 'SELECT') {
            const choices = request.choices ? request.choices[key] : undefined;
            const index = optionFor(element, Array.isArray(choices) ? choices : [text]);
            const before = selectedIndex.get.call(element);
            if (index < 0 || index === before)
                return true;
            chooseIn(element, index);
            state.changes.push({ element: element, tag: tag, before: before });
            ++pass.written;
            noteFilled(pass, element, i, key, null, index);
            return true;
        }
        // A password never goes to an editor: none shows a masked box.
        // An editor reported in place of a box takes the text itself.
        const area = element[areaMark] === true;
        const editor = password ? null : area ? editorOfArea(element) : editorFor(element);
        if (editor !== null) {
            if (fillEditor(element, editor, text))
                ++pass.checking;
            return true;
        }
        if (area)
            return true;
        // The source of an editor that is still starting: the editor
        // takes the text once it has.
        if (tag === 'INPUT' && element.type === 'hidden') {
            if (state.watching && awaitsEditor(element))
                state.editorCandidates.push({ element: element, text: text, counted: false });
            return true;
        }
        if (!isTextBox(element, tag) || !takesText(element, tag, text))
            return true;
        // The source of an editor the filler cannot type into holds
        // markup: it gets the article as escaped paragraphs, never as
        // markup of its own, and the user hears which editor to fill.
        let boxText = text;
        const undrivable = tag === 'TEXTAREA' ? undrivableEditor(element) : '';
        if (undrivable !== '') {
            boxText = String(richText.markupOf(text));
            pass.notFilled.push(undrivable);
            state.undrivableBoxes.push(element);
        } else if (tag === 'TEXTAREA' && showsEditorSource(element)) {
            // A visual editor's source shown in place of its view.
            boxText = String(richText.markupOf(text));
        } else if (tag === 'TEXTAREA' && state.watching && mayBeEditorSource(element) && awaitsEditor(element)) {
            // The hidden source of an editor that is still starting (or
            // stands in a tab not shown yet): the editor takes the text once
            // it has, and what it read of its box stays its draft.
            state.editorCandidates.push({ element: element, text: text, counted: false });
            return true;
        }
        try {
            const before = valueOf(element, tag);
            typeInto(element, tag, boxText);
            state.changes.push({ element: element, tag: tag, before: before });
        } catch (e) {
            pass.outcome = 'refused';
            return false;
        }
        ++pass.written;
        noteFilled(pass, element, i, key, boxText, -1);
        if (!password && state.watching)
            state.editorCandidates.push({ element: element, text: text, counted: true });
        return true;
    }

    function assignValues() {
        if (state.pending === null || state.token !== String(request.token))
            return { outcome: 'changed', written: 0, editors: [], remembered: 0 };
        const elements = state.pending;
        state.pending = null;
        state.token = null;

        const fields = request.fields;
        // The boxes filled as the author taught on an earlier visit are
        // counted as such (`fromMemory`).
        const pass = { secret: new Set(request.passwordBoxesOnly),
            ownOriginOnly: new Set(Array.isArray(request.ownOriginOnly) ? request.ownOriginOnly : []),
            destinations: new Map(), leftFor: [],
            fromMemory: new Set(Array.isArray(request.learned) ? request.learned : []), notedDocument: null,
            remembered: 0, notFilled: [], checking: 0, written: 0, outcome: 'completed', notedForm: undefined };
        const count = Math.min(fields.length, elements.length);
        withoutTypingWatch(state.views, () => {
            for (let i = 0; i < count; ++i) {
                if (!assignBox(pass, elements[i], i, fields[i]))
                    break;
            }
        });
        // The check that looks over the forms' editing areas counts as one
        // more editor being checked.
        if (pass.written > 0 || pass.checking > 0)
            state.areasDue = true;
        return { outcome: pass.outcome, written: pass.written, editors: [], notFilled: pass.notFilled,
                 leftFor: pass.leftFor,
                 checking: pass.checking + (state.areasDue && pass.checking === 0 ? 1 : 0),
                 remembered: pass.remembered };
    }

    // Ends the watch: the page's later changes are its own, and the texts
    // kept for late editors leave memory.
    function stopWatching() {
        state.watching = false;
        state.editorCandidates = [];
        return { stopped: true };
    }

    // What an editor held had it started over its box as the box was before
    // the fill: the box's text, as markup unless the editor edits plain text
    // (its snapshot says which). The markup's text keeps its paragraphs and
    // line breaks, for an editor that takes the text alone.
    function sourceSnapshot(box, saved, before) {
        const source = String(before);
        if (saved !== null && typeof saved === 'object' && saved.plain === true)
            return { text: source, plain: true };
        const parsed = box.ownerDocument.createElement('template');
        parsed.innerHTML = source.replace(/<br\s*\/?>/gi, '\n')
            .replace(/<\/(p|div|h[1-6]|li|blockquote|pre)\s*>/gi, '$&\n\n');
        const text = parsed.content.textContent.replace(/\n{3,}/g, '\n\n').replace(/\s+$/, '');
        return { html: source, text: text };
    }

    // Puts back what the fill changed, with the same events as the fill, so
    // that the page's scripts follow. What the user typed since stays.
    function undoFill() {
        stopWatching();
        state.pending = null;
        state.token = null;
        const changes = state.changes;
        state.changes = [];
        state.editorJobs = [];
        state.filledForms = new Set();
        state.undrivableBoxes = [];
        state.areasDue = false;
        // An editor that started over a box the fill had already written
        // read the fill's text from that box: it goes back to what the box
        // held before the fill, not to what it read.
        const boxesBefore = new Map();
        for (const change of changes) {
            if (change.editor === undefined && !boxesBefore.has(change.element))
                boxesBefore.set(change.element, change.before);
        }
        let restored = 0;
        for (let i = changes.length - 1; i >= 0; --i) {
            const change = changes[i];
            if (change.element[typedMark] === true)
                continue;
            try {
                if (change.editor !== undefined) {
                    const saved = boxesBefore.has(change.element)
                        ? sourceSnapshot(change.element, change.saved, boxesBefore.get(change.element)) : change.saved;
                    if (richText.restore(change.editor, saved))
                        ++restored;
                } else if (change.element.isConnected) {
                    writeBox(change.element, change.tag, change.before);
                    ++restored;
                    // The fill has left nothing there now.
                    const mark = change.element[fillMark];
                    if (mark !== undefined) {
                        mark.filled = 0;
                        mark.text = null;
                        mark.index = -1;
                    }
                }
            } catch (e) {
                // The page took this box away from us; the others still go back.
            }
        }
        return { restored: restored };
    }

    let request = null;
    return function (incoming) {
        request = incoming;
        let answer = null;
        if (request.op === 'read')
            answer = readElements(request.tags, request.changesOnly === true);
        else if (request.op === 'assign')
            answer = assignValues();
        else if (request.op === 'stop')
            answer = stopWatching();
        else if (request.op === 'undo')
            answer = undoFill();
        else if (request.op === 'check')
            answer = checkEditors();
        request = null;
        return stringify(answer);
    };
})
