// Forms as article sites build them today, on the web libraries they use,
// served over a real origin and filled in the real browser. The libraries come
// from the npm registry at pinned versions, fetched into the build tree before
// these tests run (scripts/fetch-web-libraries.sh).

#include "common/local_web_server.h"
#include "common/page_script.h"
#include "test_config.h"

#include "filler/page/page_scripts.h"
#include "filler/page/web_page_filler.h"
#include "profiles/article_profile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineView>

using namespace Qt::StringLiterals;
using namespace Scrivolt;

namespace {

// Paragraphs, a single line break, spacing that markup would collapse, and
// text that must never turn into markup.
const QString articleText =
    u"First paragraph, line one\r\nline two of the first paragraph\r\n\r\n"
    u"</textarea><script>window.injected = 1</script> & <b>not bold</b>\r\n\r\n"
    u"Last  paragraph, two spaces in it"_s;

// How an editor holds the article's paragraphs and line breaks: a paragraph
// with line breaks in it, each line a paragraph with blank ones between, or
// all in one block with blank lines between paragraphs.
enum class Blocks
{
    Paragraphs,
    LinePerParagraph,
    OneBlock,
    // Each line a block of its own and no empty ones, runs of spaces folded,
    // as an editor of one block per paragraph takes pasted text.
    LinePerBlock,
};

// What the page would send for an editor's box, as paragraphs of lines (as
// JSON text, so a failure shows both sides).
QString paragraphsOfText(const QString &text, Blocks blocks = Blocks::Paragraphs)
{
    QJsonArray paragraphs;
    if (blocks == Blocks::Paragraphs) {
        for (const QString &block : text.split(u"\r\n\r\n"_s))
            paragraphs.append(QJsonArray::fromStringList(block.split(u"\r\n"_s)));
    } else if (blocks == Blocks::LinePerBlock) {
        for (const QString &line : text.split(u"\r\n"_s, Qt::SkipEmptyParts))
            paragraphs.append(QJsonArray{line.simplified()});
    } else if (blocks == Blocks::LinePerParagraph) {
        for (const QString &line : text.split(u"\r\n"_s))
            paragraphs.append(QJsonArray{line});
    } else {
        paragraphs.append(QJsonArray::fromStringList(text.split(u"\r\n"_s)));
    }
    return QString::fromUtf8(QJsonDocument(paragraphs).toJson(QJsonDocument::Compact));
}

QString expectedArticle(const QString &text, Blocks blocks, bool plainText)
{
    if (!plainText)
        return paragraphsOfText(text, blocks);
    QString typed = text;
    typed.replace(u"\r\n"_s, u"\n"_s);
    return QString::fromUtf8(QJsonDocument(QJsonArray{typed}).toJson(QJsonDocument::Compact))
        .mid(1)
        .chopped(1);
}

// The questions and dialogs an editor shows in the page, by their text.
const QString dialogsShown = uR"(Array.from(document.querySelectorAll(
    '[role=dialog], [role=alertdialog], dialog, [aria-modal=true], .jodit-dialog'),
    (box) => box.getClientRects().length > 0 ? box.textContent.trim() : '').join(''))"_s;

// Reads editor markup the way a reader of the page would see it: each block a
// paragraph, each <br> a line break, white space as the browser shows it.
const QString paragraphsOfHtml = uR"((function (html) {
    const doc = new DOMParser().parseFromString(String(html), 'text/html');
    if (doc.querySelector('script'))
        return JSON.stringify('holds a script element: ' + html);
    const clean = (line) => line.replace(/[\t\n\r ]+/g, ' ').trim().replace(/\u00a0/g, ' ');
    const blockTags = new Set(['P', 'DIV', 'H1', 'H2', 'H3', 'H4', 'H5', 'H6', 'LI', 'BLOCKQUOTE', 'PRE']);
    const paragraphs = [];
    const linesOf = (block) => {
        const lines = [''];
        const walk = (node) => {
            for (const child of node.childNodes) {
                if (child.nodeName === 'BR')
                    lines.push('');
                else if (child.nodeType === Node.TEXT_NODE)
                    lines[lines.length - 1] += child.nodeValue;
                else
                    walk(child);
            }
        };
        walk(block);
        if (lines.length > 1 && lines[lines.length - 1] === '')
            lines.pop();
        return lines.map(clean);
    };
    const visit = (node) => {
        for (const child of node.childNodes) {
            if (child.nodeType === Node.TEXT_NODE) {
                if (child.nodeValue.trim() !== '')
                    paragraphs.push([clean(child.nodeValue)]);
            } else if (blockTags.has(child.nodeName) && !child.querySelector('p, div')) {
                paragraphs.push(linesOf(child));
            } else if (child.nodeType === Node.ELEMENT_NODE) {
                visit(child);
            }
        }
    };
    visit(doc.body);
    // An empty paragraph at the end shows nothing.
    while (paragraphs.length > 0 && paragraphs[paragraphs.length - 1].join('') === '')
        paragraphs.pop();
    return JSON.stringify(paragraphs);
}))"_s;

// Calls the filler's editor script as the filler does, in the program's own
// world, on the box the selector names.
const QString editorRequest = uR"((function (editors, request) {
    const box = document.querySelector(request.box);
    const handle = box ? editors.editorFor(box) : null;
    if (request.op === 'write') {
        // What the filler does with a box that has no editor (yet): it writes
        // a TEXTAREA and leaves a hidden INPUT alone.
        if (box.tagName === 'TEXTAREA')
            box.value = request.text;
        return '';
    }
    if (request.op === 'watch') {
        // As the filler's watch for late content does: at each change of the
        // page the box is asked about again, until an editor over it has been
        // filled.
        const observer = new MutationObserver(() => {
            const found = editors.editorFor(box);
            if (!found)
                return;
            observer.disconnect();
            const focused = document.activeElement;
            const job = globalThis.lastJob = editors.fill(found, request.text);
            globalThis.watched = job ? editors.name(found) : 'refused';
            // Once the editor has been filled and read back, and a moment
            // after, the focus is where it was.
            const kept = () => {
                if (editors.outcome(job) === '') {
                    setTimeout(kept, 100);
                    return;
                }
                setTimeout(() => { globalThis.focusKept = document.activeElement === focused; }, 200);
            };
            kept();
        });
        observer.observe(document, { childList: true, subtree: true, attributes: true });
        return '';
    }
    // How the latest fill or restore ended, once the editor has been read
    // back: '' while it goes on, then 'filled' or 'failed'.
    if (request.op === 'outcome')
        return editors.outcome(globalThis.lastJob);
    if (!handle)
        return '';
    if (request.op === 'fill' && !(globalThis.lastJob = editors.fill(handle, request.text, globalThis.savedEditor)))
        return 'refused';
    if (request.op === 'snapshot')
        globalThis.savedEditor = editors.snapshot(handle);
    if (request.op === 'restore' && !(globalThis.lastJob = editors.restore(handle, globalThis.savedEditor)))
        return 'refused';
    return editors.name(handle);
}))"_s;

QByteArray escapedHtml(const QString &text)
{
    return text.toHtmlEscaped().toUtf8();
}

struct EditorPage
{
    QByteArray head;
    QByteArray box;   // the source box and whatever the editor needs beside it
    QByteArray start; // defines startEditor()
};

// The form every editor page uses: the page's own submit handlers run (the
// editors save into their boxes there), and what the form would send is read
// from it.
QByteArray editorPage(const EditorPage &editor)
{
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>editor</title>" +
           editor.head +
           "</head><body><div style=\"height: 3000px\">The form is below.</div>"
           "<form id=\"article\" action=\"/sent\" method=\"post\">"
           "<p><input name=\"title\" id=\"title\"></p>" +
           editor.box +
           "<p><button type=\"submit\">Send</button></p></form>"
           "<script>window.editorReady = false;"
           "function submitted(name) {"
           "  const form = document.getElementById('article');"
           "  form.addEventListener('submit', (event) => event.preventDefault(), { once: true });"
           "  form.requestSubmit();"
           "  return new FormData(form).get(name);"
           "}" +
           editor.start + "</script></body></html>";
}

// The article's boxes, each starting with `initial`; startEditor() starts an
// editor over each, and editorReady turns true once all of them are.
const QList<QByteArray> articleBox = {"body"};

QByteArray textareas(const QList<QByteArray> &names, const QByteArray &initial)
{
    QByteArray html;
    for (const QByteArray &name : names)
        html += "<p><textarea id=\"" + name + "\" name=\"" + name + "\" rows=\"8\">" + initial +
                "</textarea></p>";
    return html;
}

QByteArray whenAllStarted(const QList<QByteArray> &names)
{
    return "let started = 0;"
           "const oneStarted = () => { window.editorReady = ++started === " +
           QByteArray::number(names.size()) + "; };";
}

EditorPage tinyMcePage(const QByteArray &folder, const QByteArray &initial,
                       const QList<QByteArray> &names = articleBox)
{
    return {"<script src=\"/lib/" + folder + "/tinymce.min.js\"></script>",
            textareas(names, initial),
            whenAllStarted(names) +
                "window.startEditor = function () {"
                "  tinymce.init({ selector: 'textarea', license_key: 'gpl', promotion: false,"
                "    branding: false, menubar: false,"
                "    setup: (editor) => editor.on('init', oneStarted) });"
                "};"};
}

EditorPage ckEditor5Page(const QByteArray &initial, const QList<QByteArray> &names = articleBox)
{
    return {"<script src=\"/lib/ckeditor5/build/ckeditor.js\"></script>", textareas(names, initial),
            whenAllStarted(names) +
                "window.startEditor = function () {"
                "  for (const box of document.querySelectorAll('textarea'))"
                "    ClassicEditor.create(box, { licenseKey: 'GPL' }).then(oneStarted);"
                "};"};
}

EditorPage ckEditor4Page(const QByteArray &initial, const QList<QByteArray> &names = articleBox)
{
    return {
        "<script src=\"/lib/ckeditor4/ckeditor.js\"></script>", textareas(names, initial),
        whenAllStarted(names) +
            "window.startEditor = function () {"
            "  for (const box of document.querySelectorAll('textarea'))"
            "    CKEDITOR.replace(box.id, { versionCheck: false }).on('instanceReady', oneStarted);"
            "};"};
}

// Quill edits a DIV of its own; the page keeps the article in a hidden input
// and copies the editor's content there when the form is sent.
EditorPage quillPage(const QByteArray &initial, const QList<QByteArray> &names = articleBox)
{
    QByteArray boxes;
    for (const QByteArray &name : names)
        boxes += "<input type=\"hidden\" id=\"" + name + "\" name=\"" + name + "\" value=\"" +
                 initial + "\"><div class=\"editor\" data-box=\"" + name + "\"></div>";
    return {"<link rel=\"stylesheet\" href=\"/lib/quill/dist/quill.snow.css\">"
            "<script src=\"/lib/quill/dist/quill.js\"></script>",
            boxes,
            whenAllStarted(names) +
                "window.startEditor = function () {"
                "  for (const area of document.querySelectorAll('.editor')) {"
                "    const quill = new Quill(area, { theme: 'snow' });"
                "    const box = document.getElementById(area.dataset.box);"
                "    quill.clipboard.dangerouslyPasteHTML(box.value);"
                "    document.getElementById('article').addEventListener('submit', () => {"
                "      box.value = quill.getSemanticHTML();"
                "    });"
                "    oneStarted();"
                "  }"
                "};"};
}

// Quill 1 takes a paste through a catcher of its own: it moves the focus to
// an editable area beside the editor and reads what the browser pasted there
// a moment later. The page puts the draft into the editor's area before the
// editor starts, and copies the content into the input when the form is sent.
EditorPage quill1Page(const QByteArray &initial, const QList<QByteArray> &names = articleBox)
{
    QByteArray boxes;
    for (const QByteArray &name : names)
        boxes += "<input type=\"hidden\" id=\"" + name + "\" name=\"" + name + "\" value=\"" +
                 initial + "\"><div class=\"editor\" data-box=\"" + name + "\"></div>";
    return {"<link rel=\"stylesheet\" href=\"/lib/quill-1/dist/quill.snow.css\">"
            "<script src=\"/lib/quill-1/dist/quill.js\"></script>",
            boxes,
            whenAllStarted(names) +
                "window.startEditor = function () {"
                "  for (const area of document.querySelectorAll('.editor')) {"
                "    const box = document.getElementById(area.dataset.box);"
                "    area.innerHTML = box.value;"
                "    const quill = new Quill(area, { theme: 'snow' });"
                "    document.getElementById('article').addEventListener('submit', () => {"
                "      box.value = quill.root.innerHTML;"
                "    });"
                "    oneStarted();"
                "  }"
                "};"};
}

// Trix edits a custom element that names its hidden input, and writes the
// input as it changes; it has no paragraphs, only lines in one block.
EditorPage trixPage(const QByteArray &initial, const QList<QByteArray> &names = articleBox)
{
    QByteArray boxes;
    for (const QByteArray &name : names)
        boxes += "<input type=\"hidden\" id=\"" + name + "\" name=\"" + name + "\" value=\"" +
                 initial + "\"><div class=\"editor\" data-box=\"" + name + "\"></div>";
    return {"<link rel=\"stylesheet\" href=\"/lib/trix/dist/trix.css\">"
            "<script src=\"/lib/trix/dist/trix.umd.min.js\"></script>",
            boxes,
            whenAllStarted(names) + "window.startEditor = function () {"
                                    "  for (const area of document.querySelectorAll('.editor')) {"
                                    "    const editor = document.createElement('trix-editor');"
                                    "    editor.setAttribute('input', area.dataset.box);"
                                    "    area.appendChild(editor);"
                                    "  }"
                                    "};"
                                    "document.addEventListener('trix-initialize', oneStarted);"};
}

