// A markdown editor inside Vue 3 (md-editor-v3, on CodeMirror 6), its text
// bound to the component's state (v-model); the page writes that state into
// the form's box when the form is sent.
import { createApp, defineComponent, h, ref } from 'vue';
import { MdEditor } from 'md-editor-v3';
import 'md-editor-v3/lib/style.css';
import { whenPresent } from './common/when_present.js';

window.startMdEditorVue = function (area, box, ready) {
    const data = ref(box.value);
    const ArticleEditor = defineComponent({
        setup() {
            return () => h(MdEditor, { modelValue: data.value, preview: false, language: 'en-US',
                'onUpdate:modelValue': (value) => { data.value = value; } });
        },
    });
    box.form.addEventListener('submit', () => {
        box.value = data.value;
    });
    createApp(ArticleEditor).mount(area);
    // The editor draws its lines a moment after it was mounted.
    whenPresent(area, '.cm-content', ready);
};
