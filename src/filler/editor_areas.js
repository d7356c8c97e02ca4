// The editing areas of a page as the fill leaves them: a visual editor's
// source shown in place of its view, an editor the filler cannot type into,
// and the editing areas of the forms written that no fill reached.
(function (parts) {
    'use strict';

    const { idOf, parentOf, documentOf, isEditable, findAll, contains, closest, matchesSelector, tagOf, isRendered,
        isStyledHidden, frameEditable, sameOriginBody, formOf, holdersOf, editorRecords, otherEditor,
        editorSelectors, namedAfter, kindOf, isHiddenSourceBox, isEditorHelper, surveyOf, searchFor, findInDocument,
        editorFramesOf, containers, editorFor, awaitsEditor } = parts;

    // The name of an editor that stands beside the box as its source's
    // editor but that the filler finds no way to type into; empty when
    // there is none. Such a box must not receive the article as markup.
    function undrivable(box) {
        if (!box || !box.isConnected || tagOf(box) !== 'TEXTAREA' || box.disabled)
            return '';
        const near = containers(box);
        const widest = near[near.length - 1];
        const frames = editorFramesOf(documentOf(box));
        if (!widest || !frames.some((frame) => contains(widest, frame) && !contains(frame, box)))
            return '';
        if (!isHiddenSourceBox(box) || editorFor(box) !== null)
            return '';
        for (const container of near) {
            for (const frame of findAll(container, editorSelectors.frames)) {
                if (contains(frame, box) || !isRendered(frame))
                    continue;
                // An editor still starting has its outer part only.
                const known = editorRecords.find((record) => (record.within !== ''
                    && (closest(frame, record.within) !== null || findAll(frame, record.within).length > 0))
                    || (record.frame !== '' && matchesSelector(frame, record.frame)));
                return (known || otherEditor).name;
            }
        }
        return '';
    }

    // A visual editor's source shown in place of its view: WordPress's Text
    // tab under its quicktags, a Source tab showing the box while the
    // visual editor beside it is hidden. The box holds markup, and gets the
    // article as markup of its paragraphs, its own text escaped. A code or
    // markdown editor's view hidden beside a box says nothing of it.
    const visualSearch = searchFor(editorSelectors.visualFrames);
    const sourceBarsNamed = editorRecords.map((record) => record.sourceBarNamed).filter((pattern) => pattern);

    function showsSource(box) {
        if (!box || !box.isConnected || tagOf(box) !== 'TEXTAREA' || box.disabled)
            return false;
        const doc = documentOf(box);
        const survey = surveyOf(doc);
        if (survey.visualFrames === undefined)
            survey.visualFrames = findInDocument(doc, visualSearch);
        const near = containers(box);
        const widest = near[near.length - 1];
        if (!widest || !survey.visualFrames.some((frame) => contains(widest, frame) && !contains(frame, box)))
            return false;
        if (isHiddenSourceBox(box))
            return false;
        const id = String(idOf(box));
        if (id !== '' && sourceBarsNamed.some((pattern) => doc.getElementById(namedAfter(pattern, id))))
            return true;
        // The visual parts near the box, from the document's, narrowest
        // container first.
        for (const container of near) {
            for (const frame of survey.visualFrames) {
                if (!contains(container, frame) || contains(frame, box))
                    continue;
                if (matchesSelector(frame, editorSelectors.sourceBars) || !isRendered(frame))
                    return true;
            }
        }
        return false;
    }

    // The editing areas a person sees in the forms the fill wrote into,
    // that no fill reached: in the documents given, their same-origin
    // frames and open shadow roots. Each is named once, by its editor's
    // name; an editor's helpers are none. `covered` holds the parts of the
    // editors the fill took (and the places of those still to come),
    // `typed` tells the elements the user typed into.
    const codeViews = editorSelectors.codeViews;
    const areaSelector = '[contenteditable], [role=textbox][aria-multiline=true], iframe, frame, ' + codeViews;
    const namedMark = Symbol.for('scrivolt: editing area named as not filled');

    function areasIn(root, areas, depth) {
        for (const element of root.querySelectorAll(areaSelector)) {
            const tag = tagOf(element);
            if (tag === 'IFRAME' || tag === 'FRAME') {
                if (!isRendered(element))
                    continue;
                const body = frameEditable(element);
                if (body)
                    areas.push(body);
                else if (depth < 2 && sameOriginBody(element))
                    areasIn(sameOriginBody(element).ownerDocument, areas, depth + 1);
                continue;
            }
            const parent = parentOf(element);
            if (parent && closest(parent, codeViews))
                continue;
            if (!matchesSelector(element, codeViews) && parent && isEditable(parent))
                continue;
            if (matchesSelector(element, '[contenteditable]') && !isEditable(element))
                continue;
            areas.push(element);
        }
        // Open shadow roots: components are custom elements.
        for (const element of root.querySelectorAll('*')) {
            if (String(element.localName).includes('-') && element.shadowRoot)
                areasIn(element.shadowRoot, areas, depth);
        }
    }

    function unfilledAreas(documents, forms, covered, typed) {
        if (forms.size === 0)
            return [];
        // An editor over a box of its form is that box's: the box is read
        // and filled as it shows, or asks for no article.
        covered = covered.slice();
        for (const form of forms) {
            for (const box of findAll(form, 'input[type=hidden][name], textarea[name]')) {
                const handle = editorFor(box);
                if (handle !== null)
                    covered.push(...partsOf(handle));
                else if (awaitsEditor(box))
                    covered.push(placeOf(box));
            }
        }
        const areas = [];
        for (const doc of documents)
            areasIn(doc, areas, 0);
        const names = [];
        for (const area of areas) {
            if (area[namedMark] === true || typed(area) || !forms.has(formOf(area)))
                continue;
            if (!isRendered(area) || isStyledHidden(area) || isEditorHelper(area))
                continue;
            const holders = holdersOf(area);
            if (covered.some((part) => part && holders.some((holder) => holder === part
                || (documentOf(holder) === documentOf(part) && (contains(part, holder) || contains(holder, part))))))
                continue;
            area[namedMark] = true;
            names.push(kindOf(area).name);
        }
        return names;
    }

    // The parts of an editor the fill took, by which its areas are known.
    function partsOf(handle) {
        return handle ? [handle.host, handle.anchor, handle.input, handle.blocks].filter((part) => part) : [];
    }

    // The place of an editor still to come over a box, or of one the filler
    // cannot type into: the box's widest container.
    function placeOf(box) {
        const near = containers(box);
        return near.length > 0 ? near[near.length - 1] : box;
    }

    Object.assign(parts, { undrivable, showsSource, unfilledAreas, partsOf, placeOf });
})
