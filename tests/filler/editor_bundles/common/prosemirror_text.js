// The paragraphs of a ProseMirror document as text, each hard break a line
// break, as the pages write them into their form's box.
export function blockTexts(doc) {
    const texts = [];
    doc.forEach((block) => {
        texts.push(block.textBetween(0, block.content.size, '\n',
            (leaf) => (leaf.type.name === 'hardBreak' ? '\n' : '')));
    });
    return texts;
}

// Calls ready once the editor's editing area stands in the page: a wrapper
// may mount the editor's view a moment after the editor was made.
export function whenEditable(area, ready) {
    const look = () => {
        if (area.querySelector('[contenteditable=true]'))
            ready();
        else
            requestAnimationFrame(look);
    };
    look();
}
