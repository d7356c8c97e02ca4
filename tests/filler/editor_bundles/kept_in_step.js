// Editors inside React whose page keeps the article in a hidden box of the
// form, in step with the component's state, as their documentation shows:
// react-quill with a controlled value; Jodit's React component, whose
// content the page takes only when the editor loses the focus; Lexical's
// rich-text plugin, its state kept as JSON; react-quill uncontrolled, its
// content taken from the editor handed to its onBlur. The form's own box goes: the
// component renders the box the form sends.
import React from 'react';
import { createRoot } from 'react-dom/client';
import ReactQuill from 'react-quill';
import JoditEditor from 'jodit-react';
import { LexicalComposer } from '@lexical/react/LexicalComposer';
import { RichTextPlugin } from '@lexical/react/LexicalRichTextPlugin';
import { ContentEditable } from '@lexical/react/LexicalContentEditable';
import { HistoryPlugin } from '@lexical/react/LexicalHistoryPlugin';
import { OnChangePlugin } from '@lexical/react/LexicalOnChangePlugin';
import { LexicalErrorBoundary } from '@lexical/react/LexicalErrorBoundary';
import { $generateNodesFromDOM } from '@lexical/html';
import { $getRoot } from 'lexical';
import 'react-quill/dist/quill.snow.css';

const e = React.createElement;

function mount(area, box, render) {
    const name = box.name;
    const initial = box.value;
    box.remove();
    createRoot(area).render(e(() => render(name, initial)));
}

window.startReactQuillInStep = function (area, box, ready) {
    mount(area, box, (name, initial) => {
        const [value, setValue] = React.useState(initial);
        React.useEffect(ready, []);
        return e(React.Fragment, null,
            e(ReactQuill, { theme: 'snow', value: value, onChange: setValue }),
            e('input', { type: 'hidden', name: name, value: value }));
    });
};

window.startReactQuillOnBlur = function (area, box, ready) {
    mount(area, box, (name, initial) => {
        const [content, setContent] = React.useState(initial);
        React.useEffect(ready, []);
        return e(React.Fragment, null,
            e(ReactQuill, {
                theme: 'snow', defaultValue: initial,
                onBlur: (previousRange, source, editor) => setContent(editor.getHTML()),
            }),
            e('input', { type: 'hidden', name: name, value: content }));
    });
};

window.startJoditOnBlur = function (area, box, ready) {
    mount(area, box, (name, initial) => {
        const [content, setContent] = React.useState(initial);
        const config = React.useMemo(() => ({ readonly: false, toolbarAdaptive: false }), []);
        React.useEffect(() => { setTimeout(ready, 300); }, []);
        return e(React.Fragment, null,
            e(JoditEditor, { value: content, config: config, tabIndex: 1, onBlur: (newContent) => setContent(newContent) }),
            e('input', { type: 'hidden', name: name, value: content }));
    });
};

window.startLexicalJson = function (area, box, ready) {
    mount(area, box, (name, initial) => {
        const [state, setState] = React.useState('');
        const initialConfig = React.useMemo(() => ({
            namespace: 'Article',
            onError: (error) => console.error(error),
            editorState: (editor) => {
                if (initial === '')
                    return;
                const dom = new DOMParser().parseFromString(initial, 'text/html');
                $getRoot().clear().append(...$generateNodesFromDOM(editor, dom));
            },
        }), []);
        React.useEffect(ready, []);
        return e(LexicalComposer, { initialConfig: initialConfig },
            e(RichTextPlugin, {
                contentEditable: e(ContentEditable, { className: 'article-input', 'aria-label': 'Article' }),
                ErrorBoundary: LexicalErrorBoundary,
            }),
            e(HistoryPlugin),
            e(OnChangePlugin, { onChange: (editorState) => setState(JSON.stringify(editorState.toJSON())) }),
            e('input', { type: 'hidden', name: name, value: state }));
    });
};
