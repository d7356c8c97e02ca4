// Rich-text editors over the boxes the filler writes. A site's article box is
// often a TEXTAREA or hidden INPUT that an editor hides and replaces with an
// editable area of its own; the editor copies its content back into the box
// when the form is sent, so a value written into the box alone is lost. Here
// the editable area is found from the box through the page's elements, and the
// text goes in as a person's paste would, so that the page's own editor code
// takes it and its own save sends it.
//
// Evaluated in Scrivolt's own script world: no page script object is called or
// even visible, and the text reaches the page only as the content of the
// paste, or of the editing command, in the editor's own editable area.
(function () {
    'use strict';

    // Editors are found by what they are and where they stand, never by
    // their globals, so the known ones only lend a name and say how they
    // take text: whether a paragraph of theirs can hold a line break, and
    // whether they edit plain text (markdown and code editors, which show
    // and send the text as it was typed) or treat a paste of markup as a
    // question to the user, as some ask whether to keep it as markup.
    // Quill's paragraphs hold no line break: every line is a paragraph of
    // its own, shown without space between, so a blank line parts
    // paragraphs there, as when a person types them. Trix has no paragraphs
    // at all: a blank line parts them inside its one block, and a pasted
    // paragraph's margins become more blank lines; it takes the text as it
    // stands (textPaste), as typing would give it.
    //
    // TinyMCE and CKEditor 5 show their editable area before they have
    // loaded their content into it, and a paste then is lost or, worse, stops
    // the editor from starting. Until then the area holds no paragraph, only
    // a line break of the editor's own, as a loaded one never does.
    const holdsNoParagraph = (host) => Array.prototype.every.call(host.children, (child) => child.nodeName === 'BR');
    const never = () => false;
    const otherEditor = {
        name: 'rich-text editor', lineBreaks: true, plainText: false, typed: false, keysSelect: false, textPaste: false,
        starting: never,
    };
    const knownEditors = [
        { within: '.ck-editor__editable', name: 'CKEditor 5', starting: holdsNoParagraph },
        { within: '.ql-editor', name: 'Quill', lineBreaks: false },
        { within: '.mce-content-body', name: 'TinyMCE', starting: holdsNoParagraph },
        { within: '.cke_editable', name: 'CKEditor 4' },
        { within: '.note-editable', name: 'Summernote' },
        { within: '.sun-editor-editable, .sun-editor', name: 'SunEditor' },
        { within: '.jodit-wysiwyg, .jodit_wysiwyg, .jodit', name: 'Jodit', typed: true },
        { within: '.md-mode, .te-md-container', name: 'Toast UI', plainText: true, typed: true },
        { within: '.toastui-editor, .tui-editor', name: 'Toast UI', typed: true, lineBreaks: false },
        { within: '.EasyMDEContainer', name: 'EasyMDE', plainText: true, keysSelect: true },
        { within: '.CodeMirror, .cm-editor', name: 'CodeMirror', plainText: true, keysSelect: true },
        { within: 'trix-editor', name: 'Trix', textPaste: true },
        { within: '.trumbowyg-box', name: 'Trumbowyg' },
        { within: '.fr-box, .fr-element', name: 'Froala' },
        { within: '.medium-editor-element', name: 'Medium Editor' },
        { within: '.codex-editor', name: 'Editor.js' },
    ].map((known) => Object.assign({}, otherEditor, known));

    // The outer parts of editors that replace a box, by which an editor
    // the filler cannot type into is still known for what it is.
    const editorFrames = '.tox-tinymce, .mce-tinymce, .ck-editor, .cke, .ql-container, .note-editor, .sun-editor, '
        + '.jodit-container, .jodit, .toastui-editor-defaultUI, .tui-editor-defaultUI, .EasyMDEContainer, '
        + '.editor-toolbar, .CodeMirror, .cm-editor, .ace_editor, .monaco-editor, .ProseMirror, trix-editor, '
        + '.fr-box, .redactor-box, .trumbowyg-box, .wysihtml5-sandbox, .medium-editor-element, .pell, .w-md-editor, '
        + '.codex-editor';

    // How far from its box an editor may stand: the box's own container and
    // at most this many above it, never beyond the box's form.
    const containerLevels = 4;

    // A form lets its controls' names stand for its own members (a box named
    // "contains" or "parentElement" hides the member of that name, and each
    // such look-up searches all the form's controls), so the members of an
    // element that may be a form come from the prototypes.
    const getter = (prototype, key) => {
        const get = Object.getOwnPropertyDescriptor(prototype, key).get;
        return (element) => get.call(element);
    };
    const method = (prototype, key) => {
        const call = prototype[key];
        return (element, ...args) => call.apply(element, args);
    };
    const tagNameOf = getter(Element.prototype, 'tagName');
    const idOf = getter(Element.prototype, 'id');
    const classesOf = getter(Element.prototype, 'classList');
    const parentOf = getter(Node.prototype, 'parentElement');
    const documentOf = getter(Node.prototype, 'ownerDocument');
    const isEditable = getter(HTMLElement.prototype, 'isContentEditable');
    const attributeOf = method(Element.prototype, 'getAttribute');
    const rectsOf = method(Element.prototype, 'getClientRects');
    const findAll = method(Element.prototype, 'querySelectorAll');
    const contains = method(Node.prototype, 'contains');
    const closest = method(Element.prototype, 'closest');
    const positionOf = method(Node.prototype, 'compareDocumentPosition');

    function tagOf(element) {
        return String(tagNameOf(element)).toUpperCase();
    }

    function viewOf(node) {
        return documentOf(node).defaultView;
    }

    function isRendered(element) {
        const view = viewOf(element);
        if (!view || rectsOf(element).length === 0)
            return false;
        return view.getComputedStyle(element).visibility !== 'hidden';
    }

    // Whether an element is shown, by its style alone: this asks for no
    // layout, which matters as it runs for every TEXTAREA the filler writes.
    // Some editors keep their box in the page, only wholly transparent.
    function isStyledHidden(element) {
        const view = viewOf(element);
        if (!view)
            return true;
        if (view.getComputedStyle(element).visibility === 'hidden')
            return true;
        for (let node = element; node; node = parentOf(node)) {
            const style = view.getComputedStyle(node);
            if (style.display === 'none' || style.opacity === '0')
                return true;
        }
        return false;
    }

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

    // The editable body of a frame of the page's own origin, as editors that
    // edit inside a frame of their own have it.
    function frameEditable(frame) {
        let inner = null;
        try {
            inner = frame.contentDocument;
        } catch (e) {
            inner = null;
        }
        if (!inner || !inner.body || !inner.defaultView)
            return null;
        if (inner.defaultView.origin !== viewOf(frame).origin)
            return null;
        if (inner.body.isContentEditable || String(inner.designMode).toLowerCase() === 'on')
            return inner.body;
        return null;
    }

    // The editing hosts in and under root, each with the element that stands
    // for it in root's document (itself, or the frame that holds it).
    function editablesIn(root) {
        const found = [];
        const consider = (element) => {
            const tag = tagOf(element);
            if (tag === 'IFRAME' || tag === 'FRAME') {
                const body = frameEditable(element);
                if (body && isRendered(element))
                    found.push({ host: body, anchor: element });
                return;
            }
            // A code editor that takes its typing through a box of its own
            // shows the text in elements that cannot be edited: the box is
            // its input, the editor itself what the user sees.
            if (classesOf(element).contains(codeEditorClass)) {
                const input = codeInputOf(element);
                if (input && isRendered(element))
                    found.push({ host: element, anchor: element, input: input });
                return;
            }
            const parent = parentOf(element);
            if (isEditable(element) && !(parent && isEditable(parent)) && isRendered(element))
                found.push({ host: element, anchor: element });
        };
        consider(root);
        for (const element of findAll(root, editorPlaceSelector))
            consider(element);
        return found;
    }

    // The input box of a code editor that has no editable area, as the
    // desktop form of CodeMirror 5 has it: a TEXTAREA of its own, first in
    // the editor and outside the lines it shows.
    const codeEditorClass = 'CodeMirror';
    function codeInputOf(editor) {
        if (findAll(editor, '[contenteditable]').length > 0)
            return null;
        const input = findAll(editor, 'textarea')[0];
        return input && !attributeOf(input, 'name') ? input : null;
    }
    const editorPlaceSelector = '[contenteditable], iframe, frame, .' + codeEditorClass;

    function byDocumentOrder(a, b) {
        const position = positionOf(a, b);
        if (position & Node.DOCUMENT_POSITION_FOLLOWING)
            return -1;
        if (position & Node.DOCUMENT_POSITION_PRECEDING)
            return 1;
        return 0;
    }

    // Editors that replace a box name their parts after the box's id.
    function editableNamedAfter(box) {
        const doc = box.ownerDocument;
        const keys = [box.id, box.getAttribute('name')].filter((key) => key);
        for (const key of keys) {
            const frame = doc.getElementById(key + '_ifr');
            if (frame) {
                const body = frameEditable(frame);
                if (body)
                    return { host: body, anchor: frame };
            }
            const container = doc.getElementById('cke_' + key);
            if (container) {
                const inside = editablesIn(container);
                if (inside.length > 0)
                    return inside[0];
            }
        }
        if (box.id) {
            for (const element of doc.querySelectorAll('[input]')) {
                if (attributeOf(element, 'input') === box.id && isEditable(element))
                    return { host: element, anchor: element };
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
        if (value === '' || /[\s<]/.test(value))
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

    // An editor whose parts are named after some box belongs to that box.
    function editableNamedAfterOther(editable) {
        if (String(idOf(editable.anchor)).endsWith('_ifr') || attributeOf(editable.host, 'data-id'))
            return true;
        for (let element = editable.anchor; element; element = parentOf(element)) {
            if (String(idOf(element)).startsWith('cke_'))
                return true;
        }
        return false;
    }

    // Boxes and editors pair up in the order they stand: one each, by
    // position, when there are as many of each; otherwise a box takes the
    // editor right after it, or else the one right before it that no other
    // box stands right before.
    function pairedEditable(box, editables, boxes) {
        const sources = boxes.filter((candidate) => !holdsForeignValue(candidate, null));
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

    function kindOf(host) {
        return knownEditors.find((known) => closest(host, known.within) !== null) || otherEditor;
    }

    // The places where an editor may stand, read once per run of the
    // caller's script: the filler asks about every box it writes, and each
    // write may leave the page's style to be worked out again, so the common
    // answer (no editor near this box) must come from the markup alone.
    let placesByDocument = null;

    function editorPlaces(doc) {
        if (placesByDocument === null) {
            placesByDocument = new Map();
            queueMicrotask(() => { placesByDocument = null; });
        }
        let places = placesByDocument.get(doc);
        if (places === undefined) {
            places = Array.from(doc.querySelectorAll(editorPlaceSelector))
                .filter((element) => String(attributeOf(element, 'contenteditable')).toLowerCase() !== 'false');
            placesByDocument.set(doc, places);
        }
        return places;
    }

    // The outer parts of editors in the document, read once per run as the
    // places are: most boxes have none near them.
    let framesByDocument = null;

    function editorFramesOf(doc) {
        if (framesByDocument === null) {
            framesByDocument = new Map();
            queueMicrotask(() => { framesByDocument = null; });
        }
        let frames = framesByDocument.get(doc);
        if (frames === undefined) {
            frames = Array.from(doc.querySelectorAll(editorFrames));
            framesByDocument.set(doc, frames);
        }
        return frames;
    }

    // The containers an editor of the box may stand in, narrowest first.
    function containers(box) {
        const form = box.form;
        const body = documentOf(box).body;
        const found = [];
        for (let container = parentOf(box); container && found.length <= containerLevels; container = parentOf(container)) {
            found.push(container);
            if (container === form || container === body)
                break;
        }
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
        if (!widest || !editorPlaces(documentOf(box)).some((place) => contains(widest, place)))
            return null;
        if (!isHiddenSourceBox(box))
            return null;
        let editable = editableNamedAfter(box);
        if (!editable) {
            const near = neighbourhood(box);
            if (near)
                editable = pairedEditable(box, near.editables, near.boxes);
        }
        if (!editable || holdsForeignValue(box, editable))
            return null;
        const kind = kindOf(editable.host);
        if (kind.starting(editable.host))
            return null;
        return { box: box, host: editable.host, anchor: editable.anchor, input: editable.input || null, kind: kind };
    }

    function escapeHtml(text) {
        return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
    }

    // Runs of spaces stay as typed rather than collapse as markup would;
    // some editors fold a space and a no-break space into one, so a run is
    // no-break spaces alone.
    function lineHtml(line) {
        return escapeHtml(line).replace(/ {2,}/g, (run) => '&nbsp;'.repeat(run.length))
            .replace(/^ /, '&nbsp;').replace(/ $/, '&nbsp;');
    }

    // Each pair of line breaks ends a paragraph; a single one stays a line
    // break inside it. In an editor without line breaks inside a paragraph,
    // each line is one.
    function textHtml(text, kind) {
        const paragraph = (inner) => '<p>' + (inner === '' ? '<br>' : inner) + '</p>';
        if (!kind.lineBreaks)
            return text.split('\n').map((line) => paragraph(lineHtml(line))).join('');
        return text.split('\n\n').map((block) => paragraph(block.split('\n').map(lineHtml).join('<br>'))).join('');
    }

    // The clipboard of a paste: the text alone, or the text with its markup.
    function transfer(text, html) {
        const data = new DataTransfer();
        data.setData('text/plain', text);
        if (html !== null)
            data.setData('text/html', html);
        return data;
    }

    // A code editor with an input box of its own selects all of its text
    // when that box has the keys for it, as any editor on the desktop does.
    function keyPress(input, init) {
        const view = viewOf(input);
        for (const type of ['keydown', 'keyup']) {
            input.dispatchEvent(new KeyboardEvent(type, Object.assign({
                bubbles: true, cancelable: true, composed: true, view: view,
            }, init)));
        }
    }

    const selectAllKey = { key: 'a', code: 'KeyA', keyCode: 65, which: 65, ctrlKey: true };

    function selectInput(input) {
        if (input.ownerDocument.activeElement !== input)
            input.focus({ preventScroll: true });
        keyPress(input, selectAllKey);
    }

    // Editors that keep a selection of their own trust the browser's only
    // while they have the focus; without it they put back the one they kept.
    function selectContents(host) {
        const doc = host.ownerDocument;
        if (doc.activeElement !== host)
            host.focus({ preventScroll: true });
        const range = doc.createRange();
        range.selectNodeContents(host);
        const selection = viewOf(host).getSelection();
        selection.removeAllRanges();
        selection.addRange(range);
        // Editors follow the selection through this event, which the browser
        // sends only later; they need to know it now, before the paste.
        doc.dispatchEvent(new Event('selectionchange'));
    }

    // The editable area has the focus for the paste and editors scroll to
    // what they insert; the user's focus and the page's scroll position come
    // back as they were.
    function keepFocusAndScroll(host) {
        const views = [];
        for (let view = viewOf(host); view; view = view === view.parent ? null : view.parent) {
            let active = null;
            try {
                active = view.document.activeElement;
            } catch (e) {
                break;
            }
            views.push({ view: view, active: active, x: view.scrollX, y: view.scrollY });
        }
        return views;
    }

    function restoreFocusAndScroll(kept) {
        for (let k = kept.length - 1; k >= 0; --k) {
            const { view, active } = kept[k];
            const doc = view.document;
            if (doc.activeElement === active)
                continue;
            if (active && active !== doc.body && active.isConnected && typeof active.focus === 'function')
                active.focus({ preventScroll: true });
            else if (doc.activeElement && typeof doc.activeElement.blur === 'function')
                doc.activeElement.blur();
        }
        for (const { view, x, y } of kept) {
            if (view.scrollX !== x || view.scrollY !== y)
                view.scrollTo(x, y);
        }
    }

    // The editable element beside the editor's area where an editor that
    // lets the browser paste into a catcher of its own has moved the focus
    // after it heard of the paste; null when it moved none.
    function pasteCatcher(host) {
        const active = host.ownerDocument.activeElement;
        if (!active || active === host || contains(host, active) || !isEditable(active))
            return null;
        return active;
    }

    const editorSettleDelays = [0, 50, 250, 1000];

    function insideEditor(handle, element) {
        return element === handle.anchor || contains(handle.host, element) || contains(handle.anchor, element);
    }

    // Replaces what the editor holds with html (text the plain-text form of
    // the same; with html null, the text alone), through the editor's own
    // handling of a paste; an editable area that takes no paste gets an
    // editing command, which the page sees as input. Typed, the text comes
    // as typing does, never as a paste.
    function replaceContent(handle, text, html, typed) {
        const host = handle.host;
        const input = handle.input;
        if (!host.isConnected || (input ? !input.isConnected : !host.isContentEditable))
            return false;
        const doc = host.ownerDocument;
        const target = input || host;
        const select = () => {
            if (input) {
                selectInput(input);
            } else {
                // A code editor follows the browser's selection only while
                // its window has the focus; its own keys select all the same.
                if (handle.kind.keysSelect)
                    keyPress(host, selectAllKey);
                selectContents(host);
            }
        };
        const kept = keepFocusAndScroll(host);
        try {
            select();
            if (text === '' && html === null) {
                // Nothing to paste: the selection goes as a key would take it.
                if (input)
                    keyPress(input, { key: 'Delete', code: 'Delete', keyCode: 46, which: 46 });
                else
                    doc.execCommand('delete', false);
                return true;
            }
            const paste = typed ? null : new ClipboardEvent('paste', {
                clipboardData: transfer(text, html), bubbles: true, cancelable: true, composed: true,
            });
            if ((paste === null || target.dispatchEvent(paste)) && !input) {
                // An editor that lets the browser paste into a catcher of its
                // own, and reads that a moment later, has moved the focus
                // there: the paste goes where the browser would put it.
                const catcher = paste === null ? null : pasteCatcher(host);
                if (catcher === null && paste !== null)
                    select();
                const before = new InputEvent('beforeinput', typed
                    ? { inputType: 'insertText', data: text, bubbles: true, cancelable: true, composed: true }
                    : { inputType: 'insertFromPaste', dataTransfer: transfer(text, html),
                        bubbles: true, cancelable: true, composed: true });
                if ((catcher || host).dispatchEvent(before)) {
                    if (html !== null)
                        doc.execCommand('insertHTML', false, html);
                    else
                        doc.execCommand('insertText', false, text);
                }
            }
        } catch (e) {
            return false;
        } finally {
            restoreFocusAndScroll(kept);
        }
        // Some editors insert a pasted text a moment later, or take the focus
        // and scroll to it a moment after they had it, each on a timer of
        // their own (later still on a busy machine); the focus and the page go
        // back once they have, unless the user has clicked or typed since.
        const topView = kept[kept.length - 1];
        let userActed = false;
        const noteUser = (event) => {
            if (event.isTrusted)
                userActed = true;
        };
        const userEvents = ['pointerdown', 'keydown', 'wheel'];
        for (const type of userEvents)
            topView.view.addEventListener(type, noteUser, { capture: true, passive: true });
        const giveBack = () => {
            if (userActed)
                return;
            let active = null;
            try {
                active = topView.view.document.activeElement;
            } catch (e) {
                return;
            }
            if (active && active !== topView.active && insideEditor(handle, active)) {
                restoreFocusAndScroll(kept);
                return;
            }
            for (const { view, x, y } of kept) {
                if (view.scrollX !== x || view.scrollY !== y)
                    view.scrollTo(x, y);
            }
        };
        for (const delay of editorSettleDelays)
            setTimeout(giveBack, delay);
        setTimeout(() => {
            for (const type of userEvents)
                topView.view.removeEventListener(type, noteUser, true);
        }, editorSettleDelays[editorSettleDelays.length - 1] + 1);
        return true;
    }

    // An editor that asks about any paste that looks like markup takes the
    // text as typing does, in paragraphs, in one editing step (one input
    // event, as editors that save their box at most once a moment follow).
    function fill(handle, text) {
        if (!handle)
            return false;
        const plain = String(text).replace(/\r\n?/g, '\n');
        const typed = handle.input === null && handle.kind.typed;
        if (handle.input !== null || handle.kind.plainText || handle.kind.textPaste)
            return replaceContent(handle, plain, null, typed);
        return replaceContent(handle, plain, textHtml(plain, handle.kind), typed);
    }

    // The text a plain-text editor shows, line by line; a line it shows
    // empty holds a space of no width, or nothing.
    function shownText(handle) {
        const lines = findAll(handle.host, '.CodeMirror-line, .cm-line');
        if (lines.length === 0)
            return handle.host.innerText.replace(/\n$/, '');
        return Array.from(lines, (line) => line.textContent.replace(/\u200b/g, '')).join('\n');
    }

    function snapshot(handle) {
        if (!handle || !handle.host.isConnected)
            return null;
        if (handle.input !== null || handle.kind.plainText)
            return { text: shownText(handle), plain: true };
        return { html: handle.host.innerHTML, text: handle.host.innerText };
    }

    function restore(handle, saved) {
        if (!handle || !saved || typeof saved.text !== 'string')
            return false;
        if (saved.plain === true)
            return replaceContent(handle, saved.text, null, handle.input === null && handle.kind.typed);
        if (typeof saved.html !== 'string')
            return false;
        // An empty editor holds an empty paragraph; a paste of nothing at all
        // would be passed over.
        const empty = saved.text.trim() === '' && !/<(img|video|iframe|table|hr)\b/i.test(saved.html);
        if (!replaceContent(handle, empty ? '' : saved.text, empty ? '<p><br></p>' : saved.html, handle.kind.typed))
            return false;
        // An editor that takes only the text of a paste passes over that
        // one too: what it still holds goes as a key would take it.
        if (empty && handle.host.isConnected && handle.host.innerText.trim() !== '')
            return replaceContent(handle, '', null, false);
        return true;
    }

    function name(handle) {
        return handle ? handle.kind.name : '';
    }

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
            for (const frame of findAll(container, editorFrames)) {
                if (contains(frame, box) || !isRendered(frame))
                    continue;
                const known = knownEditors.find((kind) => closest(frame, kind.within) !== null
                    || findAll(frame, kind.within).length > 0);
                return (known || otherEditor).name;
            }
        }
        return '';
    }

    // The article as the paragraphs of escaped markup that a paste shows.
    function markupOf(text) {
        return textHtml(String(text).replace(/\r\n?/g, '\n'), otherEditor);
    }

    return {
        editorFor: editorFor, fill: fill, snapshot: snapshot, restore: restore, name: name,
        undrivable: undrivable, markupOf: markupOf,
    };
})()
