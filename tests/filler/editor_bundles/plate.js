// Plate inside React, as its documentation shows: an editor made by
// usePlateEditor with a value of paragraph elements, shown by PlateContent
// inside Plate; the page writes the value into the form's box when the form
// is sent.
import React from 'react';
import { createRoot } from 'react-dom/client';
import { Plate, PlateContent, usePlateEditor } from 'platejs/react';
import { paragraphsHtml, paragraphsOf } from './common/page_markup.js';

const e = React.createElement;

const textOf = (node) => typeof node.text === 'string' ? node.text : (node.children || []).map(textOf).join('');

window.startPlate = function (area, box, ready) {
    const texts = box.value === '' ? [''] : paragraphsOf(box.value);
    const initialValue = texts.map((text) => ({ type: 'p', children: [{ text: text }] }));
    let latest = initialValue;
    function ArticleEditor() {
        const editor = usePlateEditor({ value: initialValue });
        React.useEffect(ready, []);
        return e(Plate, { editor: editor, onChange: ({ value }) => { latest = value; } },
            e(PlateContent, { placeholder: 'Your article', style: { minHeight: '8em' } }));
    }
    box.form.addEventListener('submit', () => {
        box.value = paragraphsHtml(latest.map(textOf));
    });
    createRoot(area).render(e(ArticleEditor));
};
