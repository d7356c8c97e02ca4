// A markdown editor inside React (@uiw/react-md-editor), its text controlled
// by React state: the editor is a text box of its own with a preview
// beside it. The page writes the text into the form's box when it is sent.
import React from 'react';
import { createRoot } from 'react-dom/client';
import MDEditor from '@uiw/react-md-editor/nohighlight';
import '@uiw/react-md-editor/markdown-editor.css';

const e = React.createElement;

window.startReactMdEditor = function (area, box, ready) {
    let latest = box.value;
    function ArticleEditor() {
        const [value, setValue] = React.useState(box.value);
        latest = value;
        React.useEffect(ready, []);
        return e(MDEditor, { value: value, onChange: (text) => setValue(text || ''), preview: 'edit' });
    }
    box.form.addEventListener('submit', () => {
        box.value = latest;
    });
    createRoot(area).render(e(ArticleEditor));
};
