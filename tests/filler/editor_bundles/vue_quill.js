// Quill through a Vue 3 component (@vueup/vue-quill), its content bound to
// the component's state as markup (v-model:content); the page writes that
// state into the form's box when the form is sent.
import { createApp, defineComponent, h, ref } from 'vue';
import { QuillEditor } from '@vueup/vue-quill';
import '@vueup/vue-quill/dist/vue-quill.snow.css';

window.startVueQuill = function (area, box, ready) {
    const data = ref(box.value);
    const ArticleEditor = defineComponent({
        setup() {
            return () => h(QuillEditor, { theme: 'snow', contentType: 'html', content: data.value,
                'onUpdate:content': (value) => { data.value = value; }, onReady: () => ready() });
        },
    });
    box.form.addEventListener('submit', () => {
        box.value = data.value;
    });
    createApp(ArticleEditor).mount(area);
};
