// ByteMD, a markdown editor on CodeMirror 5, as its Svelte component is
// used without a framework: the page keeps the value, and the form's box, as
// it changes.
import { Editor } from 'bytemd';
import 'bytemd/dist/index.css';

window.startByteMd = function (area, box, ready) {
    const editor = new Editor({ target: area, props: { value: box.value, plugins: [] } });
    editor.$on('change', (event) => {
        editor.$set({ value: event.detail.value });
        box.value = event.detail.value;
    });
    ready();
};
