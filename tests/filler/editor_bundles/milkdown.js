// Milkdown, a markdown editor on ProseMirror, as its documentation shows:
// the kit's core with CommonMark, history and the change listener. The page
// starts it from the draft's markup and writes its paragraphs into the
// form's box when the form is sent.
import { Editor, rootCtx, defaultValueCtx, editorViewCtx } from '@milkdown/kit/core';
import { commonmark } from '@milkdown/kit/preset/commonmark';
import { history } from '@milkdown/kit/plugin/history';
import { listener } from '@milkdown/kit/plugin/listener';
import '@milkdown/kit/prose/view/style/prosemirror.css';
import { paragraphsHtml } from './common/page_markup.js';

window.startMilkdown = function (area, box, ready) {
    const draft = document.createElement('div');
    draft.innerHTML = box.value;
    Editor.make()
        .config((ctx) => {
            ctx.set(rootCtx, area);
            ctx.set(defaultValueCtx, { type: 'html', dom: draft });
        })
        .use(commonmark)
        .use(history)
        .use(listener)
        .create()
        .then((editor) => {
            box.form.addEventListener('submit', () => {
                editor.action((ctx) => {
                    const blocks = [];
                    ctx.get(editorViewCtx).state.doc.forEach((block) => {
                        blocks.push(block.textBetween(0, block.content.size, '\n', '\n'));
                    });
                    box.value = paragraphsHtml(blocks);
                });
            });
            ready();
        });
};
