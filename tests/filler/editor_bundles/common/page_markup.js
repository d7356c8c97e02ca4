// How the pages write an editor's paragraphs into their form's box: each
// block a paragraph, its line breaks kept, runs of spaces as typed.
const escape = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');

export function paragraphsHtml(blocks) {
    return blocks.map((text) => '<p>' + escape(text).replace(/\n/g, '<br>').replace(/  /g, ' &nbsp;') + '</p>').join('');
}

// The paragraphs of a draft's markup, as text.
export function paragraphsOf(html) {
    const doc = new DOMParser().parseFromString(html, 'text/html');
    return Array.from(doc.body.children, (block) => block.textContent);
}