// Trumbowyg, on jQuery, keeps its textarea in the page, only transparent
// and one pixel high, and writes it as it changes.
EditorPage trumbowygPage(const QByteArray &initial, const QList<QByteArray> &names = articleBox)
{
    return {"<link rel=\"stylesheet\" href=\"/lib/trumbowyg/dist/ui/trumbowyg.min.css\">"
            "<script src=\"/lib/jquery/dist/jquery.min.js\"></script>"
            "<script src=\"/lib/trumbowyg/dist/trumbowyg.min.js\"></script>",
            textareas(names, initial),
            whenAllStarted(names) +
                "window.startEditor = function () {"
                "  $('textarea[name]').each(function () {"
                "    $(this).trumbowyg({ svgPath: false }).on('tbwinit', oneStarted);"
                "  });"
                "};"};
}

// Summernote's lite build, on jQuery, over each textarea; it writes its box
// as it changes.
EditorPage summernotePage(const QByteArray &initial, const QList<QByteArray> &names = articleBox)
{
    return {"<link rel=\"stylesheet\" href=\"/lib/summernote/dist/summernote-lite.min.css\">"
            "<script src=\"/lib/jquery/dist/jquery.min.js\"></script>"
            "<script src=\"/lib/summernote/dist/summernote-lite.min.js\"></script>",
            textareas(names, initial),
            whenAllStarted(names) + "window.startEditor = function () {"
                                    "  $('textarea[name]').each(function () {"
                                    "    $(this).summernote({ callbacks: { onInit: oneStarted } });"
                                    "  });"
                                    "};"};
}

// SunEditor keeps its content to itself; the page saves it into the box
// when the form is sent.
EditorPage sunEditorPage(const QByteArray &initial, const QList<QByteArray> &names = articleBox)
{
    return {"<link rel=\"stylesheet\" href=\"/lib/suneditor/dist/suneditor.min.css\">"
            "<script src=\"/lib/suneditor/dist/suneditor.min.js\"></script>",
            textareas(names, initial),
            whenAllStarted(names) +
                "window.startEditor = function () {"
                "  for (const box of document.querySelectorAll('textarea[name]')) {"
                "    const editor = SUNEDITOR.create(box, {});"
                "    document.getElementById('article').addEventListener('submit', () => {"
                "      box.value = editor.$.html.get();"
                "    });"
                "    oneStarted();"
                "  }"
                "};"};
}

// Jodit stands before its textarea, with a source-mode box of its own
// between them.
EditorPage joditPage(const QByteArray &initial, const QList<QByteArray> &names = articleBox)
{
    return {"<link rel=\"stylesheet\" href=\"/lib/jodit/es2021/jodit.min.css\">"
            "<script src=\"/lib/jodit/es2021/jodit.min.js\"></script>",
            textareas(names, initial),
            whenAllStarted(names) +
                "window.startEditor = function () {"
                "  for (const box of document.querySelectorAll('textarea[name]'))"
                "    Jodit.make(box, { events: { afterInit: oneStarted } });"
                "};"};
}

// EasyMDE, a markdown editor on CodeMirror 5, over each textarea; CodeMirror
// saves the text into the box when the form is sent. It takes its typing
// through a box of its own, or, as on phones, through an editable area.
EditorPage easyMdePage(const QByteArray &initial, const QList<QByteArray> &names = articleBox,
                       const QByteArray &inputStyle = "textarea")
{
    return {"<link rel=\"stylesheet\" href=\"/lib/easymde/dist/easymde.min.css\">"
            "<script src=\"/lib/easymde/dist/easymde.min.js\"></script>",
            textareas(names, initial),
            whenAllStarted(names) +
                "window.startEditor = function () {"
                "  for (const box of document.querySelectorAll('textarea[name]')) {"
                "    new EasyMDE({ element: box, autoDownloadFontAwesome: false,"
                "      spellChecker: false, inputStyle: '" +
                inputStyle +
                "' });"
                "    oneStarted();"
                "  }"
                "};"};
}

// CKEditor 5 as its current release is loaded without a bundler, from its
// browser build.
EditorPage ckEditor5CurrentPage(const QByteArray &initial,
                                const QList<QByteArray> &names = articleBox)
{
    return {
        "<link rel=\"stylesheet\" href=\"/lib/ckeditor5-49/browser/ckeditor5.css\">"
        "<script src=\"/lib/ckeditor5-49/browser/ckeditor5.umd.js\"></script>",
        textareas(names, initial),
        whenAllStarted(names) +
            "window.startEditor = function () {"
            "  const { ClassicEditor, Essentials, Paragraph, Bold, Italic } = CKEDITOR;"
            "  for (const box of document.querySelectorAll('textarea'))"
            "    ClassicEditor.create(box, { licenseKey: 'GPL',"
            "      plugins: [Essentials, Paragraph, Bold, Italic], toolbar: ['bold', 'italic'] })"
            "      .then(oneStarted);"
            "};"};
}

// CKEditor 5's other editors from the same browser build: the inline one,
// which edits an element of the page in place, and the decoupled one, whose
// toolbar the page places apart from its editing area. The page keeps the
// article in a hidden input and writes the editor's data there as it
// changes.
EditorPage ckEditor5ElementPage(const QByteArray &editorClass, const QByteArray &initial,
                                const QList<QByteArray> &names = articleBox)
{
    QByteArray boxes;
    for (const QByteArray &name : names)
        boxes += "<input type=\"hidden\" id=\"" + name + "\" name=\"" + name + "\" value=\"" +
                 initial + "\"><div class=\"toolbar\"></div><div class=\"editor\" data-box=\"" +
                 name + "\"></div>";
    return {
        "<link rel=\"stylesheet\" href=\"/lib/ckeditor5-49/browser/ckeditor5.css\">"
        "<script src=\"/lib/ckeditor5-49/browser/ckeditor5.umd.js\"></script>",
        boxes,
        whenAllStarted(names) +
            "window.startEditor = function () {"
            "  const { " +
            editorClass +
            ", Essentials, Paragraph, Bold, Italic } = CKEDITOR;"
            "  for (const area of document.querySelectorAll('.editor')) {"
            "    const box = document.getElementById(area.dataset.box);"
            "    " +
            editorClass +
            ".create(area, { licenseKey: 'GPL', initialData: box.value,"
            "      plugins: [Essentials, Paragraph, Bold, Italic], toolbar: ['bold', 'italic'] })"
            "      .then((editor) => {"
            "        if (editor.ui.view.toolbar && area.previousElementSibling.className === "
            "'toolbar' && !editor.ui.view.toolbar.element.isConnected)"
            "          area.previousElementSibling.appendChild(editor.ui.view.toolbar.element);"
            "        editor.model.document.on('change:data', () => { box.value = "
            "editor.getData(); });"
            "        oneStarted();"
            "      });"
            "  }"
            "};"};
}

// An editor inside React, bundled as a site would bundle it
// (tests/filler/editor_bundles/): beside a hidden input that the page writes
// from the editor's state when the form is sent.
EditorPage bundledPage(const QByteArray &bundle, const QByteArray &start, const QByteArray &initial,
                       const QList<QByteArray> &names = articleBox, const QByteArray &head = {})
{
    QByteArray boxes;
    for (const QByteArray &name : names)
        boxes += "<input type=\"hidden\" id=\"" + name + "\" name=\"" + name + "\" value=\"" +
                 initial + "\"><div class=\"editor\" data-box=\"" + name + "\"></div>";
    return {head + "<link rel=\"stylesheet\" href=\"/lib/bundles/" + bundle +
                ".css\">"
                "<script src=\"/lib/bundles/" +
                bundle + ".js\"></script>",
            boxes,
            whenAllStarted(names) +
                "window.startEditor = function () {"
                "  for (const area of document.querySelectorAll('.editor'))"
                "    " +
                start +
                "(area, document.getElementById(area.dataset.box),"
                "      oneStarted);"
                "};"};
}

// Squire over a DIV of the page's own, with DOMPurify as its documentation
// asks; the page saves its markup into the hidden textarea when the form is
// sent.
EditorPage squirePage(const QByteArray &initial, const QList<QByteArray> &names = articleBox)
{
    QByteArray boxes;
    for (const QByteArray &name : names)
        boxes += "<textarea hidden id=\"" + name + "\" name=\"" + name + "\">" + initial +
                 "</textarea><div class=\"editor\" data-box=\"" + name +
                 "\" style=\"min-height: 100px\"></div>";
    return {"<script src=\"/lib/dompurify/dist/purify.min.js\"></script>"
            "<script src=\"/lib/squire/dist/squire.js\"></script>",
            boxes,
            whenAllStarted(names) +
                "window.startEditor = function () {"
                "  for (const area of document.querySelectorAll('.editor')) {"
                "    const box = document.getElementById(area.dataset.box);"
                "    const editor = new Squire(area);"
                "    editor.setHTML(box.value);"
                "    document.getElementById('article').addEventListener('submit', () => {"
                "      box.value = editor.getHTML();"
                "    });"
                "    oneStarted();"
                "  }"
                "};"};
}

// Editor.js, one editable area per block; its data is saved into the hidden
// input at every change, as its save is asynchronous.
EditorPage editorJsPage(const QByteArray &initial, const QList<QByteArray> &names = articleBox)
{
    QByteArray boxes;
    for (const QByteArray &name : names)
        boxes += "<input type=\"hidden\" id=\"" + name + "\" name=\"" + name + "\" value=\"" +
                 initial + "\"><div class=\"editor\" id=\"editor-" + name + "\" data-box=\"" +
                 name + "\"></div>";
    return {"<script src=\"/lib/editorjs/dist/editorjs.umd.js\"></script>", boxes,
            whenAllStarted(names) +
                "window.startEditor = function () {"
                "  for (const area of document.querySelectorAll('.editor')) {"
                "    const box = document.getElementById(area.dataset.box);"
                "    const parsed = new DOMParser().parseFromString(box.value, 'text/html');"
                "    const blocks = Array.from(parsed.querySelectorAll('p'),"
                "      (p) => ({ type: 'paragraph', data: { text: p.innerHTML } }));"
                "    const editor = new EditorJS({ holder: area.id, data: { blocks: blocks },"
                "      onReady: oneStarted,"
                "      onChange: () => editor.save().then((data) => {"
                "        box.value = data.blocks.map((block) => '<p>' + block.data.text + "
                "'</p>').join('');"
                "      }) });"
                "  }"
                "};"};
}

// Ace as a markdown box over a hidden textarea; the page copies its text into
// the box when the form is sent.
EditorPage acePage(const QByteArray &initial, const QList<QByteArray> &names = articleBox)
{
    QByteArray boxes;
    for (const QByteArray &name : names)
        boxes += "<textarea id=\"" + name + "\" name=\"" + name + "\" style=\"display: none\">" +
                 initial + "</textarea><div class=\"editor\" data-box=\"" + name +
                 "\" style=\"height: 300px\"></div>";
    return {"<script src=\"/lib/ace/src-min-noconflict/ace.js\"></script>", boxes,
            whenAllStarted(names) +
                "window.startEditor = function () {"
                "  for (const area of document.querySelectorAll('.editor')) {"
                "    const box = document.getElementById(area.dataset.box);"
                "    const editor = ace.edit(area, { mode: 'ace/mode/text' });"
                "    editor.setValue(box.value, -1);"
                "    document.getElementById('article').addEventListener('submit', () => {"
                "      box.value = editor.getValue();"
                "    });"
                "    oneStarted();"
                "  }"
                "};"};
}

// Froala over each textarea, unlicensed as a site tries it: it hides the box
// and writes it as its editing area changes.
EditorPage froalaPage(const QByteArray &initial, const QList<QByteArray> &names = articleBox)
{
    return {"<link rel=\"stylesheet\" href=\"/lib/froala/css/froala_editor.pkgd.min.css\">"
            "<script src=\"/lib/froala/js/froala_editor.pkgd.min.js\"></script>",
            textareas(names, initial),
            whenAllStarted(names) +
                "window.startEditor = function () {"
                "  for (const box of document.querySelectorAll('textarea[name]'))"
                "    new FroalaEditor(box, { events: { initialized: oneStarted } });"
                "};"};
}

// A hidden input and an area for the editor after it, for each box.
QByteArray areasAfterInputs(const QList<QByteArray> &names, const QByteArray &initial,
                            const QByteArray &areaStyle = {})
{
    QByteArray boxes;
    for (const QByteArray &name : names)
        boxes += "<input type=\"hidden\" id=\"" + name + "\" name=\"" + name + "\" value=\"" +
                 initial + "\"><div class=\"editor\" data-box=\"" + name + "\" style=\"" +
                 areaStyle + "\"></div>";
    return boxes;
}

// TinyMCE in inline mode: it edits an element of the page in place, with
// no frame; the page keeps the article in a hidden input and writes the
// editor's content there when the form is sent.
EditorPage tinyMceInlinePage(const QByteArray &initial, const QList<QByteArray> &names = articleBox)
{
    return {"<script src=\"/lib/tinymce-8/tinymce.min.js\"></script>",
            areasAfterInputs(names, initial, "min-height: 100px"),
            whenAllStarted(names) +
                "window.startEditor = function () {"
                "  for (const area of document.querySelectorAll('.editor'))"
                "    area.innerHTML = document.getElementById(area.dataset.box).value;"
                "  tinymce.init({ selector: '.editor', inline: true, license_key: 'gpl',"
                "    promotion: false, branding: false, menubar: false,"
                "    setup: (editor) => editor.on('init', oneStarted) });"
                "  document.getElementById('article').addEventListener('submit', () => {"
                "    for (const editor of tinymce.get())"
                "      document.getElementById(editor.getElement().dataset.box).value = "
                "editor.getContent();"
                "  });"
                "};"};
}

