// CKEditor 5 through its Vue 3 component, with the content bound to the
// component's state (v-model); the page writes that state into the form's
// box when the form is sent.
import { createApp, defineComponent, h, ref } from 'vue';
import { Ckeditor } from '@ckeditor/ckeditor5-vue';
import { Bold, ClassicEditor, Essentials, Italic, Paragraph } from 'ckeditor5';
import 'ckeditor5/ckeditor5.css';

window.startCkEditor5Vue = function (area, box, ready) {
    const data = ref(box.value);
    const ArticleEditor = defineComponent({
        setup() {
            const config = { licenseKey: 'GPL', plugins: [Essentials, Paragraph, Bold, Italic],
                toolbar: ['undo', 'redo', '|', 'bold', 'italic'] };
            return () => h(Ckeditor, { editor: ClassicEditor, config: config, modelValue: data.value,
                'onUpdate:modelValue': (value) => { data.value = value; }, onReady: () => ready() });
        },
    });
    box.form.addEventListener('submit', () => {
        box.value = data.value;
    });
    createApp(ArticleEditor).mount(area);
};
