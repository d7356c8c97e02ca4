// Quill inside React (react-quill), with the value controlled by React
// state; the page writes the value into the form's box when it is sent.
import React from 'react';
import { createRoot } from 'react-dom/client';
import ReactQuill from 'react-quill';
import 'react-quill/dist/quill.snow.css';

const e = React.createElement;

window.startReactQuill = function (area, box, ready) {
    let latest = box.value;
    function ArticleEditor() {
        const [value, setValue] = React.useState(box.value);
        latest = value;
        React.useEffect(ready, []);
        return e(ReactQuill, { theme: 'snow', value: value, onChange: setValue });
    }
    box.form.addEventListener('submit', () => {
        box.value = latest;
    });
    createRoot(area).render(e(ArticleEditor));
};