// wangEditor 5 with its toolbar; it gives the page its markup as it changes.
EditorPage wangEditorPage(const QByteArray &initial, const QList<QByteArray> &names = articleBox)
{
    return {
        "<link rel=\"stylesheet\" href=\"/lib/wangeditor/dist/css/style.css\">"
        "<script src=\"/lib/wangeditor/dist/index.js\"></script>",
        areasAfterInputs(names, initial, "height: 300px"),
        whenAllStarted(names) +
            "window.startEditor = function () {"
            "  const { createEditor, createToolbar } = window.wangEditor;"
            "  for (const area of document.querySelectorAll('.editor')) {"
            "    const box = document.getElementById(area.dataset.box);"
            "    const toolbar = document.createElement('div');"
            "    area.before(toolbar);"
            "    const editor = createEditor({ selector: area, html: box.value || '<p><br></p>',"
            "      mode: 'default', config: { onChange: (changed) => { box.value = "
            "changed.getHtml(); } } });"
            "    createToolbar({ editor: editor, selector: toolbar, mode: 'default' });"
            "    oneStarted();"
            "  }"
            "};"};
}

// Medium Editor over each textarea: it hides the box and writes it as its
// editable area changes.
EditorPage mediumEditorPage(const QByteArray &initial, const QList<QByteArray> &names = articleBox)
{
    return {"<link rel=\"stylesheet\" href=\"/lib/medium-editor/dist/css/medium-editor.min.css\">"
            "<script src=\"/lib/medium-editor/dist/js/medium-editor.min.js\"></script>",
            textareas(names, initial),
            whenAllStarted(names) +
                "window.startEditor = function () {"
                "  for (const box of document.querySelectorAll('textarea[name]')) {"
                "    new MediumEditor(box, { placeholder: false });"
                "    oneStarted();"
                "  }"
                "};"};
}

// Monaco as a markdown box over a hidden textarea, loaded through its own
// module loader; the page copies its text into the box when the form is sent.
// It draws its lines on animation frames.
EditorPage monacoPage(const QByteArray &initial, const QList<QByteArray> &names = articleBox)
{
    QByteArray boxes;
    for (const QByteArray &name : names)
        boxes += "<textarea id=\"" + name + "\" name=\"" + name + "\" style=\"display: none\">" +
                 initial + "</textarea><div class=\"editor\" data-box=\"" + name +
                 "\" style=\"height: 300px; width: 600px\"></div>";
    return {"<link rel=\"stylesheet\" href=\"/lib/monaco-editor/min/vs/editor/editor.main.css\">"
            "<script src=\"/lib/monaco-editor/min/vs/loader.js\"></script>",
            boxes,
            whenAllStarted(names) +
                "window.startEditor = function () {"
                "  require.config({ paths: { vs: '/lib/monaco-editor/min/vs' } });"
                "  require(['vs/editor/editor.main'], () => {"
                "    for (const area of document.querySelectorAll('.editor')) {"
                "      const box = document.getElementById(area.dataset.box);"
                "      const editor = monaco.editor.create(area, { value: box.value, language: "
                "'markdown',"
                "        minimap: { enabled: false } });"
                "      document.getElementById('article').addEventListener('submit', () => {"
                "        box.value = editor.getValue();"
                "      });"
                "      oneStarted();"
                "    }"
                "  });"
                "};"};
}

// Packages published as CommonJS modules, loaded as a bundler would put them
// together.
const QByteArray moduleLoader =
    "<script>window.require = (function () {"
    "  const files = {"
    "    '@toast-ui/editor': 'toastui-editor/dist/toastui-editor.js',"
    "    '@codemirror/view': 'codemirror-view/dist/index.cjs',"
    "    '@codemirror/state': 'codemirror-state/dist/index.cjs',"
    "    '@marijn/find-cluster-break': 'find-cluster-break/dist/index.cjs',"
    "    'style-mod': 'style-mod/dist/style-mod.cjs', 'crelt': 'crelt/dist/index.cjs',"
    "    'w3c-keyname': 'w3c-keyname/index.cjs',"
    "    'orderedmap': 'orderedmap/dist/index.cjs', 'rope-sequence': "
    "'rope-sequence/dist/index.cjs' };"
    "  const loaded = {};"
    "  return function require(name) {"
    "    if (!loaded[name]) {"
    "      const request = new XMLHttpRequest();"
    "      request.open('GET', '/lib/' + (files[name] || name + '/dist/index.cjs'), false);"
    "      request.send();"
    "      loaded[name] = { exports: {} };"
    "      new Function('module', 'exports', 'require', request.responseText)("
    "        loaded[name], loaded[name].exports, require);"
    "    }"
    "    return loaded[name].exports;"
    "  };"
    "})();</script>";

// Toast UI Editor beside a hidden input, in WYSIWYG or markdown mode; the page
// copies the editor's content into the input when the form is sent.
EditorPage toastUiPage(const QByteArray &mode, const QByteArray &initial,
                       const QList<QByteArray> &names = articleBox)
{
    QByteArray boxes;
    for (const QByteArray &name : names)
        boxes += "<input type=\"hidden\" id=\"" + name + "\" name=\"" + name + "\" value=\"" +
                 initial + "\"><div class=\"editor\" data-box=\"" + name + "\"></div>";
    const QByteArray markdown = mode == "markdown" ? "true" : "false";
    return {"<link rel=\"stylesheet\" href=\"/lib/toastui-editor/dist/toastui-editor.css\">" +
                moduleLoader,
            boxes,
            whenAllStarted(names) +
                "window.startEditor = function () {"
                "  const Editor = require('@toast-ui/editor');"
                "  for (const area of document.querySelectorAll('.editor')) {"
                "    const box = document.getElementById(area.dataset.box);"
                "    const markdown = " +
                markdown +
                ";"
                "    const editor = new Editor({ el: area, height: '300px', previewStyle: 'tab', "
                "autofocus: false,"
                "      initialEditType: '" +
                mode +
                "', initialValue: markdown ? box.value : '' });"
                "    if (!markdown) editor.setHTML(box.value, false);"
                "    document.getElementById('article').addEventListener('submit', () => {"
                "      box.value = markdown ? editor.getMarkdown() : editor.getHTML();"
                "    });"
                "    oneStarted();"
                "  }"
                "};"};
}

// A CodeMirror 6 view in place of each textarea, with a key for selecting
// everything as the standard key bindings have it; the page copies the text
// into the box when the form is sent.
EditorPage codeMirror6Page(const QByteArray &initial, const QList<QByteArray> &names = articleBox)
{
    return {moduleLoader, textareas(names, initial),
            whenAllStarted(names) +
                "window.startEditor = function () {"
                "  const { EditorView, keymap } = require('@codemirror/view');"
                "  const selectAll = (view) => {"
                "    view.dispatch({ selection: { anchor: 0, head: view.state.doc.length } });"
                "    return true;"
                "  };"
                "  for (const box of document.querySelectorAll('textarea[name]')) {"
                "    const view = new EditorView({ doc: box.value,"
                "      extensions: [keymap.of([{ key: 'Mod-a', run: selectAll }])] });"
                "    box.parentNode.insertBefore(view.dom, box);"
                "    box.style.display = 'none';"
                "    document.getElementById('article').addEventListener('submit', () => {"
                "      box.value = view.state.doc.toString();"
                "    });"
                "    oneStarted();"
                "  }"
                "};"};
}

// A page's own editable areas, each copying what it holds into its box
// (data-box) as it changes; another form holds one more that no box of the
// first form may reach.
QByteArray editableAreasPage(const QByteArray &form)
{
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>editable areas</title></head>"
           "<body><form id=\"article\">" +
           form +
           "</form><form id=\"other\"><div id=\"e9\" contenteditable=\"true\">"
           "<p>untouched</p></div></form><script>"
           "function submitted(name) {"
           "  return new FormData(document.getElementById('article')).get(name);"
           "}"
           "function mirror(area, body) {"
           "  body.addEventListener('input', () => {"
           "    document.getElementById(area.dataset.box).value = body.innerHTML;"
           "  });"
           "}"
           "for (const area of document.querySelectorAll('[data-box]')) {"
           "  if (area.tagName === 'IFRAME')"
           "    area.addEventListener('load', () => mirror(area, area.contentDocument.body));"
           "  else"
           "    mirror(area, area);"
           "}"
           "</script></body></html>";
}

const QString editableHtml = uR"((function (selector) {
    const area = document.querySelector(selector);
    return area.tagName === 'IFRAME' ? area.contentDocument.body.innerHTML : area.innerHTML;
}))"_s;

// A page that shows, in #state, what its own script holds for the form.
QByteArray frameworkPage(const QByteArray &head, const QByteArray &body)
{
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>framework</title>" + head +
           "</head><body>" + body + "</body></html>";
}

// Three controlled fields: each one's input makes the framework render the
// whole form again from its own state.
const QByteArray reactForm = frameworkPage(
    "<script src=\"/lib/react/umd/react.production.min.js\"></script>"
    "<script src=\"/lib/react-dom/umd/react-dom.production.min.js\"></script>",
    "<div id=\"root\"></div><script>"
    "const e = React.createElement;"
    "function ArticleForm() {"
    "  const [fields, setFields] = React.useState({ title: '', email: '', first_name: '' });"
    "  const field = (name) => e('input', { name: name, value: fields[name],"
    "    onChange: (event) => setFields({ ...fields, [name]: event.target.value }) });"
    "  return e('form', null, field('title'), field('email'), field('first_name'),"
    "    e('output', { id: 'state' }, JSON.stringify(fields)));"
    "}"
    "const root = ReactDOM.createRoot(document.getElementById('root'));"
    "ReactDOM.flushSync(() => root.render(e(ArticleForm)));"
    "</script>");

const QByteArray vueForm = frameworkPage(
    "<script src=\"/lib/vue/dist/vue.global.prod.js\"></script>",
    "<div id=\"app\"><form><input name=\"title\" v-model=\"title\">"
    "<input name=\"email\" v-model=\"email\"><input name=\"first_name\" v-model=\"first_name\">"
    "<output id=\"state\">{{ JSON.stringify({ title, email, first_name }) }}</output></form></div>"
    "<script>Vue.createApp({ data: () => ({ title: '', email: '', first_name: '' }) })"
    ".mount('#app');</script>");

// A counter of the characters left that follows keyup, and a validator that
// lets the form be sent once every field is valid, checked on keyup and blur.
const QByteArray jQueryForm = frameworkPage(
    "<script src=\"/lib/jquery/dist/jquery.min.js\"></script>"
    "<script src=\"/lib/jquery-validation/dist/jquery.validate.min.js\"></script>",
    "<form id=\"article\"><input name=\"title\" required minlength=\"3\">"
    "<input name=\"email\" type=\"email\" required>"
    "<textarea name=\"summary\" maxlength=\"200\" required></textarea>"
    "<span id=\"left\">200</span> characters left"
    "<button id=\"send\" type=\"submit\" disabled>Send</button></form><script>"
    "const validator = $('#article').validate();"
    "$('[name=summary]').on('keyup', function () { $('#left').text(200 - $(this).val().length); });"
    "$('#article :input').on('keyup blur', function () {"
    "  $('#send').prop('disabled', !validator.checkForm());"
    "});"
    "</script>");

// WordPress's block editor standing on its own (tests/filler/editor_bundles/):
// the post's title and each paragraph block are areas of their own in the
// editor's iframe canvas, over the form's hidden title and content boxes. The
// page writes both from the editor's state when the form is sent, the blocks
// serialised as the editor saves them; the post starts as a draft of one
// paragraph. It starts at once, or only once the page has loaded: then from
// the post as the site sent it, as the editor loads a post from the site's
// data rather than from the box.
QByteArray wordPressBlockEditorPage(bool afterLoad)
{
    const QByteArray start =
        "document.getElementById('content').value = post;"
        "startWordPressBlockEditor(document.getElementById('editor'),"
        "  document.getElementById('post_title'), document.getElementById('content'),"
        "  () => { window.editorReady = true; });";
    return QByteArray(
               "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Add New Post</title>"
               "<link rel=\"stylesheet\" href=\"/lib/bundles/wordpress_block_editor.css\">"
               "<script src=\"/lib/bundles/wordpress_block_editor.js\"></script></head><body>"
               "<form id=\"post\" action=\"/sent\" method=\"post\">"
               "<input type=\"hidden\" name=\"post_title\" id=\"post_title\" value=\"\">"
               "<textarea hidden name=\"content\" id=\"content\">"
               "<!-- wp:paragraph --><p>An old draft paragraph</p><!-- /wp:paragraph --></textarea>"
               "<div id=\"editor\"></div>"
               "<p><button type=\"submit\">Publish</button></p></form>"
               "<script>window.editorReady = false;"
               "const post = document.getElementById('content').value;"
               "function submitted(name) {"
               "  const form = document.getElementById('post');"
               "  form.addEventListener('submit', (event) => event.preventDefault(), { once: true "
               "});"
               "  form.requestSubmit();"
               "  return new FormData(form).get(name);"
               "}") +
           (afterLoad ? QByteArray("window.addEventListener('load', () => setTimeout(() => {") +
                            start + "}, 300));"
                      : start) +
           "</script></body></html>";
}

