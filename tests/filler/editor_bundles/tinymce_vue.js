// TinyMCE through its Vue 3 component, which loads the editor from the
// site's own copy, with the content bound to the component's state
// (v-model); the page writes that state into the form's box when the form
// is sent.
import { createApp, defineComponent, h, ref } from 'vue';
import Editor from '@tinymce/tinymce-vue';

window.startTinyMceVue = function (area, box, ready) {
    const data = ref(box.value);
    const ArticleEditor = defineComponent({
        setup() {
            const init = { promotion: false, branding: false, menubar: false };
            return () => h(Editor, { tinymceScriptSrc: '/lib/tinymce-8/tinymce.min.js', licenseKey: 'gpl',
                init: init, modelValue: data.value, 'onUpdate:modelValue': (value) => { data.value = value; },
                onInit: () => ready() });
        },
    });
    box.form.addEventListener('submit', () => {
        box.value = data.value;
    });
    createApp(ArticleEditor).mount(area);
};
