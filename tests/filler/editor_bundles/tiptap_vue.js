// Tiptap inside Vue 3, as @tiptap/vue-3's documentation shows: useEditor
// with the starter kit in a component's setup, started from the draft's
// markup. The page writes the editor's paragraphs into the form's box when
// the form is sent.
import { createApp, defineComponent, h } from 'vue';
import { EditorContent, useEditor } from '@tiptap/vue-3';
import StarterKit from '@tiptap/starter-kit';
import { paragraphsHtml } from './common/page_markup.js';
import { blockTexts } from './common/prosemirror_text.js';
import { whenPresent } from './common/when_present.js';

window.startTiptapVue = function (area, box, ready) {
    let current = null;
    const ArticleEditor = defineComponent({
        setup() {
            const editor = useEditor({ extensions: [StarterKit], content: box.value,
                onCreate: ({ editor: made }) => {
                    current = made;
                    whenPresent(area, '[contenteditable=true]', ready);
                } });
            return () => h(EditorContent, { editor: editor.value });
        },
    });
    box.form.addEventListener('submit', () => {
        if (current !== null)
            box.value = paragraphsHtml(blockTexts(current.state.doc));
    });
    createApp(ArticleEditor).mount(area);
};