// WordPress's classic editor as WordPress renders it: the post's content
// box under a quicktags toolbar and the tabs between the Visual editor
// (TinyMCE 4, as WordPress ships it) and the Text tab, which shows the box
// itself with the post's HTML source. The page opens on one of the tabs.
QByteArray wordPressClassicEditorPage(bool textTab)
{
    const QByteArray tab = textTab ? "html" : "tmce";
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Add New Post</title>"
           "<script src=\"/lib/tinymce-4/tinymce.min.js\"></script></head><body>"
           "<form id=\"article\" action=\"/sent\" method=\"post\">"
           "<p><input name=\"title\" id=\"title\"></p>"
           "<div id=\"wp-content-wrap\" class=\"wp-core-ui wp-editor-wrap " +
           tab +
           "-active\"><div id=\"wp-content-editor-tools\" class=\"wp-editor-tools\">"
           "<div class=\"wp-editor-tabs\">"
           "<button type=\"button\" id=\"content-tmce\" class=\"wp-switch-editor switch-tmce\">"
           "Visual</button>"
           "<button type=\"button\" id=\"content-html\" class=\"wp-switch-editor switch-html\">"
           "Text</button></div></div>"
           "<div id=\"wp-content-editor-container\" class=\"wp-editor-container\">"
           "<div id=\"ed_toolbar\" class=\"quicktags-toolbar\">"
           "<input type=\"button\" id=\"qt_content_strong\" class=\"ed_button button button-small\" "
           "value=\"b\"><input type=\"button\" id=\"qt_content_em\" class=\"ed_button button "
           "button-small\" value=\"i\"><input type=\"button\" id=\"qt_content_link\" "
           "class=\"ed_button button button-small\" value=\"link\"></div>"
           "<textarea class=\"wp-editor-area\" rows=\"20\" autocomplete=\"off\" cols=\"40\" "
           "name=\"content\" id=\"content\">&lt;p&gt;orig1&lt;/p&gt;</textarea></div></div>"
           "<p><button type=\"submit\">Publish</button></p></form>"
           "<script>"
           "function submitted(name) {"
           "  const form = document.getElementById('article');"
           "  form.addEventListener('submit', (event) => event.preventDefault(), { once: true });"
           "  form.requestSubmit();"
           "  return new FormData(form).get(name);"
           "}"
           "window.editorReady = false;"
           "tinymce.init({ selector: '#content', menubar: false, branding: false,"
           "  setup: (editor) => {"
           // As WordPress's own plugin for the editor does: while the Text
           // tab shows, the box's own text is what the form sends.
           "    editor.on('SaveContent', (event) => {"
           "      if (editor.isHidden()) event.content = event.element.value;"
           "    });"
           "    editor.on('init', () => {"
           "      if (document.getElementById('wp-content-wrap').classList.contains('html-active'))"
           "        editor.hide();"
           "      window.editorReady = true;"
           "    });"
           "  } });"
           "</script></body></html>";
}

// A web component whose editing area stands in its open shadow root and
// whose content the form sends through the component itself.
const QByteArray shadowEditorPage =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>editor</title></head><body>"
    "<form id=\"article\" action=\"/sent\" method=\"post\">"
    "<p><input name=\"title\" id=\"title\"></p>"
    "<rich-editor name=\"body\"></rich-editor>"
    "<p><button type=\"submit\">Send</button></p></form><script>"
    "class RichEditor extends HTMLElement {"
    "  static formAssociated = true;"
    "  constructor() {"
    "    super();"
    "    this.internals = this.attachInternals();"
    "    const root = this.attachShadow({ mode: 'open' });"
    "    root.innerHTML = '<div class=\"toolbar\"><button type=\"button\">B</button></div>'"
    "      + '<div class=\"area\" contenteditable style=\"min-height: 8em\"><p>orig1</p></div>';"
    "    const area = root.querySelector('.area');"
    "    const save = () => this.internals.setFormValue(area.innerHTML);"
    "    area.addEventListener('input', save);"
    "    save();"
    "  }"
    "}"
    "customElements.define('rich-editor', RichEditor);"
    "function submitted(name) {"
    "  const form = document.getElementById('article');"
    "  form.addEventListener('submit', (event) => event.preventDefault(), { once: true });"
    "  form.requestSubmit();"
    "  return new FormData(form).get(name);"
    "}"
    "window.editorReady = true;"
    "</script></body></html>";

// A web component whose editing area and hidden box stand in its open
// shadow root; the component keeps the box in step with the area and hands
// the box's value to the form as its own.
const QByteArray shadowEditorWithBoxPage =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>editor</title></head><body>"
    "<form id=\"article\" action=\"/sent\" method=\"post\">"
    "<p><input name=\"title\" id=\"title\"></p>"
    "<post-editor name=\"body\"></post-editor>"
    "<p><button type=\"submit\">Send</button></p></form><script>"
    "class PostEditor extends HTMLElement {"
    "  static formAssociated = true;"
    "  constructor() {"
    "    super();"
    "    const internals = this.attachInternals();"
    "    const root = this.attachShadow({ mode: 'open' });"
    "    root.innerHTML = '<input type=\"hidden\" name=\"body\" id=\"body\" "
    "value=\"&lt;p&gt;orig1&lt;/p&gt;\">'"
    "      + '<div class=\"area\" contenteditable style=\"min-height: 8em\"><p>orig1</p></div>';"
    "    const box = root.getElementById('body');"
    "    const area = root.querySelector('.area');"
    "    area.addEventListener('input', () => {"
    "      box.value = area.innerHTML;"
    "      internals.setFormValue(box.value);"
    "    });"
    "    internals.setFormValue(box.value);"
    "  }"
    "}"
    "customElements.define('post-editor', PostEditor);"
    "function submitted(name) {"
    "  const form = document.getElementById('article');"
    "  form.addEventListener('submit', (event) => event.preventDefault(), { once: true });"
    "  form.requestSubmit();"
    "  return new FormData(form).get(name);"
    "}"
    "window.editorReady = true;"
    "</script></body></html>";

// A web component of the form whose boxes stand in its open shadow root;
// the component hands their values to the form as its own.
const QByteArray shadowBoxesPage =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Submit an article</title></head>"
    "<body><form id=\"article\" action=\"/sent\" method=\"post\">"
    "<article-fields></article-fields>"
    "<p><button type=\"submit\">Send</button></p></form><script>"
    "class ArticleFields extends HTMLElement {"
    "  static formAssociated = true;"
    "  constructor() {"
    "    super();"
    "    const internals = this.attachInternals();"
    "    const root = this.attachShadow({ mode: 'open' });"
    "    root.innerHTML = '<p><label>Title <input name=\"title\" id=\"title\"></label></p>'"
    "      + '<p><label>Article <textarea name=\"body\" id=\"body\" rows=\"8\"></textarea></label></p>';"
    "    const save = () => {"
    "      const data = new FormData();"
    "      for (const box of root.querySelectorAll('[name]')) data.append(box.name, box.value);"
    "      internals.setFormValue(data);"
    "    };"
    "    root.addEventListener('input', save);"
    "    save();"
    "  }"
    "}"
    "customElements.define('article-fields', ArticleFields);"
    "function submitted(name) {"
    "  const form = document.getElementById('article');"
    "  form.addEventListener('submit', (event) => event.preventDefault(), { once: true });"
    "  form.requestSubmit();"
    "  return new FormData(form).get(name);"
    "}"
    "</script></body></html>";

// Quill made when a dialog of the form opens, a while after the page has
// loaded; the page adds the editor's content to the form's data as it is
// gathered, and the editor has no box of its own.
const QByteArray quillInDialogPage =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>editor</title>"
    "<link rel=\"stylesheet\" href=\"/lib/quill/dist/quill.snow.css\">"
    "<script src=\"/lib/quill/dist/quill.js\"></script></head><body>"
    "<form id=\"article\" action=\"/sent\" method=\"post\">"
    "<p><input name=\"title\" id=\"title\"></p>"
    "<dialog id=\"compose\"><div id=\"editor\"></div></dialog>"
    "<p><button type=\"submit\">Send</button></p></form><script>"
    "let quill = null;"
    "const form = document.getElementById('article');"
    "form.addEventListener('formdata', (event) => {"
    "  if (quill) event.formData.set('body', quill.getSemanticHTML());"
    "});"
    "function submitted(name) {"
    "  form.addEventListener('submit', (event) => event.preventDefault(), { once: true });"
    "  form.requestSubmit();"
    "  return new FormData(form).get(name);"
    "}"
    "window.editorReady = false;"
    "window.addEventListener('load', () => setTimeout(() => {"
    "  document.getElementById('compose').show();"
    "  quill = new Quill('#editor', { theme: 'snow' });"
    "  window.editorReady = true;"
    "}, 1500));"
    "</script></body></html>";

// An editor's page whose editor stands in a tab of the form that shows a
// while after the load; the editor starts in the hidden tab.
QByteArray inTabShownLater(EditorPage editor)
{
    editor.box = "<div role=\"tablist\"><button type=\"button\">Details</button>"
                 "<button type=\"button\">Article</button></div>"
                 "<div role=\"tabpanel\" id=\"article-tab\" style=\"display: none\">" +
                 editor.box + "</div>";
    editor.start += "window.addEventListener('load', () => setTimeout(() => {"
                    "  document.getElementById('article-tab').style.display = 'block';"
                    "}, 1500));";
    return editorPage(editor);
}

// What a form sends of an editor that keeps its state as JSON, as markup of
// its paragraphs.
const QString lexicalStateAsHtml = uR"((function (state) {
    const escape = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
    return JSON.parse(state).root.children.map((block) => '<p>' + block.children.map(
        (node) => node.type === 'linebreak' ? '<br>' : escape(node.text)).join('') + '</p>').join('');
})(submitted('body')))"_s;

// A draft of one paragraph, as a box holds it and as the form sends it.
const QByteArray orig1 = escapedHtml(u"<p>orig1</p>"_s);
const QString origDraft = uR"([["orig1"]])"_s;

// How an editor meets the fill.
enum class EditorStart
{
    ReadyFirst,      // started and ready before the fill
    AtLoad,          // still starting as the page loads and is filled
    MadeLater,       // made once the load's fill has written the page's boxes
    ReadyThenUndone, // ready before the fill, and the fill undone
    LaterThenUndone, // made later, and the fill undone
};

const std::pair<EditorStart, const char *> editorStarts[] = {
    {EditorStart::ReadyFirst, "ready before the fill"},
    {EditorStart::AtLoad, "still starting at load"},
    {EditorStart::MadeLater, "made later"},
    {EditorStart::ReadyThenUndone, "ready before the fill, undone"},
    {EditorStart::LaterThenUndone, "made later, undone"},
};

bool madeLater(EditorStart start)
{
    return start == EditorStart::MadeLater || start == EditorStart::LaterThenUndone;
}

bool undone(EditorStart start)
{
    return start == EditorStart::ReadyThenUndone || start == EditorStart::LaterThenUndone;
}

} // namespace

Q_DECLARE_METATYPE(Blocks)
Q_DECLARE_METATYPE(EditorStart)

class TestWebLibraryPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void editorSubmitsTheText_data();
    void editorSubmitsTheText();
    void undoPutsTheEditorBack_data();
    void undoPutsTheEditorBack();
    void codeEditorKeepsADraftItShowsInPart_data();
    void codeEditorKeepsADraftItShowsInPart();
    void undoBeforeACodeEditorDrewItsLines();
    void eachEditorTakesItsOwnBox_data();
    void eachEditorTakesItsOwnBox();
    void editableAreaBesideTheBox_data();
    void editableAreaBesideTheBox();
    void reportSaysWhatTheEditorHolds_data();
    void reportSaysWhatTheEditorHolds();
    void editorOfAPlainBoxSendsTheArticle_data();
    void editorOfAPlainBoxSendsTheArticle();
    void frameworkFormKeepsEveryField_data();
    void frameworkFormKeepsEveryField();
    void keyAndFocusScriptsSeeTheTyping();
    void blockEditorSendsThePost_data();
    void blockEditorSendsThePost();
    void formSendsWhatTheReportSays_data();
    void formSendsWhatTheReportSays();
    void editorOfTheBoxSendsWhatTheReportSays_data();
    void editorOfTheBoxSendsWhatTheReportSays();
    void reactComponentSendsWhatTheReportSays_data();
    void reactComponentSendsWhatTheReportSays();
    void vueAngularAndSvelteComponentSendsWhatTheReportSays_data();
    void vueAngularAndSvelteComponentSendsWhatTheReportSays();
    void boxesInAShadowRootAreFilledAndUndone();
    void editorsOwnBoxesStayAsTheyAre_data();
    void editorsOwnBoxesStayAsTheyAre();

private:
    void addEditorColumns();
    void addEditorRows(const QByteArray &initial, const char *when, bool startsLater);
    void addSessionColumns();
    void addSessionRows(const char *row, const QByteArray &page, const QString &sent,
                        const QString &expected, const QStringList &filled,
                        const QStringList &notFilled, const QString &draft);
    void addComponentRows(const char *row, const QByteArray &bundle, const QByteArray &start,
                          const QString &name, Blocks blocks);
    void checkFillSession();
    bool requireLibraries();
    QUrl serve(const QByteArray &body);
    bool load(const QUrl &url);
    // Waits until the session has reported that many editors, filled or
    // not, lets anything later come, and leaves the page.
    bool editorsReported(PageFillSession &session, qsizetype count);
    QVariant evaluate(const QString &script, quint32 world = QWebEngineScript::ApplicationWorld);
    QVariant mainWorld(const QString &script)
    {
        return evaluate(script, QWebEngineScript::MainWorld);
    }
    bool fillPage();
    QString editors(const QString &op, const QString &box, const QString &text = {});
    QString submittedParagraphs(const QString &name);
    QString submittedArticle(const QString &name, bool plainText);
    QString paragraphsOf(const QVariant &html);
    bool reportedNotFilled(const QString &box);

    LocalWebServer m_server;
    QWebEngineProfile *m_profile = nullptr;
    QWebEngineView *m_view = nullptr;
    QWebEnginePage *m_page = nullptr;
    QString m_editorScript;
    QString m_librariesMissing;
    int m_pageCount = 0;
};

void TestWebLibraryPages::initTestCase()
{
    QVERIFY(m_server.listen());
    m_profile = new QWebEngineProfile(this);
    // The pages are shown, as in the program's view: the browser runs the
    // timers of a page it takes for hidden once a second at most, and
    // editors that draw only what is in view draw nothing there.
    m_view = new QWebEngineView;
    m_page = new QWebEnginePage(m_profile, m_view);
    m_view->setPage(m_page);
    m_view->resize(800, 600);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view));

    m_editorScript = pageScript(PageScript::RichTextEditors);
    QVERIFY(!m_editorScript.isEmpty());

    const QDir libraries(QString::fromUtf8(SCRIVOLT_WEB_LIBRARIES_DIR));
    if (libraries.exists(u"versions.txt"_s))
        m_server.setFolder(u"/lib/"_s, libraries);
    else
        m_librariesMissing = u"the web libraries are not in "_s + libraries.path() +
                             u": the npm registry could not be reached when the tests began"
                             u" (scripts/fetch-web-libraries.sh)"_s;
}

