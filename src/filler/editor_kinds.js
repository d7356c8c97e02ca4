// The editors the filler knows, one record each: what the editor is made of
// on the page and how it takes text. The code that finds, fills, checks and
// undoes editors reads these records only; knowing a further editor is
// adding its record here.
//
// Editors are found by what they are and where they stand, never by their
// globals, so a record only lends a name and says where the editor's parts
// stand and how it takes text. Its members, each optional but the name:
// - within: the editing area, or what holds it; the first record whose
//   `within` holds an area is that area's editor (nested editors come first:
//   a markdown editor on a code editor, an editor on ProseMirror).
// - markdown: the part of an editor with a markdown view beside its visual
//   one that holds the markdown view; an area there edits plain text.
// - frame: the outer parts, by which an editor that the filler cannot type
//   into, or one still starting, is known for what it is.
// - visual: the editor is a visual one whose source box may be shown in
//   place of its view (its Text or Source tab): true for its frame, or the
//   part of its frame that stands for the visual view.
// - sourceBar: a toolbar shown over the visual editor's source box when the
//   source is shown instead of the view; sourceBarNamed the same by the
//   box's id ('%' stands for it).
// - namedParts: the ids of the editor's parts made after its box's id (or
//   name): editingFrame, the frame it edits in; container, what holds its
//   editing area; outer, an outer part that comes before its area.
// - hostNamesBox: an attribute of the editing area naming its box's id.
// - boxAttribute: an attribute of the editing area naming its box's id,
//   which the editor reads to find its box.
// - own: the editor's own panels (its link, image, video, find and replace
//   dialogs, its popups and toolbars), inside its frame or added to the page
//   elsewhere; their boxes are the editor's and never filled.
// - helpers: editable parts of the editor's own that are never the editor
//   a person types into (a catcher of the clipboard).
// - code: a code editor, which draws only the lines in view: view, the
//   element that is the editor; boxInput, views that take typing through a
//   box of their own; lines, the lines drawn; contents, what holds the whole
//   text's height; scrollers, what scrolls it; gaps, what stands in for
//   lines not drawn, in the content `gapsIn`; noBreakSpaces, lines that draw
//   each space as a no-break space.
// - lineBreaks: a paragraph of the editor can hold a line break. Quill's
//   cannot: every line is a paragraph of its own, shown without space
//   between, so a blank line parts paragraphs there, as when a person types
//   them.
// - plainText: the editor edits plain text (markdown and code editors, which
//   show and send the text as it was typed).
// - textPaste: the editor takes a paste as the text alone. Trix has no
//   paragraphs at all: a blank line parts them inside its one block, and a
//   pasted paragraph's margins become more blank lines; it takes the text as
//   it stands, as typing would give it.
// - typed: the editor treats a paste of markup as a question to the user,
//   as some ask whether to keep it as markup, and takes typing instead.
// - keysSelect: the editor selects all of its text by its own keys.
// - partialView: the editor draws only the lines in view.
// - blocks: the editor is made of one editable area per block. Such an
//   editor ends with the article in its first block, split by the editor
//   into blocks of its own, and every other block gone.
// - ownModel: the editor keeps its content in a model of its own that the
//   browser's editing commands never reach: what such a command shows in
//   its area is not what it holds, nor what the form sends.
// - starting: whether the editor shows its area before it has loaded its
//   content into it, where a paste is lost or, worse, stops the editor from
//   starting.
(function (parts) {
    'use strict';

    // TinyMCE and CKEditor 5 show their editable area before they have
    // loaded their content into it. Until then the area holds no paragraph,
    // only a line break of the editor's own, as a loaded one never does.
    const holdsNoParagraph = (host) => Array.prototype.every.call(host.children, (child) => child.nodeName === 'BR');
    const never = () => false;

    // What an editor is when no record says otherwise.
    const otherEditor = {
        name: 'rich-text editor', within: '', markdown: '', frame: '', visual: false, sourceBar: '',
        sourceBarNamed: '', namedParts: {}, hostNamesBox: '', boxAttribute: '', own: '', helpers: '', code: null,
        lineBreaks: true, plainText: false, typed: false, keysSelect: false, textPaste: false, blocks: false,
        partialView: false, ownModel: false, starting: never,
    };

    // Code editors draw only the lines in view and take their keys' select-all.
    const codeEditor = { plainText: true, keysSelect: true, partialView: true };

    const records = [
        { name: 'CKEditor 5', within: '.ck-editor__editable', frame: '.ck-editor', visual: true,
            own: '.ck-body-wrapper, .ck-balloon-panel, .ck-toolbar',
            starting: holdsNoParagraph },
        { name: 'Quill', within: '.ql-editor', frame: '.ql-container', visual: true, lineBreaks: false,
            own: '.ql-tooltip, .ql-toolbar',
            helpers: '.ql-clipboard' },
        // WordPress shows its quicktags toolbar over the box of the post's
        // source, in its Text tab, in place of the editor.
        { name: 'TinyMCE', within: '.mce-content-body', frame: '.tox-tinymce, .mce-tinymce', visual: true,
            own: '.tox-tinymce-aux, .tox-dialog-wrap, .mce-window, .mce-floatpanel',
            sourceBar: '.quicktags-toolbar', sourceBarNamed: 'qt_%_toolbar',
            namedParts: { editingFrame: '%_ifr', outer: '%_parent' }, hostNamesBox: 'data-id',
            starting: holdsNoParagraph },
        { name: 'CKEditor 4', within: '.cke_editable', frame: '.cke', visual: true,
            own: '.cke_dialog, .cke_dialog_container',
            namedParts: { container: 'cke_%' } },
        { name: 'Summernote', within: '.note-editable', frame: '.note-editor', visual: true,
            own: '.note-modal, .note-popover, .note-toolbar' },
        { name: 'SunEditor', within: '.sun-editor-editable, .sun-editor', frame: '.sun-editor', visual: true,
            own: '.se-dialog, .se-toolbar' },
        { name: 'Jodit', within: '.jodit-wysiwyg, .jodit_wysiwyg, .jodit', frame: '.jodit-container, .jodit',
            visual: '.jodit-container', typed: true, own: '.jodit-dialog, .jodit-popup, .jodit-toolbar__box' },
        // Its markdown view edits plain text; its visual view's paragraphs
        // hold no line break.
        { name: 'Toast UI', within: '.toastui-editor, .tui-editor', markdown: '.md-mode, .te-md-container',
            frame: '.toastui-editor-defaultUI, .tui-editor-defaultUI', typed: true, lineBreaks: false,
            own: '.toastui-editor-popup, .toastui-editor-toolbar, .tui-popup-wrapper' },
        { name: 'EasyMDE', within: '.EasyMDEContainer', frame: '.EasyMDEContainer, .editor-toolbar',
            own: '.editor-toolbar', ...codeEditor },
        { name: 'ByteMD', within: '.bytemd', frame: '.bytemd', ...codeEditor },
        { name: 'CodeMirror', within: '.CodeMirror, .cm-editor', frame: '.CodeMirror, .cm-editor', ...codeEditor,
            own: '.CodeMirror-dialog, .cm-panels',
            code: { view: '.CodeMirror, .cm-editor', boxInput: '.CodeMirror', lines: '.CodeMirror-line, .cm-line',
                contents: '.cm-content, .CodeMirror-sizer', scrollers: '.CodeMirror-scroll, .cm-scroller',
                gapsIn: '.cm-content', gaps: '.cm-gap' } },
        { name: 'Ace', within: '.ace_editor', frame: '.ace_editor', ...codeEditor,
            own: '.ace_search',
            code: { view: '.ace_editor', boxInput: '.ace_editor', lines: '.ace_line',
                contents: '.ace_scrollbar-inner', scrollers: '.ace_scrollbar-v' } },
        { name: 'Monaco', within: '.monaco-editor', frame: '.monaco-editor', ...codeEditor,
            own: '.find-widget, .rename-box',
            code: { view: '.monaco-editor', boxInput: '.monaco-editor', lines: '.view-line',
                contents: '.lines-content', scrollers: '.monaco-scrollable-element', noBreakSpaces: true } },
        { name: 'Trix', within: 'trix-editor', frame: 'trix-editor', textPaste: true, boxAttribute: 'input',
            own: 'trix-toolbar' },
        { name: 'Trumbowyg', within: '.trumbowyg-box', frame: '.trumbowyg-box', visual: true,
            own: '.trumbowyg-modal, .trumbowyg-button-pane' },
        { name: 'Froala', within: '.fr-box, .fr-element', frame: '.fr-box', visual: true,
            own: '.fr-popup, .fr-toolbar, .fr-modal' },
        // It takes a paste as plain text, a paragraph per line with runs of
        // spaces folded, where typing keeps both.
        { name: 'Medium Editor', within: '.medium-editor-element', frame: '.medium-editor-element', typed: true,
            own: '.medium-editor-toolbar' },
        // It drops the line breaks of pasted markup, so it takes the text,
        // each line a block.
        { name: 'Editor.js', within: '.codex-editor', frame: '.codex-editor', blocks: true, textPaste: true,
            own: '.ce-inline-toolbar, .ce-popover, .ce-toolbar' },
        { name: 'block editor', within: '.block-editor-block-list__layout, .is-root-container',
            frame: '.block-editor-writing-flow', blocks: true,
            own: '.components-popover, .block-editor-link-control' },
        { name: 'Draft.js', within: '.DraftEditor-root', frame: '.DraftEditor-root' },
        { name: 'Lexical', within: '[data-lexical-editor]', frame: '[data-lexical-editor]' },
        { name: 'wangEditor', within: '.w-e-text-container', frame: '.w-e-text-container', ownModel: true,
            own: '.w-e-modal, .w-e-bar, .w-e-toolbar' },
        // An editor on Slate that reads a paste of markup (Plate does) folds
        // its runs of spaces; the text alone keeps them, each line a
        // paragraph, as on Slate itself.
        { name: 'Slate', within: '[data-slate-editor]', frame: '[data-slate-editor]', ownModel: true,
            textPaste: true },
        { name: 'BlockNote', within: '.bn-container, .bn-editor', frame: '.bn-container' },
        { name: 'Milkdown', within: '.milkdown', frame: '.milkdown' },
        { name: 'Tiptap', within: '.tiptap' },
        { name: 'ProseMirror', within: '.ProseMirror', frame: '.ProseMirror' },
        // Editors known by their outer parts alone.
        { name: 'Redactor', frame: '.redactor-box', visual: true, own: '.redactor-modal, .redactor-toolbar' },
        { name: 'wysihtml5', frame: '.wysihtml5-sandbox', visual: true },
        { name: 'pell', frame: '.pell' },
        { name: 'markdown editor', frame: '.w-md-editor', own: '.w-md-editor-toolbar' },
    ].map((record) => Object.assign({}, otherEditor, record));

    // A record's markdown view is an editor of plain text of its own.
    for (const record of records) {
        if (record.markdown !== '')
            record.markdownView = Object.assign({}, record, { plainText: true, lineBreaks: true });
    }

    // The selectors of all records together, for one search of a page.
    const joined = (part) => records.map(part).filter((selector) => selector).join(', ');
    const selectors = {
        frames: joined((record) => record.frame),
        visualFrames: joined((record) => record.visual === true ? record.frame : record.visual || '')
            + ', ' + joined((record) => record.sourceBar),
        sourceBars: joined((record) => record.sourceBar),
        helpers: joined((record) => record.helpers),
        ownPanels: joined((record) => record.own),
        codeViews: joined((record) => record.code && record.code.view),
        boxInputViews: joined((record) => record.code && record.code.boxInput),
        codeLines: joined((record) => record.code && record.code.lines),
        codeContents: joined((record) => record.code && record.code.contents),
        codeScrollers: joined((record) => record.code && record.code.scrollers),
        noBreakSpaceLines: joined((record) => record.code && record.code.noBreakSpaces && record.code.lines),
    };
    // The gaps that stand in for lines not drawn, by the content they are in.
    const lineGaps = records.filter((record) => record.code && record.code.gaps)
        .map((record) => ({ content: record.code.gapsIn, gap: record.code.gaps }));

    // The ids a record's parts take after a box's key, by the part's name.
    const namedAfter = (pattern, key) => pattern.replace('%', key);
    // The box's key in the id of a part named after it, or null.
    const keyInName = (pattern, id) => {
        const at = pattern.indexOf('%');
        const before = pattern.slice(0, at);
        const after = pattern.slice(at + 1);
        if (id.length <= before.length + after.length || !id.startsWith(before) || !id.endsWith(after))
            return null;
        return id.slice(before.length, id.length - after.length);
    };

    const closest = Element.prototype.closest;

    function kindOf(host) {
        for (const record of records) {
            if (record.within === '')
                continue;
            const inMarkdown = record.markdown !== '' && closest.call(host, record.markdown) !== null;
            if (inMarkdown)
                return record.markdownView;
            if (closest.call(host, record.within) !== null)
                return record;
        }
        return otherEditor;
    }

    Object.assign(parts, {
        editorRecords: records, otherEditor: otherEditor, editorSelectors: selectors, lineGaps: lineGaps,
        namedAfter: namedAfter, keyInName: keyInName, kindOf: kindOf,
    });
})
