// Tiptap inside React, as @tiptap/react's documentation shows: useEditor
// with the starter kit, started from the draft's markup. The page writes
// the editor's paragraphs into the form's box when the form is sent.
import React from 'react';
import { createRoot } from 'react-dom/client';
import { EditorContent, useEditor } from '@tiptap/react';
import StarterKit from '@tiptap/starter-kit';
import { paragraphsHtml } from './common/page_markup.js';
import { blockTexts } from './common/prosemirror_text.js';
import { whenPresent } from './common/when_present.js';

const e = React.createElement;

window.startTiptapReact = function (area, box, ready) {
    let current = null;
    function ArticleEditor() {
        const editor = useEditor({ extensions: [StarterKit], content: box.value, immediatelyRender: true });
        current = editor;
        React.useEffect(() => whenPresent(area, '[contenteditable=true]', ready), []);
        return e(EditorContent, { editor: editor });
    }
    box.form.addEventListener('submit', () => {
        if (current !== null)
            box.value = paragraphsHtml(blockTexts(current.state.doc));
    });
    createRoot(area).render(e(ArticleEditor));
};