void TestWebLibraryPages::cleanupTestCase()
{
    delete m_view;
    delete m_profile;
}

void TestWebLibraryPages::init()
{
    CurrentProfile = ArticleProfile();
}

// Without the libraries a test cannot build its page. Outside CI it says so
// and skips; under CI the fetch must have worked.
bool TestWebLibraryPages::requireLibraries()
{
    if (m_librariesMissing.isEmpty())
        return true;
    if (qEnvironmentVariable("CI") == u"true"_s)
        QTest::qFail(qPrintable(m_librariesMissing), __FILE__, __LINE__);
    else
        QTest::qSkip(qPrintable(m_librariesMissing), __FILE__, __LINE__);
    return false;
}

QUrl TestWebLibraryPages::serve(const QByteArray &body)
{
    const QString path = u"/page"_s + QString::number(++m_pageCount) + u".html"_s;
    m_server.setPage(path, body);
    return m_server.url(path);
}

bool TestWebLibraryPages::load(const QUrl &url)
{
    QSignalSpy finished(m_page, &QWebEnginePage::loadFinished);
    m_page->load(url);
    if (!finished.wait(30000))
        return false;
    return finished.first().first().toBool();
}

bool TestWebLibraryPages::editorsReported(PageFillSession &session, qsizetype count)
{
    const auto reported = [&session] {
        const FillReport &report = session.report();
        return report.editors.size() + report.editorsNotFilled.size();
    };
    if (!QTest::qWaitFor([&] { return reported() >= count; }, 30000))
        return false;
    // Nothing more comes later.
    QTest::qWait(2000);
    disconnect(m_page, nullptr, &session, nullptr);
    return true;
}

QVariant TestWebLibraryPages::evaluate(const QString &script, quint32 world)
{
    return ::evaluate(m_page, script, world);
}

bool TestWebLibraryPages::fillPage()
{
    bool ended = false;
    Scrivolt::fillPage(m_page, [&ended](const FillResult &) { ended = true; });
    return QTest::qWaitFor([&ended] { return ended; }, 20000);
}

// Answers the editor's name, or nothing when the box has no editor.
QString TestWebLibraryPages::editors(const QString &op, const QString &box, const QString &text)
{
    const QJsonObject request{{u"op"_s, op}, {u"box"_s, box}, {u"text"_s, text}};
    return evaluate(editorRequest + u"(\n"_s + m_editorScript + u"\n, "_s +
                    QString::fromUtf8(QJsonDocument(request).toJson(QJsonDocument::Compact)) +
                    u")"_s)
        .toString();
}

QString TestWebLibraryPages::submittedParagraphs(const QString &name)
{
    return paragraphsOf(mainWorld(u"submitted('"_s + name + u"')"_s));
}

// A markdown or code editor sends the text as it was typed, line ends as
// the browser sends a box's; any other editor sends paragraphs of markup.
QString TestWebLibraryPages::submittedArticle(const QString &name, bool plainText)
{
    if (!plainText)
        return submittedParagraphs(name);
    return mainWorld(u"JSON.stringify(submitted('"_s + name + u"'))"_s).toString();
}

QString TestWebLibraryPages::paragraphsOf(const QVariant &html)
{
    return evaluate(paragraphsOfHtml + u"("_s +
                    QString::fromUtf8(
                        QJsonDocument(QJsonArray{html.toString()}).toJson(QJsonDocument::Compact))
                        .mid(1)
                        .chopped(1) +
                    u")"_s)
        .toString();
}

// Waits for the end of the latest fill: whether the editor was reported not
// filled.
bool TestWebLibraryPages::reportedNotFilled(const QString &box)
{
    QString outcome;
    const bool ended = QTest::qWaitFor(
        [&] {
            outcome = editors(u"outcome"_s, box);
            return !outcome.isEmpty();
        },
        30000);
    return ended && outcome == u"failed"_s;
}

void TestWebLibraryPages::addEditorColumns()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("name");
    QTest::addColumn<Blocks>("blocks");
    QTest::addColumn<bool>("plainText");
    QTest::addColumn<bool>("startsLater");
    QTest::addColumn<bool>("mayFailHere");
}

// Each editor with its name, how it holds paragraphs and line breaks, and
// whether it edits plain text (markdown or code), its box starting with
// `initial`.
QList<std::tuple<const char *, EditorPage, QString, Blocks, bool>>
editorsUnderTest(const QByteArray &initial)
{
    return {
        {"TinyMCE 6", tinyMcePage("tinymce-6", initial), u"TinyMCE"_s, Blocks::Paragraphs, false},
        {"TinyMCE 7", tinyMcePage("tinymce-7", initial), u"TinyMCE"_s, Blocks::Paragraphs, false},
        {"TinyMCE 8", tinyMcePage("tinymce-8", initial), u"TinyMCE"_s, Blocks::Paragraphs, false},
        {"CKEditor 5", ckEditor5Page(initial), u"CKEditor 5"_s, Blocks::Paragraphs, false},
        {"CKEditor 4", ckEditor4Page(initial), u"CKEditor 4"_s, Blocks::Paragraphs, false},
        {"Quill", quillPage(initial), u"Quill"_s, Blocks::LinePerParagraph, false},
        {"Quill 1", quill1Page(initial), u"Quill"_s, Blocks::LinePerParagraph, false},
        {"Trix", trixPage(initial), u"Trix"_s, Blocks::OneBlock, false},
        {"Trumbowyg", trumbowygPage(initial), u"Trumbowyg"_s, Blocks::Paragraphs, false},
        {"Summernote", summernotePage(initial), u"Summernote"_s, Blocks::Paragraphs, false},
        {"SunEditor 3", sunEditorPage(initial), u"SunEditor"_s, Blocks::Paragraphs, false},
        {"Jodit 4", joditPage(initial), u"Jodit"_s, Blocks::Paragraphs, false},
        {"Toast UI 3, WYSIWYG", toastUiPage("wysiwyg", initial), u"Toast UI"_s,
         Blocks::LinePerParagraph, false},
        {"Toast UI 3, markdown", toastUiPage("markdown", initial), u"Toast UI"_s,
         Blocks::Paragraphs, true},
        {"EasyMDE", easyMdePage(initial), u"EasyMDE"_s, Blocks::Paragraphs, true},
        {"EasyMDE, editable area", easyMdePage(initial, articleBox, "contenteditable"),
         u"EasyMDE"_s, Blocks::Paragraphs, true},
        {"CodeMirror 6", codeMirror6Page(initial), u"CodeMirror"_s, Blocks::Paragraphs, true},
        {"CKEditor 5 (49)", ckEditor5CurrentPage(initial), u"CKEditor 5"_s, Blocks::Paragraphs,
         false},
        {"CKEditor 5 (49), React", bundledPage("ckeditor5_react", "startCkEditor5React", initial),
         u"CKEditor 5"_s, Blocks::Paragraphs, false},
        {"Draft.js, React", bundledPage("draft", "startDraft", initial), u"Draft.js"_s,
         Blocks::Paragraphs, false},
        {"react-quill", bundledPage("react_quill", "startReactQuill", initial), u"Quill"_s,
         Blocks::LinePerParagraph, false},
        {"Squire", squirePage(initial), u"rich-text editor"_s, Blocks::Paragraphs, false},
        {"Ace", acePage(initial), u"Ace"_s, Blocks::Paragraphs, true},
        {"Lexical, React", bundledPage("lexical", "startLexical", initial), u"Lexical"_s,
         Blocks::Paragraphs, false},
        {"Slate, React", bundledPage("slate", "startSlate", initial), u"Slate"_s,
         Blocks::LinePerParagraph, false},
        {"wangEditor 5", wangEditorPage(initial), u"wangEditor"_s, Blocks::Paragraphs, false},
        {"Milkdown", bundledPage("milkdown", "startMilkdown", initial), u"Milkdown"_s,
         Blocks::Paragraphs, false},
        {"ByteMD", bundledPage("bytemd", "startByteMd", initial), u"ByteMD"_s, Blocks::Paragraphs,
         true},
        {"BlockNote, React", bundledPage("blocknote", "startBlockNote", initial), u"BlockNote"_s,
         Blocks::Paragraphs, false},
        {"Monaco", monacoPage(initial), u"Monaco"_s, Blocks::Paragraphs, true},
        {"Medium Editor", mediumEditorPage(initial), u"Medium Editor"_s, Blocks::Paragraphs, false},
        {"Froala 5", froalaPage(initial), u"Froala"_s, Blocks::Paragraphs, false},
        {"Editor.js", editorJsPage(initial), u"Editor.js"_s, Blocks::LinePerBlock, false},
        {"Tiptap, React", bundledPage("tiptap_react", "startTiptapReact", initial), u"Tiptap"_s,
         Blocks::Paragraphs, false},
        {"Tiptap, Vue", bundledPage("tiptap_vue", "startTiptapVue", initial), u"Tiptap"_s,
         Blocks::Paragraphs, false},
        {"CKEditor 5 (49), Vue", bundledPage("ckeditor5_vue", "startCkEditor5Vue", initial),
         u"CKEditor 5"_s, Blocks::Paragraphs, false},
        {"TinyMCE 8, Vue", bundledPage("tinymce_vue", "startTinyMceVue", initial), u"TinyMCE"_s,
         Blocks::Paragraphs, false},
        {"TinyMCE 8, React", bundledPage("tinymce_react", "startTinyMceReact", initial),
         u"TinyMCE"_s, Blocks::Paragraphs, false},
        {"Quill, Vue", bundledPage("vue_quill", "startVueQuill", initial), u"Quill"_s,
         Blocks::LinePerParagraph, false},
        {"react-quill-new", bundledPage("react_quill", "startReactQuillNew", initial), u"Quill"_s,
         Blocks::LinePerParagraph, false},
        {"CKEditor 5 (49), inline", ckEditor5ElementPage("InlineEditor", initial), u"CKEditor 5"_s,
         Blocks::Paragraphs, false},
        {"CKEditor 5 (49), decoupled", ckEditor5ElementPage("DecoupledEditor", initial),
         u"CKEditor 5"_s, Blocks::Paragraphs, false},
        {"TinyMCE 8, inline", tinyMceInlinePage(initial), u"TinyMCE"_s, Blocks::Paragraphs, false},
        {"md-editor-v3, Vue", bundledPage("md_editor_vue", "startMdEditorVue", initial),
         u"CodeMirror"_s, Blocks::Paragraphs, true},
    };
}

// The editor's own code may fail on this browser engine (BlockNote's paste
// needs Array.prototype.toReversed, which Debian 12's lacks): the editor is
// then reported not filled, and Undo puts back what it held.
bool mayFailHere(const QString &name)
{
    return name == u"BlockNote"_s;
}

void TestWebLibraryPages::addEditorRows(const QByteArray &initial, const char *when,
                                        bool startsLater)
{
    for (const auto &[row, page, name, blocks, plainText] : editorsUnderTest(initial))
        QTest::addRow("%s, %s", row, when)
            << editorPage(page) << name << blocks << plainText << startsLater << mayFailHere(name);
}

void TestWebLibraryPages::editorSubmitsTheText_data()
{
    addEditorColumns();
    addEditorRows(QByteArray(), "ready before the fill", false);
    addEditorRows(QByteArray(), "starting after the fill", true);
}

// The editor shows the article and the page sends it: paragraphs, line
// breaks and text that looks like markup all arrive as text. An editor that
// starts after its box was written is filled once it has appeared, as the
// filler's watch for late content does.
void TestWebLibraryPages::editorSubmitsTheText()
{
    QFETCH(QByteArray, page);
    QFETCH(QString, name);
    QFETCH(Blocks, blocks);
    QFETCH(bool, plainText);
    QFETCH(bool, startsLater);
    QFETCH(bool, mayFailHere);
    if (!requireLibraries())
        return;

    QVERIFY(load(serve(page)));
    const QString box = u"#body"_s;
    QString before;
    if (startsLater) {
        // The box is written as it is (no editor yet), and the editor is
        // filled as soon as it has started; not before, which would upset
        // its start.
        QCOMPARE(editors(u"fill"_s, box, articleText), QString());
        editors(u"write"_s, box, articleText);
        editors(u"watch"_s, box, articleText);
        mainWorld(u"startEditor()"_s);
        QTRY_VERIFY_WITH_TIMEOUT(mainWorld(u"window.editorReady"_s).toBool(), 20000);
        QTRY_COMPARE(evaluate(u"globalThis.watched"_s).toString(), name);
        // Whatever had the focus then (the editor itself may take it as it
        // starts) keeps it.
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(u"globalThis.focusKept"_s), QVariant(true), 30000);
    } else {
        mainWorld(u"startEditor()"_s);
        QTRY_VERIFY_WITH_TIMEOUT(mainWorld(u"window.editorReady"_s).toBool(), 20000);
        before = submittedArticle(u"body"_s, plainText);
        QCOMPARE(editors(u"snapshot"_s, box), name);
        // Whoever had the focus keeps it.
        mainWorld(u"document.getElementById('title').focus({ preventScroll: true })"_s);
        QCOMPARE(editors(u"fill"_s, box, articleText), name);
    }
    if (mayFailHere && reportedNotFilled(box)) {
        // The report is true, and nothing is lost: Undo puts back what the
        // editor held.
        QVERIFY(submittedArticle(u"body"_s, plainText) !=
                expectedArticle(articleText, blocks, plainText));
        if (!startsLater) {
            QCOMPARE(editors(u"restore"_s, box), name);
            QTRY_COMPARE_WITH_TIMEOUT(submittedArticle(u"body"_s, plainText), before, 15000);
        }
        return;
    }
    // The filler waits for the editor at each step, which takes a while on
    // a busy machine.
    QTRY_COMPARE_WITH_TIMEOUT(submittedArticle(u"body"_s, plainText),
                              expectedArticle(articleText, blocks, plainText), 15000);
    // Read back, the editor shows the article.
    QTRY_COMPARE_WITH_TIMEOUT(editors(u"outcome"_s, box), u"filled"_s, 15000);
    // No editor asked the user anything.
    QVERIFY(mainWorld(dialogsShown).toString().isEmpty());
    // An editor that takes the focus a moment after the text came gives it
    // back a moment later.
    if (!startsLater)
        QTRY_COMPARE(mainWorld(u"document.activeElement.id"_s).toString(), u"title"_s);
    // The page stays where it was (an editor that scrolls to the text a
    // moment later is put back).
    QTRY_COMPARE(mainWorld(u"window.scrollY"_s).toInt(), 0);
    // An editor that starts over a box already written reads the box as
    // markup: the filler cannot know that of a box no editor covers yet.
    if (!startsLater)
        QVERIFY(mainWorld(u"window.injected === undefined"_s).toBool());
}

