// BlockNote inside React, as its documentation shows: a block editor made
// with useCreateBlockNote and shown through its Mantine view. The page loads
// the draft's markup into it once it is made, and writes its paragraphs into
// the form's box when the form is sent.
import React from 'react';
import { createRoot } from 'react-dom/client';
import { useCreateBlockNote } from '@blocknote/react';
import { BlockNoteView } from '@blocknote/mantine';
import '@blocknote/mantine/style.css';
import { paragraphsHtml } from './common/page_markup.js';

const e = React.createElement;

window.startBlockNote = function (area, box, ready) {
    let editor = null;
    function ArticleEditor() {
        editor = useCreateBlockNote();
        React.useEffect(() => {
            (async () => {
                if (box.value !== '')
                    editor.replaceBlocks(editor.document, await editor.tryParseHTMLToBlocks(box.value));
                ready();
            })();
        }, []);
        return e(BlockNoteView, { editor: editor, theme: 'light' });
    }
    box.form.addEventListener('submit', () => {
        const text = (block) => (Array.isArray(block.content) ? block.content : [])
            .map((inline) => inline.text || '').join('');
        box.value = paragraphsHtml(editor.document.map(text));
    });
    createRoot(area).render(e(ArticleEditor));
};
