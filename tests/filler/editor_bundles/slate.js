// Slate inside React, as slate-react's documentation shows: the editor's
// value is React state of paragraph elements; the page writes them into the
// form's box when the form is sent.
import React from 'react';
import { createRoot } from 'react-dom/client';
import { createEditor, Node } from 'slate';
import { Slate, Editable, withReact } from 'slate-react';
import { withHistory } from 'slate-history';
import { paragraphsHtml, paragraphsOf } from './common/page_markup.js';

const e = React.createElement;

window.startSlate = function (area, box, ready) {
    const texts = box.value === '' ? [''] : paragraphsOf(box.value);
    const initialValue = texts.map((text) => ({ type: 'paragraph', children: [{ text: text }] }));
    let latest = initialValue;
    function ArticleEditor() {
        const [editor] = React.useState(() => withHistory(withReact(createEditor())));
        React.useEffect(ready, []);
        return e(Slate, { editor: editor, initialValue: initialValue, onChange: (value) => { latest = value; } },
            e(Editable, { placeholder: 'Your article' }));
    }
    box.form.addEventListener('submit', () => {
        box.value = paragraphsHtml(latest.map((block) => Node.string(block)));
    });
    createRoot(area).render(e(ArticleEditor));
};
