// Lexical inside React, as @lexical/react's documentation shows: a rich-text
// plugin over a content-editable area, with history. The page starts it from
// the draft's markup and writes its paragraphs into the form's box when the
// form is sent.
import React from 'react';
import { createRoot } from 'react-dom/client';
import { LexicalComposer } from '@lexical/react/LexicalComposer';
import { RichTextPlugin } from '@lexical/react/LexicalRichTextPlugin';
import { ContentEditable } from '@lexical/react/LexicalContentEditable';
import { HistoryPlugin } from '@lexical/react/LexicalHistoryPlugin';
import { OnChangePlugin } from '@lexical/react/LexicalOnChangePlugin';
import { LexicalErrorBoundary } from '@lexical/react/LexicalErrorBoundary';
import { $generateNodesFromDOM } from '@lexical/html';
import { $getRoot } from 'lexical';
import { paragraphsHtml } from './common/page_markup.js';

const e = React.createElement;

window.startLexical = function (area, box, ready) {
    let latest = null;
    const initialConfig = {
        namespace: 'Article',
        onError: (error) => console.error(error),
        editorState: (editor) => {
            if (box.value === '')
                return;
            const dom = new DOMParser().parseFromString(box.value, 'text/html');
            $getRoot().clear().append(...$generateNodesFromDOM(editor, dom));
        },
    };
    function ArticleEditor() {
        React.useEffect(ready, []);
        return e(LexicalComposer, { initialConfig: initialConfig },
            e(RichTextPlugin, {
                contentEditable: e(ContentEditable, { className: 'article-input', 'aria-label': 'Article' }),
                ErrorBoundary: LexicalErrorBoundary,
            }),
            e(HistoryPlugin),
            e(OnChangePlugin, { onChange: (state) => { latest = state; } }));
    }
    box.form.addEventListener('submit', () => {
        if (latest !== null)
            box.value = paragraphsHtml(latest.read(() => $getRoot().getChildren().map((block) => block.getTextContent())));
    });
    createRoot(area).render(e(ArticleEditor));
};
