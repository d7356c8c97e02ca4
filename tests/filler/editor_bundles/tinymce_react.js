// TinyMCE through its React component, which loads the editor from the
// site's own copy, with the content controlled by React state; the page
// writes that state into the form's box when the form is sent.
import React from 'react';
import { createRoot } from 'react-dom/client';
import { Editor } from '@tinymce/tinymce-react';

const e = React.createElement;

window.startTinyMceReact = function (area, box, ready) {
    let latest = box.value;
    function ArticleEditor() {
        const [value, setValue] = React.useState(box.value);
        latest = value;
        return e(Editor, { tinymceScriptSrc: '/lib/tinymce-8/tinymce.min.js', licenseKey: 'gpl',
            init: { promotion: false, branding: false, menubar: false },
            value: value, onEditorChange: setValue, onInit: () => ready() });
    }
    box.form.addEventListener('submit', () => {
        box.value = latest;
    });
    createRoot(area).render(e(ArticleEditor));
};
