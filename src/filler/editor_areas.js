// The editing areas of a page as the fill leaves them: a visual editor's
// source shown in place of its view, an editor the filler cannot type into,
// and the editing areas of the forms written that no fill reached.
(function (parts, world) {
    'use strict';

    const { idOf, parentOf, documentOf, isEditable, findAll, contains, closest, matchesSelector, rootOf, findIn,
        shadowRootsIn, byIdIn, tagOf, isRendered, isStyledHidden, frameEditable, sameOriginBody, formOf, holdersOf,
        editorRecords, otherEditor, editorSelectors, namedAfter, kindOf, isHiddenSourceBox, isEditorHelper, surveyOf,
        searchFor, findInDocument, editorPlaceSelector, editorFramesOf, editablesAmong, containers, editorFor, isTitleArea,
        handleFor, awaitsEditor } = parts;

    // The name of an editor that stands beside the box as its source's
    // editor but that the filler finds no way to type into; empty when
    // there is none. Such a box must not receive the article as markup.
    function undrivable(box) {
        if (!box || !box.isConnected || tagOf(box) !== 'TEXTAREA' || box.disabled)
            return '';
        const near = containers(box);
        const widest = near[near.length - 1];
        const frames = editorFramesOf(rootOf(box));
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
        const root = rootOf(box);
        const survey = surveyOf(root);
        if (survey.visualFrames === undefined)
            survey.visualFrames = findInDocument(root, visualSearch);
        const near = containers(box);
        const widest = near[near.length - 1];
        if (!widest || !survey.visualFrames.some((frame) => contains(widest, frame) && !contains(frame, box)))
            return false;
        if (isHiddenSourceBox(box))
            return false;
        const id = String(idOf(box));
        if (id !== '' && sourceBarsNamed.some((pattern) => byIdIn(root, namedAfter(pattern, id))))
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
    // that no fill reached: in the roots given (documents and their open
    // shadow roots) and their same-origin frames. Each is named once, by its editor's
    // name; an editor's helpers are none. `covered` holds the parts of the
    // editors the fill took (and the places of those still to come),
    // `typed` tells the elements the user typed into.
    const codeViews = editorSelectors.codeViews;
    const areaSelector = '[contenteditable], [role=textbox][aria-multiline=true], iframe, frame, ' + codeViews;
    const namedMark = world.marks.namedNotFilled;

    function areasIn(root, areas, depth) {
        for (const element of findIn(root, areaSelector)) {
            const tag = tagOf(element);
            if (tag === 'IFRAME' || tag === 'FRAME') {
                if (!isRendered(element))
                    continue;
                const body = frameEditable(element);
                if (body)
                    areas.push(body);
                else if (depth < 2 && sameOriginBody(element)) {
                    const inner = sameOriginBody(element).ownerDocument;
                    for (const one of [inner, ...shadowRootsIn(inner)])
                        areasIn(one, areas, depth + 1);
                }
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
    }

    // The boxes of a form that may be an editor's source, those in the open
    // shadow roots of its components too.
    function sourceBoxesOf(form) {
        const selector = 'input[type=hidden][name], textarea[name]';
        const boxes = Array.from(findAll(form, selector));
        for (const shadow of shadowRootsIn(form))
            boxes.push(...findIn(shadow, selector));
        return boxes;
    }

    // The parts of the editors over the boxes of a form, and the places of
    // those still to come.
    function editorPartsOf(form) {
        const covered = [];
        for (const box of sourceBoxesOf(form)) {
            const handle = editorFor(box);
            if (handle !== null)
                covered.push(...partsOf(handle));
            else if (awaitsEditor(box))
                covered.push(placeOf(box));
        }
        return covered;
    }

    // Whether an element stands in or around one of the parts, across
    // shadow roots and frames.
    function coveredBy(element, covered) {
        const holders = holdersOf(element);
        return covered.some((part) => part && holders.some((holder) => holder === part
            || (documentOf(holder) === documentOf(part) && (contains(part, holder) || contains(holder, part)))));
    }

    function unfilledAreas(roots, forms, covered, typed) {
        if (forms.size === 0)
            return [];
        // An editor over a box of its form is that box's: the box is read
        // and filled as it shows, or asks for no article.
        covered = covered.slice();
        for (const form of forms)
            covered.push(...editorPartsOf(form));
        const areas = [];
        for (const root of roots)
            areasIn(root, areas, 0);
        const names = [];
        for (const area of areas) {
            if (area[namedMark] === true || typed(area) || !forms.has(formOf(area)))
                continue;
            if (!isRendered(area) || isStyledHidden(area) || isEditorHelper(area))
                continue;
            if (coveredBy(area, covered))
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

    // The editors of forms that stand over no box of their form: a
    // component of the form that hands the form its content itself, a page
    // that adds the editor's content to the form's data as it is gathered.
    // In the roots given (documents and open shadow roots), those of the
    // forms `asks` names: each an editing area a person sees, that no editor
    // of a box of its form covers, that holds no post's title and that its
    // editor has loaded; a form with more than one has none, since which
    // takes the article is not known. Answers each editor's element (its
    // area, or the frame or code view that stands for it), which
    // editorOfArea takes.
    function editorsWithoutBox(roots, asks) {
        const byForm = new Map();
        // An editor in a frame is met in the frame's document as well.
        const hosts = new Set();
        for (const root of roots) {
            // The browser's own walk finds the places; most stand in no
            // form that asks, and only those that do are laid out.
            const places = Array.from(findIn(root, editorPlaceSelector)).filter((place) => {
                const form = formOf(place);
                return form !== null && asks(form)
                    && String(place.getAttribute('contenteditable')).toLowerCase() !== 'false';
            });
            for (const editable of editablesAmong(places)) {
                if (hosts.has(editable.host))
                    continue;
                hosts.add(editable.host);
                const form = formOf(editable.anchor);
                if (!byForm.has(form))
                    byForm.set(form, []);
                byForm.get(form).push(editable);
            }
        }
        const found = [];
        for (const [form, editables] of byForm) {
            const covered = editorPartsOf(form);
            const left = editables.filter((editable) => !coveredBy(editable.anchor, covered)
                && !isStyledHidden(editable.host) && !isEditorHelper(editable.host) && !isTitleArea(editable.host)
                && !isEditorsOwn(editable.anchor));
            if (left.length === 1 && handleFor(left[0], left[0].anchor) !== null)
                found.push(left[0].anchor);
        }
        return found;
    }

    // The editor of an element editorsWithoutBox answered, or null; the
    // element stands for the editor's box.
    function editorOfArea(element) {
        if (!element || !element.isConnected)
            return null;
        const editables = editablesAmong([element]);
        return editables.length > 0 ? handleFor(editables[0], element) : null;
    }

    // An editor's own boxes: those of its link, image, video, find and
    // replace dialogs, its popups and its toolbars, in panels its record
    // names or, inside its outer parts, in a dialog, a popup or a toolbar.
    const ownPanelSearch = searchFor(editorSelectors.ownPanels);
    const panels = '[role=dialog], [role=alertdialog], [role=toolbar], [role=search], [role=tooltip], dialog, '
        + '[class*=dialog], [class*=popup], [class*=popover], [class*=modal], [class*=toolbar], [class*=tooltip]';

    function isEditorsOwn(box) {
        const root = rootOf(box);
        const survey = surveyOf(root);
        if (survey.ownPanels === null)
            survey.ownPanels = findInDocument(root, ownPanelSearch);
        if (survey.ownPanels.some((panel) => contains(panel, box)))
            return true;
        const frames = editorFramesOf(root);
        if (frames.length === 0)
            return false;
        const panel = closest(box, panels);
        return panel !== null && frames.some((frame) => contains(frame, panel));
    }

    Object.assign(parts, { undrivable, showsSource, unfilledAreas, partsOf, placeOf, editorsWithoutBox, editorOfArea,
        isEditorsOwn });
})
