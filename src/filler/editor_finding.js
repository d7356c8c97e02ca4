// Finding editors. A site's article box is often a TEXTAREA or hidden INPUT
// that an editor hides and replaces with an editable area of its own; the
// editor copies its content back into the box when the form is sent, so a
// value written into the box alone is lost. Here the editable area is found
// from the box through the page's elements and the editors' records.
(function (parts) {
    'use strict';

    const { idOf, parentOf, documentOf, isEditable, attributeOf, findAll, contains, closest, matchesSelector, rootOf,
        findIn, byIdIn, byNameIn, tagOf,
        viewOf, isRendered, isStyledHidden, frameEditable, sameOriginBody, byDocumentOrder, editContextOf, formOf,
        holdersOf, editorRecords, otherEditor, editorSelectors, namedAfter, keyInName, kindOf } = parts;

    // How far from its box an editor may stand: the box's own container and
    // at most this many above it, never beyond the box's form.
    const containerLevels = 4;

    // A box that may be an editor's source: a hidden INPUT, or a TEXTAREA
    // that nobody sees. A text box the user sees is a box of its own, and
    // so is the page's box only: the boxes editors make for themselves (a
    // code view, a source mirror, a box that catches the clipboard or the
    // keys) have no name, as the form sends nothing of them.
    function isHiddenSourceBox(element) {
        const tag = tagOf(element);
        if (!attributeOf(element, 'name'))
            return false;
        if (tag === 'INPUT')
            return String(element.type).toLowerCase() === 'hidden' && !element.disabled;
        return tag === 'TEXTAREA' && !element.disabled && isStyledHidden(element) &&
            !inHiddenPanel(element);
    }

    // Whether a box is hidden only as part of a panel of the page (another
    // tab, a closed section) that holds boxes of its own besides it: an
    // editor hides its source alone.
    function inHiddenPanel(element) {
        const view = viewOf(element);
        if (!view || view.getComputedStyle(element).display === 'none')
            return false;
        for (let node = parentOf(element); node; node = parentOf(node)) {
            if (view.getComputedStyle(node).display !== 'none')
                continue;
            if (String(attributeOf(node, 'role') || '') === 'tabpanel')
                return true;
            return findAll(node, 'input:not([type=hidden]), textarea, select').length > 1;
        }
        return false;
    }

    // The editing hosts in and under root, each with the element that stands
    // for it in root's document (itself, or the frame that holds it).
    function editablesIn(root, depth = 0) {
        const places = Array.from(findAll(root, editorPlaceSelector));
        return editablesAmong(root.nodeType === Node.ELEMENT_NODE ? [root, ...places] : places, depth);
    }

    // The editing hosts among the places given, as above.
    function editablesAmong(places, depth = 0) {
        const found = [];
        const consider = (element) => {
            const tag = tagOf(element);
            if (tag === 'IFRAME' || tag === 'FRAME') {
                if (!isRendered(element))
                    return;
                const body = frameEditable(element);
                if (body) {
                    found.push({ host: body, anchor: element });
                    return;
                }
                // An editor that draws its canvas in a frame of the page's
                // own origin, with editable areas inside it.
                const inner = sameOriginBody(element);
                if (inner && depth < 2) {
                    for (const editable of editablesIn(inner, depth + 1))
                        found.push({ host: editable.host, anchor: element, input: editable.input });
                }
                return;
            }
            // A code editor that takes its typing through a box of its own
            // shows the text in elements that cannot be edited: the box is
            // its input, the editor itself what the user sees.
            if (matchesSelector(element, editorSelectors.boxInputViews)) {
                const input = codeInputOf(element);
                if (input && isRendered(element))
                    found.push({ host: element, anchor: element, input: input });
                return;
            }
            const parent = parentOf(element);
            if (isEditable(element) && !(parent && isEditable(parent)) && isRendered(element)
                && !isEditorHelper(element))
                found.push({ host: element, anchor: element });
        };
        for (const element of places)
            consider(element);
        // The blocks of one block editor are one editor.
        const blockEditors = new Set();
        return found.filter((editable) => {
            const kind = kindOf(editable.host);
            if (!kind.blocks)
                return true;
            const editor = closest(editable.host, kind.within);
            if (blockEditors.has(editor))
                return false;
            blockEditors.add(editor);
            return true;
        });
    }

    // An editor's own helpers are editable too: a catcher that takes the
    // clipboard's content for the editor to read, an area that measures
    // text. They stand out of sight (beyond the page's left or top edge, or
    // a few pixels small) and are never the editor a person types into.
    function isEditorHelper(element) {
        if (editorSelectors.helpers !== '' && matchesSelector(element, editorSelectors.helpers))
            return true;
        const rect = element.getBoundingClientRect();
        if (rect.width < 4 || rect.height < 4)
            return true;
        const view = viewOf(element);
        return rect.right + view.scrollX <= 0 || rect.bottom + view.scrollY <= 0;
    }

    // The input box of a code editor that has no editable area, as the
    // desktop form of CodeMirror 5 has it: a TEXTAREA of its own, first in
    // the editor and outside the lines it shows.
    // Where a browser has edit contexts, an editor may take its typing
    // through an element that has one, and keep a read-only box beside it
    // only to place the input method's window.
    function codeInputOf(editor) {
        if (findAll(editor, '[contenteditable]').length > 0)
            return null;
        for (const element of findAll(editor, '[tabindex], [role=textbox]')) {
            if (editContextOf(element) !== null)
                return element;
        }
        const input = Array.prototype.find.call(findAll(editor, 'textarea'), (box) => !box.readOnly);
        return input && !attributeOf(input, 'name') ? input : null;
    }
    const editorPlaceSelector = '[contenteditable], iframe, frame, ' + editorSelectors.boxInputViews;

    // The records that name parts after their box, by the part.
    const namingRecords = (part) => editorRecords.filter((record) => record.namedParts[part]);
    const boxAttributes = editorRecords.map((record) => record.boxAttribute).filter((attribute) => attribute);

    // Editors that replace a box name their parts after the box's id (or
    // its name).
    function editableNamedAfter(box) {
        const root = rootOf(box);
        const keys = [box.id, box.getAttribute('name')].filter((key) => key);
        for (const key of keys) {
            for (const record of namingRecords('editingFrame')) {
                const frame = byIdIn(root, namedAfter(record.namedParts.editingFrame, key));
                const body = frame ? frameEditable(frame) : null;
                if (body)
                    return { host: body, anchor: frame };
            }
            for (const record of namingRecords('container')) {
                const container = byIdIn(root, namedAfter(record.namedParts.container, key));
                const inside = container ? editablesIn(container) : [];
                if (inside.length > 0)
                    return inside[0];
            }
        }
        if (box.id) {
            for (const attribute of boxAttributes) {
                for (const element of findIn(root, '[' + attribute + ']')) {
                    if (attributeOf(element, attribute) === box.id && isEditable(element))
                        return { host: element, anchor: element };
                }
            }
        }
        return null;
    }

    // A hidden INPUT holding a single word that the editor does not show is a
    // token or an id of the page's (authenticity_token, post_ID), never the
    // editor's source, whose name may match the filler's rules all the same.
    function holdsForeignValue(box, editable) {
        if (tagOf(box) !== 'INPUT')
            return false;
        const value = String(box.value);
        // An editor that keeps its state as JSON keeps it in its box too.
        if (value === '' || /[\s<]/.test(value) || /^[[{]/.test(value))
            return false;
        return !editable || editable.host.textContent.trim() !== value.trim();
    }

    // The box's container holding editors, the editors there and the hidden
    // boxes beside them.
    function neighbourhood(box) {
        for (const container of containers(box)) {
            const editables = editablesIn(container).filter((editable) => !editableNamedAfterOther(editable));
            if (editables.length > 0) {
                const boxes = Array.from(findAll(container, 'textarea, input'))
                    .filter((candidate) => isHiddenSourceBox(candidate)
                        && !editables.some((editable) => contains(editable.host, candidate))
                        && !editableNamedAfter(candidate));
                return { editables: editables, boxes: boxes };
            }
        }
        return null;
    }

    // An editor whose parts are named after some box of the page belongs to
    // that box. A box without a name is the editor's own (the React and Vue
    // components of editors make one to start the editor over, and the form
    // sends nothing of it): the editor is then the page's box's beside it.
    function editableNamedAfterOther(editable) {
        const root = rootOf(editable.anchor);
        // Editors name their parts after the box's id, or its name where it
        // has no id.
        const namedBox = (key) => {
            if (!key)
                return false;
            const candidates = [byIdIn(root, key), ...byNameIn(root, key)];
            return candidates.some((box) => box !== null && mayBeSourceBox(box) && Boolean(attributeOf(box, 'name')));
        };
        const anchorId = String(idOf(editable.anchor));
        for (const record of namingRecords('editingFrame')) {
            if (namedBox(keyInName(record.namedParts.editingFrame, anchorId)))
                return true;
        }
        for (const record of editorRecords) {
            if (record.hostNamesBox !== '' && namedBox(attributeOf(editable.host, record.hostNamesBox)))
                return true;
        }
        const containerRecords = namingRecords('container');
        for (let element = editable.anchor; element && containerRecords.length > 0; element = parentOf(element)) {
            const id = String(idOf(element));
            if (containerRecords.some((record) => namedBox(keyInName(record.namedParts.container, id))))
                return true;
        }
        return false;
    }

    // Boxes and editors pair up in the order they stand: one each, by
    // position, when there are as many of each; otherwise a box takes the
    // editor right after it, or else the one right before it that no other
    // box stands right before.
    function pairedEditable(box, editables, boxes) {
        // A box holding what one of the editors shows is that editor's.
        const sources = boxes.filter((candidate) => !holdsForeignValue(candidate, null)
            || editables.some((editable) => !holdsForeignValue(candidate, editable)));
        if (!sources.includes(box))
            return null;
        if (sources.length === editables.length)
            return editables[sources.indexOf(box)];
        const units = sources.map((source) => ({ box: source, anchor: source }))
            .concat(editables.map((editable) => ({ editable: editable, anchor: editable.anchor })));
        units.sort((a, b) => byDocumentOrder(a.anchor, b.anchor));
        const at = units.findIndex((unit) => unit.box === box);
        const next = units[at + 1];
        if (next && next.editable)
            return next.editable;
        const previous = units[at - 1];
        if (previous && previous.editable) {
            const before = units[at - 2];
            if (!(before && before.box))
                return previous.editable;
        }
        return null;
    }

    // What a document (or an open shadow root) holds of editors, read once
    // per run of the caller's script: the filler asks about every box it
    // writes, and each write may leave the page's style to be worked out
    // again, so the common answer (no editor near this box) must come from
    // the markup alone.
    let surveysByRoot = null;

    function surveyOf(root) {
        if (surveysByRoot === null) {
            surveysByRoot = new Map();
            queueMicrotask(() => { surveysByRoot = null; });
        }
        let survey = surveysByRoot.get(root);
        if (survey === undefined) {
            survey = { classed: null, classes: null, places: null, frames: null, visualFrames: undefined,
                ownPanels: null };
            surveysByRoot.set(root, survey);
        }
        return survey;
    }

    // A list of selectors, taken apart for a faster search of a whole
    // document: the browser matches every selector of a list against every
    // element, so the class names are matched by one pattern against the
    // class of each element that has one, tag names are looked up by tag,
    // and only the rest is left to a selector search.
    function searchFor(list) {
        const names = [];
        const tags = [];
        const others = [];
        for (const part of list.split(',').map((one) => one.trim())) {
            if (/^\.[\w-]+$/.test(part))
                names.push(part.slice(1));
            else if (/^[a-z][\w-]*$/i.test(part))
                tags.push(part);
            else
                others.push(part);
        }
        // Class names are split at HTML's white space only, and match
        // whatever their case in a document in quirks mode.
        const pattern = '(?:^|[ \\t\\n\\f\\r])(?:' + names.join('|') + ')(?=[ \\t\\n\\f\\r]|$)';
        return { names: names.length > 0, exact: new RegExp(pattern), folded: new RegExp(pattern, 'i'),
            tags: tags, others: others.join(', ') };
    }

    // The elements of a document (or an open shadow root) that match a
    // search, each once.
    function findInDocument(root, search) {
        const found = new Set();
        const isDocument = root.nodeType === Node.DOCUMENT_NODE;
        if (search.names) {
            const survey = surveyOf(root);
            if (survey.classed === null) {
                survey.classed = Array.from(findIn(root, '[class]'));
                survey.classes = survey.classed.map((element) => String(attributeOf(element, 'class')));
            }
            const doc = isDocument ? root : documentOf(root);
            const pattern = doc.compatMode === 'BackCompat' ? search.folded : search.exact;
            for (let at = 0; at < survey.classed.length; ++at) {
                if (pattern.test(survey.classes[at]))
                    found.add(survey.classed[at]);
            }
        }
        for (const tag of search.tags) {
            const tagged = isDocument ? root.getElementsByTagName(tag) : findIn(root, tag);
            for (let at = 0; at < tagged.length; ++at)
                found.add(tagged[at]);
        }
        if (search.others !== '')
            findIn(root, search.others).forEach((element) => found.add(element));
        return Array.from(found);
    }

    const placeSearch = searchFor(editorPlaceSelector);
    const frameSearch = searchFor(editorSelectors.frames);

    // The places where an editor may stand.
    function editorPlaces(root) {
        const survey = surveyOf(root);
        if (survey.places === null) {
            survey.places = findInDocument(root, placeSearch)
                .filter((element) => String(attributeOf(element, 'contenteditable')).toLowerCase() !== 'false');
        }
        return survey.places;
    }

    // The outer parts of editors in the document, read once per run as the
    // places are: most boxes have none near them.
    function editorFramesOf(root) {
        const survey = surveyOf(root);
        if (survey.frames === null)
            survey.frames = findInDocument(root, frameSearch);
        return survey.frames;
    }

    // The containers an editor of the box may stand in, narrowest first.
    function containers(box) {
        const form = formOf(box);
        const body = documentOf(box).body;
        const found = [];
        let container = parentOf(box);
        for (; container && found.length <= containerLevels; container = parentOf(container)) {
            found.push(container);
            if (container === form || container === body)
                return found;
        }
        // In an open shadow root, the root itself is the widest.
        const root = rootOf(box);
        if (!container && found.length <= containerLevels && root.nodeType === Node.DOCUMENT_FRAGMENT_NODE)
            found.push(root);
        return found;
    }

    function mayBeSourceBox(box) {
        const tag = tagOf(box);
        if (tag === 'INPUT')
            return String(box.type).toLowerCase() === 'hidden';
        return tag === 'TEXTAREA';
    }

    function editorFor(box) {
        if (!box || !box.isConnected || !mayBeSourceBox(box) || box.disabled)
            return null;
        const widest = containers(box).pop();
        if (!widest || !editorPlaces(rootOf(box)).some((place) => contains(widest, place)))
            return null;
        if (!isHiddenSourceBox(box))
            return null;
        let editable = editableNamedAfter(box);
        if (!editable) {
            const near = neighbourhood(box);
            if (near) {
                // A post's title, where the editor holds it in an area of
                // its own, pairs with the form's title box, never with the
                // article's.
                const title = isTitleBox(box);
                editable = pairedEditable(box, near.editables.filter((one) => isTitleArea(one.host) === title),
                    near.boxes.filter((one) => isTitleBox(one) === title));
            }
        }
        if (!editable || holdsForeignValue(box, editable))
            return null;
        return handleFor(editable, box);
    }

    function isTitleBox(box) {
        return /tit/i.test(String(attributeOf(box, 'name') || '') + ' ' + String(idOf(box)));
    }

    function isTitleArea(host) {
        const words = ['class', 'aria-label', 'placeholder', 'data-placeholder']
            .map((key) => String(attributeOf(host, key) || '')).join(' ');
        return /title/i.test(words) && !/\b(body|content)\b/i.test(words);
    }

    function handleFor(editable, box) {
        const kind = kindOf(editable.host);
        if (kind.starting(editable.host))
            return null;
        const blocks = kind.blocks ? closest(editable.host, kind.within) : null;
        return {
            box: box, host: editable.host, anchor: editable.anchor, input: editable.input || null, kind: kind,
            blocks: blocks,
        };
    }

    // Whether a box hidden from people is the source of an editor that is
    // still starting: the editor's outer part already stands beside it, or
    // bears its name, while its editing area is yet to come.
    function awaitsEditor(box) {
        if (!box || !box.isConnected || !mayBeSourceBox(box) || box.disabled || !attributeOf(box, 'name'))
            return false;
        const root = rootOf(box);
        const keys = [idOf(box), attributeOf(box, 'name')].filter((key) => key);
        for (const key of keys) {
            for (const record of editorRecords) {
                for (const pattern of Object.values(record.namedParts)) {
                    if (byIdIn(root, namedAfter(pattern, key)))
                        return true;
                }
            }
        }
        const near = containers(box);
        const widest = near[near.length - 1];
        if (!widest)
            return false;
        return editorFramesOf(root).some((frame) => contains(widest, frame) && !contains(frame, box));
    }

    // Whether an element is the editor's, or holds it as the host of the
    // shadow root it stands in (where a document's focus stands for it).
    function insideEditor(handle, element) {
        return element === handle.anchor || contains(handle.host, element) || contains(handle.anchor, element)
            || (handle.blocks !== null && contains(handle.blocks, element))
            || (element !== null && holdersOf(handle.anchor).includes(element));
    }

    // The blocks of an editor made of one editable area per block, in order.
    function blocksOf(handle) {
        if (handle.blocks === null || !handle.blocks.isConnected)
            return [];
        return Array.from(findAll(handle.blocks, '[contenteditable]')).filter((element) => isEditable(element)
            && !(parentOf(element) && isEditable(parentOf(element))));
    }

    Object.assign(parts, { isHiddenSourceBox, isEditorHelper, surveyOf, searchFor, findInDocument, editorPlaceSelector,
        editorFramesOf, editablesAmong, containers, mayBeSourceBox, editorFor, isTitleArea, handleFor, awaitsEditor,
        insideEditor, blocksOf });
})
