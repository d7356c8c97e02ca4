// TinyMCE and CKEditor 5 through their Angular components, each bound to
// the component's state with ngModel as their documentation shows; the
// application is compiled in the browser, as a site that ships Angular's
// compiler does. TinyMCE loads from the site's own copy. The page writes
// the state into the form's box when the form is sent.
import '@angular/compiler';
import { Component, provideZonelessChangeDetection } from '@angular/core';
import { createApplication } from '@angular/platform-browser';
import { FormsModule } from '@angular/forms';
import { EditorComponent, TINYMCE_SCRIPT_SRC } from '@tinymce/tinymce-angular';
import { CKEditorModule } from '@ckeditor/ckeditor5-angular';
import { Bold, ClassicEditor, Essentials, Italic, Paragraph } from 'ckeditor5';
import 'ckeditor5/ckeditor5.css';

function start(area, box, ready, imports, providers, template, fields) {
    const state = { content: box.value };
    class ArticleEditor {
        content = state.content;
        changed(value) { state.content = value; }
        ready() { ready(); }
    }
    Object.assign(ArticleEditor.prototype, fields);
    Component({ selector: 'article-editor', imports: [FormsModule, ...imports], template: template })(ArticleEditor);
    box.form.addEventListener('submit', () => {
        box.value = state.content;
    });
    const host = document.createElement('article-editor');
    area.appendChild(host);
    createApplication({ providers: [provideZonelessChangeDetection(), ...providers] })
        .then((application) => application.bootstrap(ArticleEditor, host));
}

window.startTinyMceAngular = function (area, box, ready) {
    start(area, box, ready, [EditorComponent],
        [{ provide: TINYMCE_SCRIPT_SRC, useValue: '/lib/tinymce-8/tinymce.min.js' }],
        '<editor licenseKey="gpl" [init]="init" [(ngModel)]="content"'
        + ' (ngModelChange)="changed($event)" (onInit)="ready()"></editor>',
        { init: { promotion: false, branding: false, menubar: false } });
};

window.startCkEditor5Angular = function (area, box, ready) {
    start(area, box, ready, [CKEditorModule], [],
        '<ckeditor [editor]="editor" [config]="config" [disableWatchdog]="true" [(ngModel)]="content"'
        + ' (ngModelChange)="changed($event)" (ready)="ready()"></ckeditor>',
        { editor: ClassicEditor,
          config: { licenseKey: 'GPL', plugins: [Essentials, Paragraph, Bold, Italic],
              toolbar: ['undo', 'redo', '|', 'bold', 'italic'] } });
};