void TestWebLibraryPages::undoPutsTheEditorBack_data()
{
    addEditorColumns();
    addEditorRows(escapedHtml(u"<p>A draft of <strong>mine</strong></p><p>second line</p>"_s),
                  "over a draft", false);
    addEditorRows(QByteArray(), "over an empty editor", false);
}

void TestWebLibraryPages::undoPutsTheEditorBack()
{
    QFETCH(QByteArray, page);
    QFETCH(QString, name);
    QFETCH(Blocks, blocks);
    QFETCH(bool, plainText);
    QFETCH(bool, mayFailHere);
    if (!requireLibraries())
        return;

    QVERIFY(load(serve(page)));
    mainWorld(u"startEditor()"_s);
    QTRY_VERIFY_WITH_TIMEOUT(mainWorld(u"window.editorReady"_s).toBool(), 20000);
    const QString box = u"#body"_s;
    QTRY_COMPARE(editors(u"find"_s, box), name);
    const QString before = submittedArticle(u"body"_s, plainText);
    // An editor without paragraphs shows a pasted paragraph's margins as
    // blank lines of its own.
    if (QByteArray(QTest::currentDataTag()).endsWith("draft") && !plainText &&
        blocks != Blocks::OneBlock)
        QCOMPARE(before, uR"([["A draft of mine"],["second line"]])"_s);

    QCOMPARE(editors(u"snapshot"_s, box), name);
    QCOMPARE(editors(u"fill"_s, box, articleText), name);
    // An editor reported not filled is put back all the same.
    if (!(mayFailHere && reportedNotFilled(box)))
        QTRY_COMPARE_WITH_TIMEOUT(submittedArticle(u"body"_s, plainText),
                                  expectedArticle(articleText, blocks, plainText), 15000);
    QCOMPARE(editors(u"restore"_s, box), name);
    // Where the editor's own code fails, Undo says so.
    if (mayFailHere && reportedNotFilled(box)) {
        QVERIFY(submittedArticle(u"body"_s, plainText) != before);
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(submittedArticle(u"body"_s, plainText), before, 15000);
    QTRY_COMPARE_WITH_TIMEOUT(editors(u"outcome"_s, box), u"filled"_s, 15000);
}

void TestWebLibraryPages::codeEditorKeepsADraftItShowsInPart_data()
{
    QTest::addColumn<QByteArray>("page");
    QByteArray draft;
    for (int line = 1; line <= 400; ++line)
        draft += "line " + QByteArray::number(line) + '\n';
    draft += "the end";
    QTest::newRow("Ace") << editorPage(acePage(draft));
    QTest::newRow("CodeMirror 6") << editorPage(codeMirror6Page(draft));
    QTest::newRow("Monaco") << editorPage(monacoPage(draft));
}

// A code editor draws only the lines near its view: of a long draft there
// is only a part to read, which Undo could not put back whole. Such a draft
// stays as it is, and the editor is reported not filled.
void TestWebLibraryPages::codeEditorKeepsADraftItShowsInPart()
{
    QFETCH(QByteArray, page);
    if (!requireLibraries())
        return;

    QVERIFY(load(serve(page)));
    mainWorld(u"startEditor()"_s);
    QTRY_VERIFY_WITH_TIMEOUT(mainWorld(u"window.editorReady"_s).toBool(), 20000);
    const QString box = u"#body"_s;
    QTRY_VERIFY(!editors(u"find"_s, box).isEmpty());
    const QString before = submittedArticle(u"body"_s, true);
    QVERIFY(before.contains(u"line 400"_s) && before.contains(u"the end"_s));
    QVERIFY(!editors(u"snapshot"_s, box).isEmpty());
    QVERIFY(!editors(u"fill"_s, box, articleText).isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(editors(u"outcome"_s, box), u"failed"_s, 15000);
    QCOMPARE(submittedArticle(u"body"_s, true), before);
}

// Undo pressed while the fill still waits for a code editor to draw its
// lines calls the fill off: the editor keeps its draft, then and once its
// lines are drawn. The editor here is the page's own, marked up as Ace
// marks up its parts, that draws its lines only a while after it started,
// and takes a paste into its input box as Ace does.
void TestWebLibraryPages::undoBeforeACodeEditorDrewItsLines()
{
    const QByteArray page =
        "<!DOCTYPE html><html><body><form id=\"article\">"
        "<textarea name=\"body\" id=\"body\" style=\"display: none\"></textarea>"
        "<div class=\"ace_editor\" style=\"height: 200px\">"
        "<textarea class=\"ace_text-input\"></textarea><div class=\"ace_content\"></div></div>"
        "</form><script>"
        "let model = 'my draft';"
        "const content = document.querySelector('.ace_content');"
        "const draw = () => { content.replaceChildren(...model.split('\\n').map((text) => {"
        "  const line = document.createElement('div'); line.className = 'ace_line';"
        "  line.textContent = text; return line; })); };"
        "document.querySelector('.ace_text-input').addEventListener('paste', (event) => {"
        "  event.preventDefault(); model = event.clipboardData.getData('text/plain'); draw(); });"
        "window.drawLines = draw;"
        "function submitted() { return model; }"
        "</script></body></html>";
    QVERIFY(load(serve(page)));
    const QString box = u"#body"_s;
    QCOMPARE(editors(u"snapshot"_s, box), u"Ace"_s);
    QCOMPARE(editors(u"fill"_s, box, articleText), u"Ace"_s);
    QCOMPARE(editors(u"restore"_s, box), u"Ace"_s);
    QTRY_COMPARE(editors(u"outcome"_s, box), u"filled"_s);
    mainWorld(u"drawLines()"_s);
    QTest::qWait(5000);
    QCOMPARE(mainWorld(u"submitted()"_s).toString(), u"my draft"_s);
}

void TestWebLibraryPages::eachEditorTakesItsOwnBox_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<Blocks>("blocks");
    QTest::addColumn<bool>("plainText");
    const QList<QByteArray> boxes = {"summary", "body"};
    QTest::newRow("TinyMCE 7") << editorPage(tinyMcePage("tinymce-7", {}, boxes))
                               << Blocks::Paragraphs << false;
    QTest::newRow("CKEditor 5") << editorPage(ckEditor5Page({}, boxes)) << Blocks::Paragraphs
                                << false;
    QTest::newRow("CKEditor 4") << editorPage(ckEditor4Page({}, boxes)) << Blocks::Paragraphs
                                << false;
    QTest::newRow("Quill") << editorPage(quillPage({}, boxes)) << Blocks::LinePerParagraph << false;
    QTest::newRow("Summernote") << editorPage(summernotePage({}, boxes)) << Blocks::Paragraphs
                                << false;
    QTest::newRow("SunEditor 3") << editorPage(sunEditorPage({}, boxes)) << Blocks::Paragraphs
                                 << false;
    QTest::newRow("Jodit 4") << editorPage(joditPage({}, boxes)) << Blocks::Paragraphs << false;
    QTest::newRow("Toast UI 3") << editorPage(toastUiPage("wysiwyg", {}, boxes))
                                << Blocks::LinePerParagraph << false;
    QTest::newRow("EasyMDE") << editorPage(easyMdePage({}, boxes)) << Blocks::Paragraphs << true;
    QTest::newRow("CodeMirror 6") << editorPage(codeMirror6Page({}, boxes)) << Blocks::Paragraphs
                                  << true;
}

// A form with an editor for the summary and another for the article.
void TestWebLibraryPages::eachEditorTakesItsOwnBox()
{
    QFETCH(QByteArray, page);
    QFETCH(Blocks, blocks);
    QFETCH(bool, plainText);
    if (!requireLibraries())
        return;

    QVERIFY(load(serve(page)));
    mainWorld(u"startEditor()"_s);
    QTRY_VERIFY_WITH_TIMEOUT(mainWorld(u"window.editorReady"_s).toBool(), 20000);
    const QString summary = u"A short summary\r\nin two lines"_s;
    QVERIFY(!editors(u"fill"_s, u"[name=summary]"_s, summary).isEmpty());
    QVERIFY(!editors(u"fill"_s, u"[name=body]"_s, articleText).isEmpty());
    QTRY_COMPARE(submittedArticle(u"summary"_s, plainText),
                 expectedArticle(summary, blocks, plainText));
    QTRY_COMPARE(submittedArticle(u"body"_s, plainText),
                 expectedArticle(articleText, blocks, plainText));
}

void TestWebLibraryPages::editableAreaBesideTheBox_data()
{
    QTest::addColumn<QByteArray>("form");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("editor"); // the area that takes the text; empty: none

    const QByteArray area = "contenteditable=\"true\"><p>untouched</p></div>";
    QTest::newRow("area after a hidden input")
        << "<input type=\"hidden\" name=\"body\" id=\"body\"><div id=\"e1\" data-box=\"body\" " +
               area
        << u"#body"_s << u"#e1"_s;
    QTest::newRow("area before a hidden textarea")
        << "<div><div id=\"e1\" data-box=\"body\" " + area +
               "</div><textarea name=\"body\" id=\"body\" hidden></textarea>"
        << u"#body"_s << u"#e1"_s;
    QTest::newRow("editable frame after a hidden textarea")
        << QByteArray("<textarea name=\"body\" id=\"body\" style=\"display:none\"></textarea>"
                      "<iframe id=\"e1\" data-box=\"body\" srcdoc=\"<body contenteditable>"
                      "<p>untouched</p></body>\"></iframe>")
        << u"#body"_s << u"#e1"_s;
    const QByteArray twoAreas =
        "<input type=\"hidden\" name=\"summary\" id=\"summary\"><div id=\"e1\" "
        "data-box=\"summary\" " +
        area +
        "<input type=\"hidden\" name=\"body\" id=\"body\"><div id=\"e2\" data-box=\"body\" " + area;
    QTest::newRow("two areas, the first box") << twoAreas << u"#summary"_s << u"#e1"_s;
    QTest::newRow("two areas, the second box") << twoAreas << u"#body"_s << u"#e2"_s;
    const QByteArray twoAreasFirst =
        "<div id=\"e1\" data-box=\"summary\" " + area +
        "<input type=\"hidden\" name=\"summary\" id=\"summary\"><div id=\"e2\" data-box=\"body\" " +
        area + "<input type=\"hidden\" name=\"body\" id=\"body\">";
    QTest::newRow("two areas before their boxes, the first box")
        << twoAreasFirst << u"#summary"_s << u"#e1"_s;
    QTest::newRow("two areas before their boxes, the second box")
        << twoAreasFirst << u"#body"_s << u"#e2"_s;
    // Boxes an editor makes for itself (a code view, a clipboard catcher)
    // stand between the area and the page's box, or inside the editor.
    const QByteArray editorsOwnBox = "<textarea style=\"display: none\"></textarea>";
    QTest::newRow("area before its box, a box of the editor's own between")
        << "<div id=\"e1\" data-box=\"body\" " + area + editorsOwnBox +
               "<textarea name=\"body\" id=\"body\" hidden></textarea>"
        << u"#body"_s << u"#e1"_s;
    QTest::newRow("area after its box, a box of the editor's own inside it")
        << "<input type=\"hidden\" name=\"body\" id=\"body\"><div>" + editorsOwnBox +
               "<div id=\"e1\" data-box=\"body\" " + area + "</div>"
        << u"#body"_s << u"#e1"_s;
    // A token the page keeps beside the editor's box, with a name the rules
    // match (AUTH), is not the editor's source.
    const QByteArray token = "<input type=\"hidden\" name=\"authenticity_token\" id=\"token\" "
                             "value=\"Zx81kQp0\"><input type=\"hidden\" name=\"body\" "
                             "id=\"body\"><div id=\"e1\" data-box=\"body\" " +
                             area;
    QTest::newRow("token beside the box, the token") << token << u"#token"_s << QString();
    QTest::newRow("token beside the box, the box") << token << u"#body"_s << u"#e1"_s;
    // A form's controls stand for its members of the same name.
    QTest::newRow("form with controls named after its members")
        << "<input name=\"contains\"><input name=\"parentElement\"><input "
           "name=\"querySelectorAll\">"
           "<input name=\"tagName\"><input name=\"id\"><input type=\"hidden\" name=\"body\" "
           "id=\"body\"><div id=\"e1\" data-box=\"body\" " +
               area
        << u"#body"_s << u"#e1"_s;
    // Editors name their parts after their box: another box's editor is not
    // this box's, but one named after a box of the editor's own, without a
    // name (as the React and Vue components of editors make), is.
    QTest::newRow("editor named after another box by its name")
        << "<input type=\"hidden\" name=\"summary\" id=\"summary\">"
           "<textarea name=\"body\" hidden></textarea><div id=\"cke_body\"><div id=\"e1\" " +
               area + "</div>"
        << u"#summary"_s << QString();
    QTest::newRow("editor named after a box of its own")
        << "<input type=\"hidden\" name=\"body\" id=\"body\"><textarea id=\"mine\" "
           "hidden></textarea><div id=\"cke_mine\"><div id=\"e1\" data-box=\"body\" " +
               area + "</div>"
        << u"#body"_s << u"#e1"_s;
    QTest::newRow("textarea the user sees")
        << "<textarea name=\"body\" id=\"body\"></textarea><div id=\"e1\" " + area << u"#body"_s
        << QString();
    QTest::newRow("no area in the box's own form")
        << QByteArray("<input type=\"hidden\" name=\"body\" id=\"body\">") << u"#body"_s
        << QString();
    QTest::newRow("area that cannot be edited")
        << QByteArray("<input type=\"hidden\" name=\"body\" id=\"body\">"
                      "<div id=\"e1\" contenteditable=\"false\"><p>untouched</p></div>")
        << u"#body"_s << QString();
}

// Any editable area a page places over a hidden box takes the text, and the
// page hears it as input; no other area is touched.
void TestWebLibraryPages::editableAreaBesideTheBox()
{
    QFETCH(QByteArray, form);
    QFETCH(QString, box);
    QFETCH(QString, editor);

    QVERIFY(load(serve(editableAreasPage(form))));
    QCOMPARE(editors(u"fill"_s, box, articleText),
             editor.isEmpty() ? QString() : u"rich-text editor"_s);

    const QString untouched = uR"([["untouched"]])"_s;
    const QStringList areas =
        evaluate(u"Array.from(document.querySelectorAll('[id^=e]'), (area) => '#' + area.id)"_s)
            .toStringList();
    QVERIFY(areas.contains(u"#e9"_s));
    for (const QString &area : areas) {
        QTRY_COMPARE(paragraphsOf(evaluate(editableHtml + u"('"_s + area + u"')"_s)),
                     area == editor ? paragraphsOfText(articleText) : untouched);
    }
    if (!editor.isEmpty())
        QTRY_COMPARE(submittedParagraphs(box.mid(1)), paragraphsOfText(articleText));
}

void TestWebLibraryPages::reportSaysWhatTheEditorHolds_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<Blocks>("blocks");
    QTest::addColumn<bool>("plainText");
    QTest::addColumn<QStringList>("filled");
    QTest::addColumn<QStringList>("notFilled");
    QTest::addColumn<bool>("mayFailHere");

    // Each editor starts as the page has loaded, over a draft: its own files
    // (skins, languages, the editing frame) arrive after the load, so the
    // fill finds its box hidden and its editing area not there yet.
    const QByteArray atLoad =
        "<script>window.addEventListener('load', () => startEditor());</script>";
    for (const auto &[row, page, name, blocks, plainText] : editorsUnderTest("<p>orig1</p>"))
        QTest::addRow("%s, starting at load", row)
            << editorPage(page) + atLoad << blocks << plainText << QStringList{name}
            << QStringList() << mayFailHere(name);
    // An area whose script puts back its own text whatever comes in: the
    // editor shows no article, and the report says so.
    QTest::newRow("area that keeps its own text")
        << QByteArray(
               "<!DOCTYPE html><html><body><form id=\"article\">"
               "<input type=\"hidden\" name=\"body\"><div id=\"area\" contenteditable>"
               "<p>mine</p></div></form><script>"
               "const area = document.getElementById('area');"
               "const kept = area.innerHTML;"
               "new MutationObserver(() => { if (area.innerHTML !== kept) area.innerHTML = kept; })"
               "  .observe(area, { childList: true, subtree: true, characterData: true });"
               "function submitted() { return area.innerHTML; }"
               "</script></body></html>")
        << Blocks::Paragraphs << false << QStringList() << QStringList{u"rich-text editor"_s}
        << false;
}

