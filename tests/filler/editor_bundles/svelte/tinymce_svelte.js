// TinyMCE through its Svelte component, which loads the editor from the
// site's own copy, with the content bound to the component's state
// (bind:value); the page writes that state into the form's box when the
// form is sent.
import { mount } from 'svelte';
import ArticleEditor from './ArticleEditor.svelte';

window.startTinyMceSvelte = function (area, box, ready) {
    let latest = box.value;
    mount(ArticleEditor, { target: area,
        props: { initial: box.value, changed: (value) => { latest = value; }, ready: ready } });
    box.form.addEventListener('submit', () => {
        box.value = latest;
    });
};
