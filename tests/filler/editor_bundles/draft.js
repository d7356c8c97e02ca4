// Draft.js inside React, as its documentation shows: the editor's state is
// React state; the page writes it into the form's box when the form is sent.
import React from 'react';
import { createRoot } from 'react-dom/client';
import { ContentState, Editor, EditorState, convertFromHTML } from 'draft-js';
import 'draft-js/dist/Draft.css';

const e = React.createElement;
const escape = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');

window.startDraft = function (area, box, ready) {
    let latest = null;
    function ArticleEditor() {
        const [state, setState] = React.useState(() => {
            if (box.value === '')
                return EditorState.createEmpty();
            const { contentBlocks, entityMap } = convertFromHTML(box.value);
            return EditorState.createWithContent(ContentState.createFromBlockArray(contentBlocks, entityMap));
        });
        latest = state;
        React.useEffect(ready, []);
        return e(Editor, { editorState: state, onChange: setState, placeholder: 'Your article' });
    }
    box.form.addEventListener('submit', () => {
        box.value = latest.getCurrentContent().getBlocksAsArray()
            .map((block) => '<p>' + escape(block.getText()).replace(/\n/g, '<br>').replace(/  /g, ' &nbsp;') + '</p>')
            .join('');
    });
    createRoot(area).render(e(ArticleEditor));
};