// The fill session of a real page: an editor is reported filled only once it
// shows the article and none of its draft, and named as not filled when it
// never does.
void TestWebLibraryPages::reportSaysWhatTheEditorHolds()
{
    QFETCH(QByteArray, page);
    QFETCH(Blocks, blocks);
    QFETCH(bool, plainText);
    QFETCH(QStringList, filled);
    QFETCH(QStringList, notFilled);
    QFETCH(bool, mayFailHere);
    if (!requireLibraries())
        return;
    CurrentProfile.title = u"How to plant a tree"_s;
    CurrentProfile.article = articleText;

    WebPageFillSession session(m_page);
    connect(m_page, &QWebEnginePage::loadFinished, &session, &PageFillSession::pageLoaded);
    QVERIFY(load(serve(page)));
    // The editors that can be filled are, the others are given up on.
    QVERIFY(editorsReported(session, filled.size() + notFilled.size()));
    if (mayFailHere && session.report().editorsNotFilled == filled) {
        // Said as it is: the editor does not show the article.
        QVERIFY(session.report().editors.isEmpty());
        QVERIFY(submittedArticle(u"body"_s, plainText) !=
                expectedArticle(articleText, blocks, plainText));
        return;
    }
    QCOMPARE(session.report().editors, filled);
    QCOMPARE(session.report().editorsNotFilled, notFilled);
    // The title is the one box: the article's box, written before its
    // editor was there, counts as the editor alone.
    if (!filled.isEmpty())
        QCOMPARE(session.report().boxes, 1);
    if (!filled.isEmpty())
        QTRY_COMPARE(submittedArticle(u"body"_s, plainText),
                     expectedArticle(articleText, blocks, plainText));
    else
        QCOMPARE(paragraphsOf(mainWorld(u"submitted()"_s)), uR"([["mine"]])"_s);
}

void TestWebLibraryPages::editorOfAPlainBoxSendsTheArticle_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<bool>("atLoad");
    const EditorPage reactMdEditor =
        bundledPage("react_md_editor", "startReactMdEditor", "my draft");
    QTest::newRow("react-md-editor, ready before the fill") << editorPage(reactMdEditor) << false;
    QTest::newRow("react-md-editor, starting at load") << editorPage(reactMdEditor) << true;
}

// A markdown editor whose editing area is a text box of its own, without a
// name, its text in the page's state: the article is typed into that box
// as plain text, and the page sends it.
void TestWebLibraryPages::editorOfAPlainBoxSendsTheArticle()
{
    QFETCH(QByteArray, page);
    QFETCH(bool, atLoad);
    if (!requireLibraries())
        return;
    CurrentProfile.title = u"How to plant a tree"_s;
    CurrentProfile.article = articleText;

    WebPageFillSession session(m_page);
    if (atLoad) {
        page += "<script>window.addEventListener('load', () => startEditor());</script>";
        connect(m_page, &QWebEnginePage::loadFinished, &session, &PageFillSession::pageLoaded);
        QVERIFY(load(serve(page)));
    } else {
        QVERIFY(load(serve(page)));
        mainWorld(u"startEditor()"_s);
        QTRY_VERIFY_WITH_TIMEOUT(mainWorld(u"window.editorReady"_s).toBool(), 20000);
        session.pageLoaded(true);
    }
    QTRY_COMPARE_WITH_TIMEOUT(submittedArticle(u"body"_s, true),
                              expectedArticle(articleText, Blocks::Paragraphs, true), 20000);
    disconnect(m_page, nullptr, &session, nullptr);
}

void TestWebLibraryPages::frameworkFormKeepsEveryField_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::newRow("React 18") << reactForm;
    QTest::newRow("Vue 3") << vueForm;
}

// The framework's own state holds every field the filler wrote, not only the
// first: each element's events follow its own write.
void TestWebLibraryPages::frameworkFormKeepsEveryField()
{
    QFETCH(QByteArray, page);
    if (!requireLibraries())
        return;
    CurrentProfile.title = u"How to plant a tree"_s;
    CurrentProfile.email = u"ann@example.org"_s;
    CurrentProfile.firstName = u"Ann"_s;
    CurrentProfile.fullName = u"Ann Smith"_s;

    QVERIFY(load(serve(page)));
    QVERIFY(fillPage());
    const QString expected =
        uR"({"title":"How to plant a tree","email":"ann@example.org","first_name":"Ann"})"_s;
    QTRY_COMPARE(mainWorld(u"document.getElementById('state').textContent"_s).toString(), expected);
    QCOMPARE(mainWorld(u"Array.from(document.querySelectorAll('input'), (box) => box.value)"_s)
                 .toStringList(),
             QStringList({u"How to plant a tree"_s, u"ann@example.org"_s, u"Ann"_s}));
}

void TestWebLibraryPages::keyAndFocusScriptsSeeTheTyping()
{
    if (!requireLibraries())
        return;
    CurrentProfile.title = u"How to plant a tree"_s;
    CurrentProfile.email = u"ann@example.org"_s;
    CurrentProfile.summary = u"Trees need room.\r\nAnd water."_s;

    QVERIFY(load(serve(jQueryForm)));
    QVERIFY(fillPage());
    // The line end counts once, as the box holds it.
    QTRY_COMPARE(mainWorld(u"document.getElementById('left').textContent"_s).toString(),
                 QString::number(200 - QStringLiteral("Trees need room.\nAnd water.").size()));
    QTRY_COMPARE(mainWorld(u"document.getElementById('send').disabled"_s).toBool(), false);
}

void TestWebLibraryPages::blockEditorSendsThePost_data()
{
    QTest::addColumn<bool>("startsAfterLoad");
    QTest::addColumn<bool>("undone");
    QTest::newRow("ready before the fill") << false << false;
    QTest::newRow("started after the page loaded") << true << false;
    QTest::newRow("started after the page loaded, then undone") << true << true;
}

