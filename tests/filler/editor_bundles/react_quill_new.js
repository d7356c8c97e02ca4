// Quill 2 inside React through react-quill-new, the maintained successor of
// react-quill, with the value controlled by React state; the page writes
// the value into the form's box when it is sent.
import React from 'react';
import { createRoot } from 'react-dom/client';
import ReactQuill from 'react-quill-new';
import 'react-quill-new/dist/quill.snow.css';

const e = React.createElement;

window.startReactQuillNew = function (area, box, ready) {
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
