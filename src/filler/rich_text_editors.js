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
        name: 'rich-text editor', frame: '', lineBreaks: true, plainText: false, typed: false, keysSelect: false, textPaste: false,
        blocks: false, partialView: false, ownModel: false, starting: never,
    };
    // Editors made of one editable area per block end with the article in
    // their first block, split by the editor into blocks of its own, and
    // every other block gone; Editor.js drops the line breaks of pasted
    // markup, so it takes the text, each line a block. Code editors draw only the
    // lines in view. Medium Editor takes a paste as plain text, a paragraph
    // per line with runs of spaces folded, where typing keeps both. Editors
    // on Slate keep their content in a model of their own that the
    // browser's editing commands never reach: what such a command shows in
    // their area is not what they hold, nor what the form sends.
    const knownEditors = [
        { within: '.ck-editor__editable', frame: '.ck-editor', name: 'CKEditor 5', starting: holdsNoParagraph },
        { within: '.ql-editor', frame: '.ql-container', name: 'Quill', lineBreaks: false },
        { within: '.mce-content-body', frame: '.tox-tinymce, .mce-tinymce', name: 'TinyMCE', starting: holdsNoParagraph },
        { within: '.cke_editable', frame: '.cke', name: 'CKEditor 4' },
        { within: '.note-editable', name: 'Summernote' },
        { within: '.sun-editor-editable, .sun-editor', name: 'SunEditor' },
        { within: '.jodit-wysiwyg, .jodit_wysiwyg, .jodit', name: 'Jodit', typed: true },
        { within: '.md-mode, .te-md-container', name: 'Toast UI', plainText: true, typed: true },
        { within: '.toastui-editor, .tui-editor', name: 'Toast UI', typed: true, lineBreaks: false },
        { within: '.EasyMDEContainer', name: 'EasyMDE', plainText: true, keysSelect: true, partialView: true },
        { within: '.bytemd', name: 'ByteMD', plainText: true, keysSelect: true, partialView: true },
        { within: '.CodeMirror, .cm-editor', name: 'CodeMirror', plainText: true, keysSelect: true, partialView: true },
        { within: '.ace_editor', name: 'Ace', plainText: true, keysSelect: true, partialView: true },
        { within: '.monaco-editor', name: 'Monaco', plainText: true, keysSelect: true, partialView: true },
        { within: 'trix-editor', name: 'Trix', textPaste: true },
        { within: '.trumbowyg-box', name: 'Trumbowyg' },
        { within: '.fr-box, .fr-element', name: 'Froala' },
        { within: '.medium-editor-element', name: 'Medium Editor', typed: true },
        { within: '.codex-editor', name: 'Editor.js', blocks: true, textPaste: true },
        { within: '.block-editor-block-list__layout, .is-root-container', name: 'block editor', blocks: true },
        { within: '.DraftEditor-root', name: 'Draft.js' },
        { within: '[data-lexical-editor]', name: 'Lexical' },
        { within: '.w-e-text-container', name: 'wangEditor', ownModel: true },
        { within: '[data-slate-editor]', name: 'Slate', ownModel: true },
        { within: '.bn-container, .bn-editor', name: 'BlockNote' },
        { within: '.milkdown', name: 'Milkdown' },
        { within: '.tiptap', name: 'Tiptap' },
        { within: '.ProseMirror', name: 'ProseMirror' },
    ].map((known) => Object.assign({}, otherEditor, known));

    // The outer parts of editors that replace a box, by which an editor
    // the filler cannot type into is still known for what it is.
    const editorFrames = '.tox-tinymce, .mce-tinymce, .ck-editor, .cke, .ql-container, .note-editor, .sun-editor, '
        + '.jodit-container, .jodit, .toastui-editor-defaultUI, .tui-editor-defaultUI, .EasyMDEContainer, '
        + '.editor-toolbar, .CodeMirror, .cm-editor, .ace_editor, .monaco-editor, .ProseMirror, trix-editor, '
        + '.fr-box, .redactor-box, .trumbowyg-box, .wysihtml5-sandbox, .medium-editor-element, .pell, .w-md-editor, '
        + '.codex-editor, .bytemd, .w-e-text-container, .DraftEditor-root, [data-lexical-editor], [data-slate-editor], '
        + '.block-editor-writing-flow, .milkdown, .bn-container';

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
    const matchesSelector = method(Element.prototype, 'matches');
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
    function editablesIn(root, depth = 0) {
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
            if (matchesSelector(element, codeEditorSelector)) {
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
        consider(root);
        for (const element of findAll(root, editorPlaceSelector))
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
    const helperClasses = '.ql-clipboard';

    function isEditorHelper(element) {
        if (matchesSelector(element, helperClasses))
            return true;
        const rect = element.getBoundingClientRect();
        if (rect.width < 4 || rect.height < 4)
            return true;
        const view = viewOf(element);
        return rect.right + view.scrollX <= 0 || rect.bottom + view.scrollY <= 0;
    }

    function sameOriginBody(frame) {
        let inner = null;
        try {
            inner = frame.contentDocument;
        } catch (e) {
            inner = null;
        }
        if (!inner || !inner.body || !inner.defaultView || inner.defaultView.origin !== viewOf(frame).origin)
            return null;
        return inner.body;
    }

    // The input box of a code editor that has no editable area, as the
    // desktop form of CodeMirror 5 has it: a TEXTAREA of its own, first in
    // the editor and outside the lines it shows.
    const codeEditorSelector = '.CodeMirror, .ace_editor, .monaco-editor';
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
    const editorPlaceSelector = '[contenteditable], iframe, frame, ' + codeEditorSelector;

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
        const doc = documentOf(editable.anchor);
        // Editors name their parts after the box's id, or its name where it
        // has no id.
        const namedBox = (key) => {
            if (!key)
                return false;
            const candidates = [doc.getElementById(key), ...doc.getElementsByName(key)];
            return candidates.some((box) => box !== null && mayBeSourceBox(box) && Boolean(attributeOf(box, 'name')));
        };
        const anchorId = String(idOf(editable.anchor));
        if (anchorId.endsWith('_ifr') && namedBox(anchorId.slice(0, -'_ifr'.length)))
            return true;
        if (namedBox(attributeOf(editable.host, 'data-id')))
            return true;
        for (let element = editable.anchor; element; element = parentOf(element)) {
            const id = String(idOf(element));
            if (id.startsWith('cke_') && namedBox(id.slice('cke_'.length)))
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

    function kindOf(host) {
        return knownEditors.find((known) => closest(host, known.within) !== null) || otherEditor;
    }

    // What a document holds of editors, read once per run of the caller's
    // script: the filler asks about every box it writes, and each write may
    // leave the page's style to be worked out again, so the common answer
    // (no editor near this box) must come from the markup alone.
    let surveysByDocument = null;

    function surveyOf(doc) {
        if (surveysByDocument === null) {
            surveysByDocument = new Map();
            queueMicrotask(() => { surveysByDocument = null; });
        }
        let survey = surveysByDocument.get(doc);
        if (survey === undefined) {
            survey = { classed: null, classes: null, places: null, frames: null, visualFrames: undefined };
            surveysByDocument.set(doc, survey);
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

    // The elements of a document that match a search, each once.
    function findInDocument(doc, search) {
        const found = new Set();
        if (search.names) {
            const survey = surveyOf(doc);
            if (survey.classed === null) {
                survey.classed = Array.from(doc.querySelectorAll('[class]'));
                survey.classes = survey.classed.map((element) => String(attributeOf(element, 'class')));
            }
            const pattern = doc.compatMode === 'BackCompat' ? search.folded : search.exact;
            for (let at = 0; at < survey.classed.length; ++at) {
                if (pattern.test(survey.classes[at]))
                    found.add(survey.classed[at]);
            }
        }
        for (const tag of search.tags) {
            const tagged = doc.getElementsByTagName(tag);
            for (let at = 0; at < tagged.length; ++at)
                found.add(tagged[at]);
        }
        if (search.others !== '')
            doc.querySelectorAll(search.others).forEach((element) => found.add(element));
        return Array.from(found);
    }

    const placeSearch = searchFor(editorPlaceSelector);
    const frameSearch = searchFor(editorFrames);

    // The places where an editor may stand.
    function editorPlaces(doc) {
        const survey = surveyOf(doc);
        if (survey.places === null) {
            survey.places = findInDocument(doc, placeSearch)
                .filter((element) => String(attributeOf(element, 'contenteditable')).toLowerCase() !== 'false');
        }
        return survey.places;
    }

    // The outer parts of editors in the document, read once per run as the
    // places are: most boxes have none near them.
    function editorFramesOf(doc) {
        const survey = surveyOf(doc);
        if (survey.frames === null)
            survey.frames = findInDocument(doc, frameSearch);
        return survey.frames;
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
        const doc = documentOf(box);
        const keys = [idOf(box), attributeOf(box, 'name')].filter((key) => key);
        for (const key of keys) {
            if (doc.getElementById(key + '_ifr') || doc.getElementById('cke_' + key)
                || doc.getElementById(key + '_parent'))
                return true;
        }
        const near = containers(box);
        const widest = near[near.length - 1];
        if (!widest)
            return false;
        return editorFramesOf(doc).some((frame) => contains(widest, frame) && !contains(frame, box));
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
    const backspaceKey = { key: 'Backspace', code: 'Backspace', keyCode: 8, which: 8 };

    // Gives the area the focus. A window without the system's focus (a
    // browser in the background) moves it without a word to the page:
    // editors that follow the focus through its events hear of it all the
    // same.
    function focusArea(area) {
        let told = false;
        const note = () => {
            told = true;
        };
        area.addEventListener('focus', note, { capture: true, once: true });
        area.focus({ preventScroll: true });
        area.removeEventListener('focus', note, { capture: true });
        if (told || area.ownerDocument.activeElement !== area)
            return;
        const view = viewOf(area);
        area.dispatchEvent(new FocusEvent('focus', { composed: true, view: view }));
        area.dispatchEvent(new FocusEvent('focusin', { bubbles: true, composed: true, view: view }));
    }

    // Whether the browser's selection holds everything the area holds.
    function selectsAll(host) {
        const selection = viewOf(host).getSelection();
        if (!selection || selection.rangeCount === 0)
            return false;
        const range = selection.getRangeAt(0);
        if (!contains(host, range.commonAncestorContainer) && range.commonAncestorContainer !== host)
            return false;
        const all = host.ownerDocument.createRange();
        all.selectNodeContents(host);
        return range.toString().replace(/\s+/g, '') === all.toString().replace(/\s+/g, '');
    }

    // Selects what the editor holds as a person's select-all does: the
    // browser's own command, whose selection editors take for the user's.
    // Editors that keep a selection of their own trust the browser's only
    // while they have the focus; without it they put back the one they kept.
    function selectContents(handle) {
        const host = handle.host;
        const input = handle.input;
        if (input) {
            if (input.ownerDocument.activeElement !== input)
                focusArea(input);
            keyPress(input, selectAllKey);
            return;
        }
        const doc = host.ownerDocument;
        if (doc.activeElement !== host && !contains(host, doc.activeElement))
            focusArea(host);
        // A code editor follows the browser's selection only while its
        // window has the focus; its own keys select all the same.
        if (handle.kind.keysSelect)
            keyPress(host, selectAllKey);
        if (!selectsAll(host)) {
            try {
                doc.execCommand('selectAll', false);
            } catch (e) {
                // A page may refuse the command; the range below stands in.
            }
        }
        if (!selectsAll(host)) {
            const range = doc.createRange();
            range.selectNodeContents(host);
            const selection = viewOf(host).getSelection();
            selection.removeAllRanges();
            selection.addRange(range);
        }
        // Editors follow the selection through the browser's own
        // selectionchange event, which comes a moment later: the text is
        // put in only after it. One sent now would come before the editor
        // has the focus it gets with it (Draft.js keeps its old selection).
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
        return element === handle.anchor || contains(handle.host, element) || contains(handle.anchor, element)
            || (handle.blocks !== null && contains(handle.blocks, element));
    }

    // The blocks of an editor made of one editable area per block, in order.
    function blocksOf(handle) {
        if (handle.blocks === null || !handle.blocks.isConnected)
            return [];
        return Array.from(findAll(handle.blocks, '[contenteditable]')).filter((element) => isEditable(element)
            && !(parentOf(element) && isEditable(parentOf(element))));
    }

    // An editor made of blocks keeps only its first: the others are emptied
    // and then taken away as a person's backspace in an empty block does.
    // Block editors learn which block the user is in from the browser's
    // selection events, some only a while after the last one: each step
    // waits for that. Runs `done` once the blocks are cleared.
    const blockSettles = 250;

    function clearOtherBlocks(handle, done) {
        const blocks = blocksOf(handle);
        if (blocks.length > 0)
            handle.host = blocks[0];
        const steps = [];
        for (let k = blocks.length - 1; k >= 1; --k) {
            const block = blocks[k];
            steps.push(() => {
                if (!block.isConnected)
                    return;
                focusArea(block);
                block.ownerDocument.execCommand('selectAll', false);
                if (block.textContent !== '')
                    block.ownerDocument.execCommand('delete', false);
            });
            steps.push(() => {
                if (!block.isConnected)
                    return;
                const range = block.ownerDocument.createRange();
                range.selectNodeContents(block);
                range.collapse(true);
                const selection = viewOf(block).getSelection();
                selection.removeAllRanges();
                selection.addRange(range);
            });
            steps.push(() => {
                if (block.isConnected)
                    keyPress(block, backspaceKey);
            });
        }
        const next = (index) => {
            if (index >= steps.length) {
                done();
                return;
            }
            try {
                steps[index]();
            } catch (e) {
                // What a block keeps is found when the editor is read back.
            }
            // The editor's own timers, which it waits for, are held back
            // as much as the page's.
            setTimeout(() => next(index + 1), blockSettles);
        };
        next(0);
    }

    // Deletes the selection as the delete key does: editors that keep their
    // content in a state of their own hear of it first (the browser's own
    // command announces nothing), the browser deletes it unless they did.
    function deleteSelection(host) {
        const before = new InputEvent('beforeinput', {
            inputType: 'deleteContentBackward', bubbles: true, cancelable: true, composed: true,
        });
        if (host.dispatchEvent(before))
            host.ownerDocument.execCommand('delete', false);
    }

    // One way of putting the text in, after everything was selected: a
    // paste, typing (the text announced as typed, then the browser's own
    // insertion), or the browser's editing command alone, whose input the
    // page hears from the browser itself.
    // An element with an edit context takes text only as an input method
    // hands it over: an update that puts the text in place of its
    // selection. Neither a paste nor the browser's editing commands reach it.
    function editContextOf(element) {
        return element && element.editContext ? element.editContext : null;
    }

    function updateEditContext(context, text) {
        const start = Math.min(context.selectionStart, context.selectionEnd);
        const end = Math.max(context.selectionStart, context.selectionEnd);
        context.dispatchEvent(new TextUpdateEvent('textupdate', {
            updateRangeStart: start, updateRangeEnd: end, text: text,
            selectionStart: start + text.length, selectionEnd: start + text.length,
        }));
    }

    function insert(handle, way, text, html) {
        const host = handle.host;
        const input = handle.input;
        const doc = (input || host).ownerDocument;
        // Nothing to put in: the delete key below takes the selection.
        const context = editContextOf(input);
        if (context !== null && text !== '') {
            updateEditContext(context, text);
            return;
        }
        if (text === '' && html === null) {
            // Nothing to put in: the selection goes as a key would take it.
            if (input)
                keyPress(input, { key: 'Delete', code: 'Delete', keyCode: 46, which: 46 });
            else
                deleteSelection(host);
            return;
        }
        if (input) {
            if (way === 'paste') {
                input.dispatchEvent(new ClipboardEvent('paste', {
                    clipboardData: transfer(text, null), bubbles: true, cancelable: true, composed: true,
                }));
            } else {
                doc.execCommand('insertText', false, text);
            }
            return;
        }
        if (way === 'command') {
            if (!selectsAll(host))
                selectContents(handle);
            // Nothing to put back but an empty paragraph: the selection goes
            // as a key would take it.
            if (text === '')
                deleteSelection(host);
            else
                doc.execCommand('insertText', false, text);
            return;
        }
        // A block editor puts pasted paragraphs in blocks of their own after
        // the block of the caret, which it replaces only when it is empty.
        if (handle.blocks !== null && way === 'paste' && host.textContent !== '')
            doc.execCommand('delete', false);
        const paste = way === 'paste' ? new ClipboardEvent('paste', {
            clipboardData: transfer(text, html), bubbles: true, cancelable: true, composed: true,
        }) : null;
        if (paste !== null && !host.dispatchEvent(paste))
            return;
        // An editor that lets the browser paste into a catcher of its own,
        // and reads that a moment later, has moved the focus there: the
        // paste goes where the browser would put it.
        const catcher = paste === null ? null : pasteCatcher(host);
        if (catcher === null && !selectsAll(host))
            selectContents(handle);
        const before = new InputEvent('beforeinput', paste === null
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

    // Words and numbers, by which what an editor shows is compared with the
    // text it should hold: editors differ in the spaces, line ends and
    // marks they show around them.
    function wordsOf(text) {
        return String(text).toLowerCase().match(/[\p{L}\p{N}]+/gu) || [];
    }

    function lettersOf(text) {
        return String(text).toLowerCase().replace(/[^\p{L}\p{N}]+/gu, '');
    }

    // Whether what the editor shows is the text wanted and no longer what it
    // held before. Editors that draw only the lines in view (code editors)
    // show a part of a long text; that part must be the text's own. An
    // editor that makes markup of what looks like it (a markdown editor
    // showing bold text) shows nearly all of the words.
    function showsText(handle, shown, wanted, previous) {
        // An empty paragraph left before the text is what remains of the
        // old content (an editor that replaced it only in part).
        if (lettersOf(wanted) !== '' && startsWithEmptyLine(shown) && !startsWithEmptyLine(wanted))
            return false;
        const got = lettersOf(shown);
        const want = lettersOf(wanted);
        if (got === want)
            return want !== '' || String(shown).trim() === '';
        const before = lettersOf(previous);
        if (before !== '' && !want.includes(before) && got.includes(before))
            return false;
        if (handle.kind.partialView && got.length < want.length)
            return (got.length >= Math.min(want.length, 40) && want.includes(got)) || showsOwnLines(shown, wanted);
        const gotWords = wordsOf(shown);
        const wantWords = wordsOf(wanted);
        if (wantWords.length === 0)
            return false;
        let matched = 0;
        let at = 0;
        for (const word of wantWords) {
            const found = gotWords.indexOf(word, at);
            if (found >= 0 && found - at <= 8) {
                ++matched;
                at = found + 1;
            }
        }
        if (matched < 0.9 * wantWords.length)
            return false;
        const extra = gotWords.length - matched;
        return extra <= Math.max(3, Math.ceil(0.05 * wantWords.length)) + (wantWords.length - matched);
    }

    function startsWithEmptyLine(text) {
        return /^[ \t\u00a0\u200b\ufeff]*\n/.test(String(text));
    }

    // Whether the few lines a code editor shows are whole lines of the text,
    // one after another, as a view scrolled to the end of a short text has
    // them.
    function showsOwnLines(shown, wanted) {
        const linesOf = (text) => String(text).split('\n').map(lettersOf).filter((line) => line !== '');
        const got = linesOf(shown);
        const want = linesOf(wanted);
        if (got.length === 0)
            return false;
        for (let at = want.indexOf(got[0]); at >= 0; at = want.indexOf(got[0], at + 1)) {
            if (got.every((line, k) => want[at + k] === line))
                return true;
        }
        return false;
    }

    function shownNow(handle) {
        // A block editor's own parts (its toolbars and menus) stand beside
        // the blocks.
        if (handle.blocks !== null && handle.blocks.isConnected)
            return blocksOf(handle).map((block) => block.innerText).join('\n');
        if (!handle.host.isConnected)
            return '';
        return handle.input !== null || handle.kind.plainText ? shownText(handle) : ownText(handle.host);
    }

    // The ways an editor is tried, in order: the first that leaves the text
    // in the editor stands. An editor that asks about a paste of markup
    // takes typing. An editor that has only just started may not yet follow
    // the selection: its own way is tried once more, and the browser's own
    // insertion is the last resort of all.
    // An editor with a model of its own hears of an emptying (a delete, announced
    // before the browser acts) but never of the browser's insertion.
    function waysFor(handle, typed, text) {
        const ways = typed ? ['type', 'type'] : ['paste', 'paste'];
        return handle.kind.ownModel && text !== '' ? ways : ways.concat(['command']);
    }

    // Runs fn after ms. A page in the background, or one never shown, runs
    // chained timers at most about once a second; its messages are not held
    // back, so its waits take them instead.
    function later(fn, ms) {
        if (document.visibilityState !== 'hidden') {
            setTimeout(fn, ms);
            return;
        }
        const end = performance.now() + ms;
        const channel = new MessageChannel();
        channel.port1.onmessage = () => {
            if (performance.now() < end) {
                channel.port2.postMessage(0);
                return;
            }
            channel.port1.close();
            fn();
        };
        channel.port2.postMessage(0);
    }

    // Filling takes a moment: the editor must hear of the selection before
    // the text comes, and only a while after the text came does it show
    // what it made of it. One editor is filled at a time, as each needs the
    // focus for it; the user's focus and place in the page come back after
    // each.
    // The queue is the window's, shared by every copy of this script that
    // runs in the program's world there.
    const queueKey = Symbol.for('scrivolt: editor jobs');
    if (!globalThis[queueKey])
        Object.defineProperty(globalThis, queueKey, { value: { jobs: [], running: false, current: null } });
    const queue = globalThis[queueKey];
    const selectionSettles = 20;
    const readBackDelays = [60, 250, 600, 1200];
    // Block editors make their blocks of a paste in steps of their own, some
    // on animation frames: the new blocks come a while later.
    const blockReadBackDelays = [60, 250, 600, 1200, 2500, 4000, 6000];

    function runNextJob() {
        if (queue.running || queue.jobs.length === 0)
            return;
        queue.running = true;
        const job = queue.jobs.shift();
        queue.current = job;
        const finish = (outcome) => {
            job.outcome = outcome;
            queue.running = false;
            runNextJob();
        };
        whenLinesDrawn(job, () => tryWay(job, 0, finish), finish);
    }

    // A code editor shows its text only as the lines it has drawn: before
    // it has drawn any, nothing tells its draft from an empty editor, and
    // one that draws only the lines in view of a long draft shows a part
    // of it. Its draft is read once the lines are there, and a draft it
    // does not show whole is left as it is, since Undo could not put it
    // back.
    const linesDrawnWithin = 4000;
    const codeLines = '.CodeMirror-line, .cm-line, .ace_line, .view-line';
    // What holds the whole text's height, drawn or not, and what scrolls it.
    const codeContents = '.cm-content, .CodeMirror-sizer, .ace_scrollbar-inner, .lines-content';
    const codeScrollers = '.ace_scrollbar-v, .CodeMirror-scroll, .cm-scroller, .monaco-scrollable-element';

    function whenLinesDrawn(job, go, finish) {
        const handle = job.handle;
        if (!handle.kind.partialView || job.saved === undefined) {
            go();
            return;
        }
        const end = Date.now() + linesDrawnWithin;
        const look = () => {
            if (job.cancelled) {
                finish('cancelled');
                return;
            }
            if (!handle.host.isConnected) {
                finish('failed');
                return;
            }
            const lines = findAll(handle.host, codeLines);
            if (lines.length === 0) {
                if (Date.now() < end)
                    later(look, 50);
                else
                    finish('failed');
                return;
            }
            const shown = shownText(handle);
            if (!drawsAllLines(handle, lines) && lettersOf(shown) !== '') {
                finish('failed');
                return;
            }
            if (job.saved !== null && job.saved.unread === true) {
                job.saved.text = shown;
                delete job.saved.unread;
            }
            job.previous = shown;
            go();
        };
        look();
    }

    // Whether the drawn lines run from the first line of the text to its
    // last: the first at the top of what the editor lays out for its text,
    // the last at its end, or, in an editor that leaves room after the last
    // line to scroll it up, ending inside its view.
    function drawsAllLines(handle, lines) {
        const first = lines[0].getBoundingClientRect();
        const last = lines[lines.length - 1].getBoundingClientRect();
        const lineHeight = Math.max(first.height, 1);
        const slack = 2 * lineHeight + 60;
        // The editable area of some is inside what scrolls it.
        const editor = closest(handle.host, codeEditorSelector + ', .cm-editor') || handle.host;
        const endsInView = () => Array.prototype.some.call(findAll(editor, codeScrollers), (scroller) =>
            scroller.scrollHeight > scroller.clientHeight + 1
            && last.bottom <= scroller.getBoundingClientRect().bottom - 1);
        for (const content of findAll(editor, codeContents)) {
            if (content.getClientRects().length === 0)
                continue;
            // CodeMirror 6 stands in for the lines it has not drawn with
            // gaps of their height; its content may be stretched to fill
            // the editor all the same.
            if (matchesSelector(content, '.cm-content')) {
                const gaps = Array.prototype.filter.call(content.children,
                    (child) => matchesSelector(child, '.cm-gap') && child.getBoundingClientRect().height > 0);
                if (gaps.length > 0)
                    return false;
                continue;
            }
            const whole = content.getBoundingClientRect();
            if (first.top - whole.top > lineHeight + 8)
                return false;
            if (last.bottom - first.top + slack < whole.height && !endsInView())
                return false;
        }
        return true;
    }

    function tryWay(job, index, finish) {
        const handle = job.handle;
        const way = job.ways[index];
        if (job.cancelled) {
            finish('cancelled');
            return;
        }
        if (way === undefined) {
            finish('failed');
            return;
        }
        // An editor slow to show what the last way gave it (a page in the
        // background runs its timers seldom) may show it by now: the text
        // is not put in twice.
        if (index > 0 && holdsText(job)) {
            settle(job, finish);
            return;
        }
        // A block editor may have replaced the block it was given with
        // blocks of its own: the next way starts from its first block.
        if (handle.blocks !== null && !handle.host.isConnected && blocksOf(handle).length > 0)
            handle.host = blocksOf(handle)[0];
        const host = handle.host;
        const input = handle.input;
        if (!host.isConnected || (input ? !input.isConnected : !host.isContentEditable)) {
            finish('failed');
            return;
        }
        const kept = keepFocusAndScroll(host);
        if (handle.blocks !== null && !job.blocksCleared) {
            job.blocksCleared = true;
            clearOtherBlocks(handle, () => {
                restoreFocusAndScroll(kept);
                tryWay(job, index, finish);
            });
            return;
        }
        try {
            selectContents(handle);
        } catch (e) {
            restoreFocusAndScroll(kept);
            tryWay(job, index + 1, finish);
            return;
        }
        (handle.blocks !== null ? setTimeout : later)(() => {
            if (job.cancelled) {
                restoreFocusAndScroll(kept);
                finish('cancelled');
                return;
            }
            // Nor when it shows it by the time the selection has settled.
            if (index > 0 && holdsText(job)) {
                restoreFocusAndScroll(kept);
                settle(job, finish);
                return;
            }
            job.inserted = true;
            try {
                insert(handle, way, job.text, job.html);
            } catch (e) {
                // Read back all the same: an editor may fail after it took
                // the text.
            }
            restoreFocusAndScroll(kept);
            giveBackLater(job, kept);
            readBack(job, index, 0, finish);
        }, handle.blocks !== null ? blockSettles : selectionSettles);
    }

    function holdsText(job) {
        try {
            return showsText(job.handle, shownNow(job.handle), job.text, job.previous);
        } catch (e) {
            return false;
        }
    }

    // An editor that keeps its content in a state of its own may show what
    // the browser put into its area for a moment, then draw its own state
    // again: the text counts only when it is still there a while later.
    const confirmDelay = 150;

    function readBack(job, index, check, finish) {
        const delays = job.handle.blocks !== null ? blockReadBackDelays : readBackDelays;
        later(() => {
            if (job.cancelled) {
                finish('cancelled');
                return;
            }
            const next = () => {
                if (check + 1 < delays.length)
                    readBack(job, index, check + 1, finish);
                else
                    tryWay(job, index + 1, finish);
            };
            if (!holdsText(job)) {
                if (!job.leadTrimmed && showsTextBelowEmptyLine(job)) {
                    job.leadTrimmed = true;
                    deleteLeadingEmptyBlock(job.handle, next);
                } else {
                    next();
                }
                return;
            }
            later(() => {
                if (holdsText(job))
                    settle(job, finish);
                else
                    next();
            }, confirmDelay);
        }, delays[check] - (check > 0 ? delays[check - 1] : 0));
    }

    // Once the editor shows the text, the filler leaves it as a person
    // would: the focus comes into it, stays a moment, and moves on, with
    // the events of that, as components that take the editor's content when
    // it loses the focus wait for. The focus went back at once after the
    // text came, before some editors had taken it in, and an editor that
    // follows the selection a moment after it changed hears of no leaving
    // unless it heard of the coming first. Runs `done` once it has left.
    const stayDelay = 120;

    function userIsIn(handle) {
        const kept = keepFocusAndScroll(handle.input || handle.host);
        const top = kept[kept.length - 1];
        return Boolean(top && top.active && top.active !== top.view.document.body && insideEditor(handle, top.active));
    }

    // A person who leaves for no other box clicks beside the editor, and
    // the selection leaves it too (editors that follow the selection learn
    // of the leaving so); a selection of theirs outside it stays.
    function selectionsOutside(handle, kept) {
        return kept.map(({ view }) => {
            const selection = view.getSelection();
            const ranges = [];
            for (let k = 0; selection && k < selection.rangeCount; ++k) {
                const range = selection.getRangeAt(k);
                if (!insideEditor(handle, range.commonAncestorContainer) && range.commonAncestorContainer !== handle.host)
                    ranges.push(range);
            }
            return ranges;
        });
    }

    function clearSelections(handle, kept, outside) {
        kept.forEach(({ view, active }, k) => {
            if (active && active !== view.document.body)
                return;
            const selection = view.getSelection();
            if (!selection || selection.rangeCount === 0)
                return;
            const range = selection.getRangeAt(0);
            if (!insideEditor(handle, range.commonAncestorContainer) && range.commonAncestorContainer !== handle.host)
                return;
            selection.removeAllRanges();
            for (const one of outside[k])
                selection.addRange(one);
        });
    }

    function leave(job, done) {
        const handle = job.handle;
        const target = handle.input || handle.host;
        // The user was in the editor: it is theirs to leave.
        if (!target.isConnected || job.userIn) {
            done();
            return;
        }
        const kept = keepFocusAndScroll(target);
        const top = kept[kept.length - 1];
        // Where the focus was before the fill, unless the editor took it
        // back since.
        for (const one of kept) {
            if (one.active && one.active !== one.view.document.body && insideEditor(handle, one.active))
                one.active = null;
        }
        const outside = selectionsOutside(handle, kept);
        focusArea(target);
        later(() => {
            let left = false;
            const note = () => {
                left = true;
            };
            try {
                const active = top.view.document.activeElement;
                // Unless the user has gone on elsewhere meanwhile.
                if (active === top.active || !active || active === top.view.document.body || insideEditor(handle, active)) {
                    target.addEventListener('blur', note, { capture: true, once: true });
                    restoreFocusAndScroll(kept);
                    target.removeEventListener('blur', note, { capture: true });
                    clearSelections(handle, kept, outside);
                    // A window without the system's focus moves it without a word.
                    if (!left) {
                        const view = viewOf(target);
                        target.dispatchEvent(new FocusEvent('blur', { composed: true, view: view }));
                        target.dispatchEvent(new FocusEvent('focusout', { bubbles: true, composed: true, view: view }));
                    }
                }
            } catch (e) {
                // The form is read all the same.
            }
            done();
        }, stayDelay);
    }

    // What the form of the editor's box would send now, by name, each
    // name's values joined: the form's own boxes, those its page keeps in
    // step with the editor, and what the page adds as the form's data is
    // gathered (a handler of the form's formdata event). Null for a box in
    // no form, whose page sends the editor's content with a script of its
    // own.
    function formEntries(box) {
        const form = box ? box.form : null;
        if (!form)
            return null;
        let data = null;
        try {
            data = new FormData(form);
        } catch (e) {
            return null;
        }
        const entries = new Map();
        for (const [key, value] of data) {
            if (typeof value !== 'string')
                continue;
            entries.set(key, entries.has(key) ? entries.get(key) + '\n' + value : value);
        }
        return entries;
    }

    // The text a value of a form stands for: markup read as its text, an
    // editor's state kept as JSON read as the texts it holds.
    function textsOfValue(value) {
        const texts = [value];
        const trimmed = value.trim();
        if (/^[\[{]/.test(trimmed)) {
            try {
                const found = [];
                const walk = (node, key) => {
                    if (typeof node === 'string') {
                        if (key === 'text' || key === 'insert')
                            found.push(node);
                    } else if (Array.isArray(node)) {
                        node.forEach((item) => walk(item, key));
                    } else if (node && typeof node === 'object') {
                        for (const inner of Object.keys(node))
                            walk(node[inner], inner);
                    }
                };
                walk(JSON.parse(trimmed), '');
                texts.push(found.join('\n'));
            } catch (e) {
                // Not JSON after all.
            }
        }
        if (value.includes('<')) {
            const doc = new DOMParser().parseFromString(value, 'text/html');
            texts.push(doc.body ? doc.body.textContent : '');
        }
        return texts;
    }

    const valueReader = { kind: otherEditor };

    function valueHolds(value, wanted, previous) {
        return textsOfValue(value).some((text) => showsText(valueReader, text, wanted, previous));
    }

    function valueHoldsOld(value, wanted, previous) {
        const before = lettersOf(previous);
        if (before === '' || lettersOf(wanted).includes(before))
            return false;
        return textsOfValue(value).some((text) => lettersOf(text).includes(before));
    }

    // Whether the form sends the text for the editor: 'yes', 'no', or ''
    // where it cannot tell before it is sent. The box's own value, and any
    // other that changed while the editor was filled, are the page's copies
    // of the editor: one that holds the text and none of what the editor
    // held before says the editor is filled; the box changed to anything
    // else, or a copy still holding the old content, says it is not. A page
    // that copies the editor into its box only as the form is sent leaves
    // the form as it was: there the editor's own read-back stands.
    function formSends(job) {
        const before = job.formBefore;
        const after = formEntries(job.handle.box);
        if (!before || !after)
            return '';
        const name = String(attributeOf(job.handle.box, 'name') || '');
        let stale = false;
        for (const [key, value] of after) {
            const changed = before.get(key) !== value;
            if (!changed && key !== name)
                continue;
            if (valueHolds(value, job.text, job.previous) && !valueHoldsOld(value, job.text, job.previous))
                return 'yes';
            if (changed && (key === name || valueHoldsOld(value, job.text, job.previous)))
                stale = true;
        }
        return stale ? 'no' : '';
    }

    // The page keeps its copy in step a moment after the editor changed
    // (a framework's state, an editor saving at most once a moment).
    const formReadDelays = [30, 200, 600, 1500];

    // Ends a job whose editor shows the text: filled when the form sends it.
    function settle(job, finish) {
        try {
            leave(job, () => readForm(job, finish));
        } catch (e) {
            readForm(job, finish);
        }
    }

    function readForm(job, finish) {
        if (job.saved === undefined || job.formBefore === null) {
            finish('filled');
            return;
        }
        const look = (attempt) => {
            later(() => {
                if (job.cancelled) {
                    finish('cancelled');
                    return;
                }
                let sends = '';
                try {
                    sends = formSends(job);
                } catch (e) {
                    sends = '';
                }
                if (sends === 'yes' || (sends === '' && attempt + 1 >= formReadDelays.length))
                    finish('filled');
                else if (attempt + 1 < formReadDelays.length)
                    look(attempt + 1);
                else
                    finish('failed');
            }, formReadDelays[attempt] - (attempt > 0 ? formReadDelays[attempt - 1] : 0));
        };
        look(0);
    }

    // An editor that puts pasted paragraphs after the empty one its old
    // content left (wangEditor 5, at times) shows the text below an empty
    // line; that paragraph goes as a person's delete key at its start takes
    // it, which the editor hears of before the browser acts.
    const emptyLead = /^[ \t\u00a0\u200b\ufeff]*\n+/;

    function showsTextBelowEmptyLine(job) {
        const handle = job.handle;
        if (handle.input !== null || handle.kind.plainText || handle.blocks !== null)
            return false;
        try {
            const shown = shownNow(handle);
            return startsWithEmptyLine(shown) && !startsWithEmptyLine(job.text)
                && showsText(handle, shown.replace(emptyLead, ''), job.text, job.previous);
        } catch (e) {
            return false;
        }
    }

    function deleteLeadingEmptyBlock(handle, done) {
        const host = handle.host;
        const kept = keepFocusAndScroll(host);
        try {
            const doc = host.ownerDocument;
            focusArea(host);
            const first = host.firstElementChild || host;
            const range = doc.createRange();
            // In the block's first text, where editors map the caret to a
            // place of their own.
            range.setStart(doc.createTreeWalker(first, NodeFilter.SHOW_TEXT).nextNode() || first, 0);
            range.collapse(true);
            const selection = viewOf(host).getSelection();
            selection.removeAllRanges();
            selection.addRange(range);
        } catch (e) {
            restoreFocusAndScroll(kept);
            done();
            return;
        }
        // The editor follows the caret a while after the browser moved it.
        later(() => {
            try {
                const before = new InputEvent('beforeinput', {
                    inputType: 'deleteContentForward', bubbles: true, cancelable: true, composed: true,
                });
                if (host.dispatchEvent(before))
                    host.ownerDocument.execCommand('forwardDelete', false);
            } catch (e) {
                // What the editor holds is read back all the same.
            }
            restoreFocusAndScroll(kept);
            done();
        }, blockSettles);
    }

    // Some editors insert a pasted text a moment later, or take the focus
    // and scroll to it a moment after they had it, each on a timer of their
    // own (later still on a busy machine); the focus and the page go back
    // once they have, unless the user has clicked or typed since.
    function giveBackLater(job, kept) {
        const handle = job.handle;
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
            // Another editor being filled has the focus for now.
            if (userActed || (queue.running && queue.current !== job))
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
    }

    // Starts replacing what the editor holds with text (html the same as
    // markup, or null for the text alone). Answers the job, whose outcome
    // turns from '' to 'filled' once the editor shows the text, or to
    // 'failed' when no way got it there.
    // saved is what a fill's snapshot holds (a code editor's is read once
    // its lines are drawn); a job that puts back a snapshot has none.
    function startJob(handle, text, html, typed, saved) {
        let previous = '';
        try {
            previous = shownNow(handle);
        } catch (e) {
            previous = '';
        }
        let formBefore = null;
        try {
            formBefore = saved === undefined ? null : formEntries(handle.box);
        } catch (e) {
            formBefore = null;
        }
        let userIn = false;
        try {
            userIn = userIsIn(handle);
        } catch (e) {
            userIn = false;
        }
        const job = { handle: handle, text: text, html: html, previous: previous, ways: waysFor(handle, typed, text),
            outcome: '', saved: saved, formBefore: formBefore, userIn: userIn };
        queue.jobs.push(job);
        runNextJob();
        return job;
    }

    // An editor that asks about any paste that looks like markup takes the
    // text as typing does, in paragraphs, in one editing step (one input
    // event, as editors that save their box at most once a moment follow).
    function fill(handle, text, saved) {
        if (!handle)
            return null;
        const plain = String(text).replace(/\r\n?/g, '\n');
        const typed = handle.input === null && handle.kind.typed;
        const kept = saved === undefined ? null : saved;
        if (handle.input !== null || handle.kind.plainText || handle.kind.textPaste)
            return startJob(handle, plain, null, typed, kept);
        return startJob(handle, plain, textHtml(plain, handle.kind), typed, kept);
    }

    // The text a plain-text editor shows, line by line; a line it shows
    // empty holds a space of no width, or nothing.
    function shownText(handle) {
        const lines = findAll(handle.host, codeLines);
        if (lines.length === 0)
            return handle.host.innerText.replace(/\n$/, '');
        // Monaco draws each space of a line as a no-break space.
        return Array.from(lines, (line) => {
            const text = line.textContent.replace(/\u200b/g, '');
            return matchesSelector(line, '.view-line') ? text.replace(/\u00a0/g, ' ') : text;
        }).join('\n');
    }

    function snapshot(handle) {
        if (!handle || !handle.host.isConnected)
            return null;
        if (handle.kind.partialView && findAll(handle.host, codeLines).length === 0)
            return { plain: true, unread: true };
        if (handle.input !== null || handle.kind.plainText)
            return { text: shownText(handle), plain: true };
        if (handle.blocks !== null) {
            const blocks = blocksOf(handle);
            return { html: blocks.map((block) => '<p>' + block.innerHTML + '</p>').join(''),
                text: blocks.map((block) => block.innerText).join('\n\n') };
        }
        return { html: handle.host.innerHTML, text: ownText(handle.host) };
    }

    // What an area holds, without the placeholder some editors draw inside
    // it while it is empty (an element that cannot be edited, marked as a
    // placeholder): an empty editor is put back empty, not with that text.
    function ownText(host) {
        let text = host.innerText;
        for (const element of findAll(host, '[contenteditable=false]')) {
            const marked = Array.prototype.some.call(element.attributes, (attribute) => /placeholder/i.test(attribute.name)
                || (attribute.name === 'class' && /placeholder/i.test(attribute.value)));
            if (marked)
                text = text.replace(element.innerText, '');
        }
        return text;
    }

    // Undo calls off the fills of the editor still to come or going on: a
    // fill that has put nothing in yet leaves the editor as it was, one that
    // has stops trying other ways. Answers whether the editor is untouched.
    function cancelFills(handle) {
        const same = (job) => job.saved !== undefined && job.handle.box === handle.box;
        for (const job of queue.jobs.filter(same))
            job.outcome = 'cancelled';
        queue.jobs = queue.jobs.filter((job) => !same(job));
        const current = queue.current;
        if (!queue.running || current === null || !same(current))
            return true;
        current.cancelled = true;
        return current.inserted !== true;
    }

    function restore(handle, saved) {
        if (!handle || !saved)
            return null;
        const untouched = cancelFills(handle);
        // A code editor's draft is read only once its lines are drawn: a
        // fill called off before that changed nothing.
        if (saved.unread === true)
            return untouched ? { outcome: 'filled' } : null;
        if (typeof saved.text !== 'string')
            return null;
        if (saved.plain === true)
            return startJob(handle, saved.text, null, handle.input === null && handle.kind.typed);
        if (typeof saved.html !== 'string')
            return null;
        // An empty editor holds an empty paragraph; a paste of nothing at all
        // would be passed over.
        const empty = saved.text.trim() === '' && !/<(img|video|iframe|table|hr)\b/i.test(saved.html);
        if (empty)
            return startJob(handle, '', '<p><br></p>', handle.kind.typed);
        return startJob(handle, saved.text, saved.html, handle.kind.typed);
    }

    function outcome(job) {
        return job ? job.outcome : 'failed';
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
                // An editor still starting has its outer part only.
                const known = knownEditors.find((kind) => closest(frame, kind.within) !== null
                    || findAll(frame, kind.within).length > 0 || (kind.frame && matchesSelector(frame, kind.frame)));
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
    const visualFrames = '.tox-tinymce, .mce-tinymce, .ck-editor, .cke, .ql-container, .note-editor, .sun-editor, '
        + '.jodit-container, .fr-box, .redactor-box, .trumbowyg-box, .wysihtml5-sandbox, .quicktags-toolbar';

    function showsSource(box) {
        if (!box || !box.isConnected || tagOf(box) !== 'TEXTAREA' || box.disabled)
            return false;
        const doc = documentOf(box);
        const survey = surveyOf(doc);
        if (survey.visualFrames === undefined) {
            survey.visualFrames = editorFramesOf(doc).filter((frame) => matchesSelector(frame, visualFrames))
                .concat(Array.from(doc.getElementsByClassName('quicktags-toolbar')));
        }
        const near = containers(box);
        const widest = near[near.length - 1];
        if (!widest || !survey.visualFrames.some((frame) => contains(widest, frame) && !contains(frame, box)))
            return false;
        if (isHiddenSourceBox(box))
            return false;
        const id = String(idOf(box));
        if (id !== '' && doc.getElementById('qt_' + id + '_toolbar'))
            return true;
        for (const container of near) {
            for (const frame of findAll(container, visualFrames)) {
                if (contains(frame, box))
                    continue;
                if (matchesSelector(frame, '.quicktags-toolbar') || !isRendered(frame))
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
    const areaSelector = '[contenteditable], [role=textbox][aria-multiline=true], iframe, frame, '
        + '.cm-editor, .CodeMirror, .ace_editor, .monaco-editor';
    const codeViews = '.cm-editor, .CodeMirror, .ace_editor, .monaco-editor';
    const namedMark = Symbol.for('scrivolt: editing area named as not filled');

    // What holds a node one level out: the host of its shadow root, or the
    // frame element of its document (none across origins).
    function holderOf(node) {
        const root = node.getRootNode();
        if (root && root.host)
            return root.host;
        try {
            return viewOf(node).frameElement;
        } catch (e) {
            return null;
        }
    }

    function formOf(element) {
        for (let node = element; node; node = holderOf(node)) {
            const form = closest(node, 'form');
            if (form)
                return form;
        }
        return null;
    }

    // The element and those that hold it across shadow roots and frames.
    function holdersOf(element) {
        const holders = [];
        for (let node = element; node; node = holderOf(node))
            holders.push(node);
        return holders;
    }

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

    // The article as the paragraphs of escaped markup that a paste shows.
    function markupOf(text) {
        return textHtml(String(text).replace(/\r\n?/g, '\n'), otherEditor);
    }

    return {
        editorFor: editorFor, fill: fill, snapshot: snapshot, restore: restore, name: name,
        undrivable: undrivable, markupOf: markupOf, outcome: outcome, awaitsEditor: awaitsEditor,
        mayBeSource: (box) => mayBeSourceBox(box) && !box.disabled && isHiddenSourceBox(box),
        showsSource: showsSource, unfilledAreas: unfilledAreas, partsOf: partsOf, placeOf: placeOf, formOf: formOf,
    };
})()