// WordPress's block editor: the post sends the title from its title area and
// the article as paragraph blocks in place of the draft's, whether the
// editor was ready before the fill or started after the page had loaded (and
// was filled by the watch for late content); Undo puts the draft back.
void TestWebLibraryPages::blockEditorSendsThePost()
{
    QFETCH(bool, startsAfterLoad);
    QFETCH(bool, undone);
    if (!requireLibraries())
        return;
    CurrentProfile.title = u"How to plant a tree"_s;
    CurrentProfile.article = articleText;

    WebPageFillSession session(m_page);
    if (startsAfterLoad) {
        connect(m_page, &QWebEnginePage::loadFinished, &session, &PageFillSession::pageLoaded);
        QVERIFY(load(serve(wordPressBlockEditorPage(true))));
        QTRY_VERIFY_WITH_TIMEOUT(mainWorld(u"window.editorReady"_s).toBool(), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(session.report().editors, QStringList{u"block editor"_s}, 20000);
        disconnect(m_page, nullptr, &session, nullptr);
    } else {
        QVERIFY(load(serve(wordPressBlockEditorPage(false))));
        QTRY_VERIFY_WITH_TIMEOUT(mainWorld(u"window.editorReady"_s).toBool(), 30000);
        QVERIFY(fillPage());
    }
    if (undone) {
        QTRY_VERIFY(session.canUndo());
        session.undoFill();
        QTRY_COMPARE_WITH_TIMEOUT(submittedParagraphs(u"content"_s),
                                  uR"([["An old draft paragraph"]])"_s, 15000);
        QVERIFY(!mainWorld(u"submitted('content')"_s).toString().contains(u"paragraph, line"_s));
        QCOMPARE(mainWorld(u"submitted('post_title')"_s).toString(), QString());
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(submittedParagraphs(u"content"_s),
                              expectedArticle(articleText, Blocks::Paragraphs, false), 15000);
    // Every paragraph a paragraph block of its own, the draft's gone.
    const QString content = mainWorld(u"submitted('content')"_s).toString();
    QCOMPARE(content.count(u"<!-- wp:"_s), 3);
    QCOMPARE(content.count(u"<!-- wp:paragraph -->"_s), 3);
    QVERIFY2(!content.contains(u"old draft"_s), qPrintable(content));
    QCOMPARE(mainWorld(u"submitted('post_title')"_s).toString(), CurrentProfile.title);
    QVERIFY(mainWorld(u"window.injected === undefined"_s).toBool());
}


void TestWebLibraryPages::addSessionColumns()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("filled");
    QTest::addColumn<QStringList>("notFilled");
    QTest::addColumn<QString>("draft");
    QTest::addColumn<EditorStart>("start");
}

// A page in every way its editor meets the fill: ready before it, still
// starting as the page loads, made a while after the load (not for a page
// whose editor starts itself), and each of the first and the last undone.
// `sent` reads what the form sends; `draft` is its paragraphs before the
// fill.
void TestWebLibraryPages::addSessionRows(const char *row, const QByteArray &page,
                                         const QString &sent, const QString &expected,
                                         const QStringList &filled, const QStringList &notFilled,
                                         const QString &draft)
{
    const bool startsItself = !page.contains("window.startEditor");
    for (const auto &[start, when] : editorStarts) {
        if (startsItself && madeLater(start))
            continue;
        QTest::addRow("%s, %s", row, when)
            << page << sent << expected << filled << notFilled << draft << start;
    }
}

// TinyMCE set up on the form's box as its own documentation shows, over a
// draft of two paragraphs: an editor made later starts over the box the
// load's fill has written.
void TestWebLibraryPages::editorOfTheBoxSendsWhatTheReportSays_data()
{
    addSessionColumns();
    const QByteArray draft =
        escapedHtml(u"<p>A draft of <strong>mine</strong></p><p>second<br>line</p>"_s);
    for (const char *version : {"6", "7", "8"})
        addSessionRows(qPrintable(u"TinyMCE "_s + QLatin1StringView(version)),
                       editorPage(tinyMcePage("tinymce-" + QByteArray(version), draft)),
                       u"submitted('body')"_s, paragraphsOfText(articleText, Blocks::Paragraphs),
                       {u"TinyMCE"_s}, {}, uR"([["A draft of mine"],["second","line"]])"_s);
}

void TestWebLibraryPages::editorOfTheBoxSendsWhatTheReportSays()
{
    checkFillSession();
}

void TestWebLibraryPages::formSendsWhatTheReportSays_data()
{
    addSessionColumns();
    const QString body = u"submitted('body')"_s;
    const QString byLine = paragraphsOfText(articleText, Blocks::LinePerParagraph);
    const QString byParagraph = paragraphsOfText(articleText, Blocks::Paragraphs);
    const QStringList none;
    // The component's state is the form's hidden box, kept in step; the
    // editor's own clipboard catcher beside its area is never taken for it.
    addSessionRows("react-quill, a hidden box in step",
                   editorPage(bundledPage("kept_in_step", "startReactQuillInStep", orig1)), body,
                   byLine, {u"Quill"_s}, none, origDraft);
    // The component takes the editor's content only when it loses the focus.
    addSessionRows("react-quill, content taken on blur",
                   editorPage(bundledPage("kept_in_step", "startReactQuillOnBlur", orig1)), body,
                   byLine, {u"Quill"_s}, none, origDraft);
    addSessionRows("Jodit's React component, content taken on blur",
                   editorPage(bundledPage("kept_in_step", "startJoditOnBlur", orig1)), body,
                   byParagraph, {u"Jodit"_s}, none, origDraft);
    addSessionRows("Lexical's rich-text plugin, its state as JSON in step",
                   editorPage(bundledPage("kept_in_step", "startLexicalJson", orig1)),
                   lexicalStateAsHtml, byParagraph, {u"Lexical"_s}, none, origDraft);
    // The Text tab shows the post's HTML source: the article arrives as its
    // paragraphs, its own markup as text.
    addSessionRows("WordPress classic editor, Text tab", wordPressClassicEditorPage(true),
                   u"submitted('content')"_s, byParagraph, none, none, origDraft);
    addSessionRows("WordPress classic editor, Visual tab", wordPressClassicEditorPage(false),
                   u"submitted('content')"_s, byParagraph, {u"TinyMCE"_s}, none, origDraft);
    // Editing areas the fill cannot reach are named for the author.
    // An editing area in a web component's open shadow root, and an editor
    // made when a dialog opens after the load (the form's data gathers its
    // content), are filled as any other.
    addSessionRows("editor in a web component's shadow root, sent by the component", shadowEditorPage,
                   body, byParagraph, {u"rich-text editor"_s}, none, origDraft);
    addSessionRows("editor and its box in a web component's shadow root", shadowEditorWithBoxPage, body,
                   byParagraph, {u"rich-text editor"_s}, none, origDraft);
    // Shown a while after the load: filled by the watch for late content.
    addSessionRows("TinyMCE 6 in a tab shown after the load", inTabShownLater(tinyMcePage("tinymce-6", orig1)),
                   body, byParagraph, {u"TinyMCE"_s}, none, origDraft);
    addSessionRows("Quill in a tab shown after the load", inTabShownLater(quillPage(orig1)), body, byLine,
                   {u"Quill"_s}, none, origDraft);
    addSessionRows("Quill made in a dialog after the load, sent by the form's data",
                   quillInDialogPage, body, byLine, {u"Quill"_s}, none, uR"([])"_s);
}

// The fill session of a real page, each editor set up as its documentation
// shows: the report calls an editor filled only when its form sends the
// article, and names each editing area of the form that was left; Undo Fill
// puts back what the form sent before.
void TestWebLibraryPages::formSendsWhatTheReportSays()
{
    checkFillSession();
}

// The editors' own components, each set up as its documentation shows,
// the content the component's state, which the page writes into the form's
// box when the form is sent.
void TestWebLibraryPages::addComponentRows(const char *row, const QByteArray &bundle,
                                           const QByteArray &start, const QString &name,
                                           Blocks blocks)
{
    addSessionRows(row, editorPage(bundledPage(bundle, start, orig1)), u"submitted('body')"_s,
                   paragraphsOfText(articleText, blocks), {name}, {}, origDraft);
}

void TestWebLibraryPages::reactComponentSendsWhatTheReportSays_data()
{
    addSessionColumns();
    addComponentRows("TinyMCE", "tinymce_react", "startTinyMceReact", u"TinyMCE"_s,
                     Blocks::Paragraphs);
    addComponentRows("CKEditor 5", "ckeditor5_react", "startCkEditor5React", u"CKEditor 5"_s,
                     Blocks::Paragraphs);
    addComponentRows("Quill (react-quill)", "react_quill", "startReactQuill", u"Quill"_s,
                     Blocks::LinePerParagraph);
    addComponentRows("Quill (react-quill-new)", "react_quill", "startReactQuillNew", u"Quill"_s,
                     Blocks::LinePerParagraph);
    addComponentRows("Tiptap", "tiptap_react", "startTiptapReact", u"Tiptap"_s, Blocks::Paragraphs);
    addComponentRows("Slate", "slate", "startSlate", u"Slate"_s, Blocks::LinePerParagraph);
    addComponentRows("Plate", "plate", "startPlate", u"Slate"_s, Blocks::LinePerParagraph);
}

void TestWebLibraryPages::reactComponentSendsWhatTheReportSays()
{
    checkFillSession();
}

void TestWebLibraryPages::vueAngularAndSvelteComponentSendsWhatTheReportSays_data()
{
    addSessionColumns();
    addComponentRows("TinyMCE, Vue", "tinymce_vue", "startTinyMceVue", u"TinyMCE"_s,
                     Blocks::Paragraphs);
    addComponentRows("TinyMCE, Angular", "angular", "startTinyMceAngular", u"TinyMCE"_s,
                     Blocks::Paragraphs);
    addComponentRows("CKEditor 5, Vue", "ckeditor5_vue", "startCkEditor5Vue", u"CKEditor 5"_s,
                     Blocks::Paragraphs);
    addComponentRows("CKEditor 5, Angular", "angular", "startCkEditor5Angular", u"CKEditor 5"_s,
                     Blocks::Paragraphs);
    addComponentRows("Quill, Vue", "vue_quill", "startVueQuill", u"Quill"_s,
                     Blocks::LinePerParagraph);
    addComponentRows("Tiptap, Vue", "tiptap_vue", "startTiptapVue", u"Tiptap"_s,
                     Blocks::Paragraphs);
    addComponentRows("TinyMCE, Svelte", "tinymce_svelte", "startTinyMceSvelte", u"TinyMCE"_s,
                     Blocks::Paragraphs);
}

void TestWebLibraryPages::vueAngularAndSvelteComponentSendsWhatTheReportSays()
{
    checkFillSession();
}

// What the author reads and what the site receives, after the fill of a
// session that follows the page as the program's does, and after its undo.
void TestWebLibraryPages::checkFillSession()
{
    QFETCH(QByteArray, page);
    QFETCH(QString, sent);
    QFETCH(QString, expected);
    QFETCH(QStringList, filled);
    QFETCH(QStringList, notFilled);
    QFETCH(QString, draft);
    QFETCH(EditorStart, start);
    if (!requireLibraries())
        return;
    CurrentProfile.title = u"How to plant a tree"_s;
    CurrentProfile.article = articleText;
    // The boxes of an editor's own link, image and video dialogs ask for
    // addresses and titles too.
    CurrentProfile.websiteUrl = u"https://example.org/trees"_s;
    CurrentProfile.websiteTitle = u"Trees"_s;

    // The page's editor starts as the page loads, and the session follows
    // the page from the load; or the fill comes once the editor is ready; or
    // the editor is made once the load's fill has written the title.
    if (!madeLater(start))
        page.replace("</body>", "<script>if (window.startEditor) startEditor();</script></body>");
    WebPageFillSession session(m_page);
    if (start == EditorStart::ReadyFirst || start == EditorStart::ReadyThenUndone) {
        QVERIFY(load(serve(page)));
        QTRY_VERIFY_WITH_TIMEOUT(mainWorld(u"window.editorReady"_s).toBool(), 20000);
        session.pageLoaded(true);
    } else {
        connect(m_page, &QWebEnginePage::loadFinished, &session, &PageFillSession::pageLoaded);
        QVERIFY(load(serve(page)));
        if (madeLater(start)) {
            QTRY_VERIFY(session.report().boxes >= 1);
            mainWorld(u"startEditor()"_s);
        }
    }
    // Both at once: an editor not reported leaves the report short.
    const bool reported = editorsReported(session, filled.size() + notFilled.size());
    const auto outcome = [](const QStringList &editors, const QStringList &editorsNotFilled,
                            const QString &paragraphs) {
        return u"filled: "_s + editors.join(u", "_s) + u"; not filled: "_s +
               editorsNotFilled.join(u", "_s) + u"; sent: "_s + paragraphs;
    };
    QCOMPARE(outcome(session.report().editors, session.report().editorsNotFilled,
                     paragraphsOf(mainWorld(sent))),
             outcome(filled, notFilled, expected));
    QVERIFY(reported);
    QVERIFY(mainWorld(u"window.injected === undefined"_s).toBool());
    // The editor's own boxes are the editor's: none is written.
    QCOMPARE(
        mainWorld(
            uR"(Array.from(document.querySelectorAll('input:not([type]), input[type=text], input[type=url]'),
        (box) => box.value).filter((value) => value !== '' && value !== 'How to plant a tree').join())"_s)
                 .toString(),
             QString());
    if (!undone(start))
        return;
    // Everything goes back: the title, and the draft that the form sends.
    QVERIFY(session.canUndo());
    session.undoFill();
    QTRY_COMPARE_WITH_TIMEOUT(mainWorld(u"submitted('title')"_s).toString(), QString(), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(paragraphsOf(mainWorld(sent)), draft, 15000);
}

// The boxes of a web component's open shadow root are read, filled and
// undone as the document's own, and the form sends what they hold.
void TestWebLibraryPages::boxesInAShadowRootAreFilledAndUndone()
{
    CurrentProfile.title = u"How to plant a tree"_s;
    CurrentProfile.article = articleText;
    WebPageFillSession session(m_page);
    connect(m_page, &QWebEnginePage::loadFinished, &session, &PageFillSession::pageLoaded);
    QVERIFY(load(serve(shadowBoxesPage)));
    QTRY_COMPARE(session.report().boxes, 2);
    disconnect(m_page, nullptr, &session, nullptr);
    QCOMPARE(mainWorld(u"submitted('title')"_s).toString(), u"How to plant a tree"_s);
    QString typed = articleText;
    typed.replace(u"\r\n"_s, u"\n"_s);
    QCOMPARE(mainWorld(u"submitted('body').replace(/\\r\\n/g, '\\n')"_s).toString(), typed);
    session.undoFill();
    QTRY_COMPARE(mainWorld(u"submitted('title') + submitted('body')"_s).toString(), QString());
}

QTEST_MAIN(TestWebLibraryPages)
void TestWebLibraryPages::editorsOwnBoxesStayAsTheyAre_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("panels");
    QTest::addColumn<QString>("show");

    const QByteArray draft = escapedHtml(u"<p>orig1</p>"_s);
    // Each shown as the editor's own button shows it.
    QTest::newRow("Trix, its link dialog")
        << editorPage(trixPage(draft)) << u"trix-toolbar [data-trix-dialog]"_s
        << uR"(document.querySelector('trix-toolbar [data-trix-action=link]')
            .dispatchEvent(new MouseEvent('mousedown', { bubbles: true, cancelable: true }));)"_s;
    QTest::newRow("Summernote, its link, image and video dialogs")
        << editorPage(summernotePage(draft)) << u".note-modal"_s
        << uR"(for (const dialog of document.querySelectorAll('.note-modal')) {
            dialog.classList.add('open');
            dialog.style.display = 'block';
        })"_s;
}

// The boxes of an editor's own dialogs and toolbars are never filled: not
// as the page loads, nor when a dialog shows while the fill watches the page
// for late content.
void TestWebLibraryPages::editorsOwnBoxesStayAsTheyAre()
{
    QFETCH(QByteArray, page);
    QFETCH(QString, panels);
    QFETCH(QString, show);
    if (!requireLibraries())
        return;
    CurrentProfile.title = u"How to plant a tree"_s;
    CurrentProfile.article = articleText;
    CurrentProfile.websiteUrl = u"https://example.org/trees"_s;
    CurrentProfile.websiteTitle = u"Trees"_s;
    CurrentProfile.keyWords = u"trees, planting"_s;

    page.replace("</body>", "<script>if (window.startEditor) startEditor();</script></body>");
    WebPageFillSession session(m_page);
    session.setWatchTimes(std::chrono::seconds(30), PageFillSession::CheckInterval);
    connect(m_page, &QWebEnginePage::loadFinished, &session, &PageFillSession::pageLoaded);
    QVERIFY(load(serve(page)));
    QTRY_VERIFY_WITH_TIMEOUT(!session.report().editors.isEmpty(), 20000);
    // The boxes of the panels that take text.
    const QString panelsJson =
        QString::fromUtf8(QJsonDocument(QJsonArray{panels}).toJson(QJsonDocument::Compact));
    const QString boxes = u"Array.from(document.querySelectorAll("_s +
                          panelsJson.mid(1).chopped(1) +
                          u"), (panel) => Array.from(panel.querySelectorAll('input, textarea')))"
                          ".flat().filter((box) => box.tagName === 'TEXTAREA'"
                          " || ['text', 'url', 'search'].includes(box.type))"_s;
    const QString values = boxes + u".map((box) => box.value)"_s;
    const QStringList given = {CurrentProfile.title, CurrentProfile.websiteUrl,
                               CurrentProfile.websiteTitle, CurrentProfile.keyWords};
    const QStringList atLoad = mainWorld(values).toStringList();
    for (const QString &value : atLoad)
        QVERIFY2(!given.contains(value), qPrintable(value));
    mainWorld(show);
    QTRY_VERIFY(
        mainWorld(boxes + u".some((box) => box.getClientRects().length > 0 && !box.disabled)"_s)
            .toBool());
    // A few of the watch's reads later.
    QTest::qWait(3000);
    disconnect(m_page, nullptr, &session, nullptr);
    QCOMPARE(mainWorld(values).toStringList(), atLoad);
}

#include "test_web_library_pages.moc"
