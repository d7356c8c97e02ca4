// CKEditor 5 as installed today, through its React component; the page
// writes the editor's data into the form's box when the form is sent.
import React from 'react';
import { createRoot } from 'react-dom/client';
import { CKEditor } from '@ckeditor/ckeditor5-react';
import { Bold, ClassicEditor, Essentials, Italic, Paragraph } from 'ckeditor5';
import 'ckeditor5/ckeditor5.css';

const e = React.createElement;

window.startCkEditor5React = function (area, box, ready) {
    let latest = box.value;
    function ArticleEditor() {
        return e(CKEditor, {
            editor: ClassicEditor,
            // The watchdog, which restarts a crashed editor, comes with a
            // package of its own that this page does without.
            disableWatchdog: true,
            config: { licenseKey: 'GPL', plugins: [Essentials, Paragraph, Bold, Italic],
                toolbar: ['undo', 'redo', '|', 'bold', 'italic'], initialData: box.value },
            onReady: ready,
            onChange: (event, editor) => { latest = editor.getData(); },
        });
    }
    box.form.addEventListener('submit', () => {
        box.value = latest;
    });
    createRoot(area).render(e(ArticleEditor));
};
