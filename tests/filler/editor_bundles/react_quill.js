// Quill inside React, with the value controlled by React state: through
// react-quill (on Quill 1) and through react-quill-new, its maintained
// successor on Quill 2. The page writes the value into the form's box when
// it is sent.
import React from 'react';
import { createRoot } from 'react-dom/client';
import ReactQuill from 'react-quill';
import ReactQuillNew from 'react-quill-new';
import 'react-quill/dist/quill.snow.css';

const e = React.createElement;

function starterOf(Component) {
    return function (area, box, ready) {
        let latest = box.value;
        function ArticleEditor() {
            const [value, setValue] = React.useState(box.value);
            latest = value;
            React.useEffect(ready, []);
            return e(Component, { theme: 'snow', value: value, onChange: setValue });
        }
        box.form.addEventListener('submit', () => {
            box.value = latest;
        });
        createRoot(area).render(e(ArticleEditor));
    };
}

window.startReactQuill = starterOf(ReactQuill);
window.startReactQuillNew = starterOf(ReactQuillNew);
