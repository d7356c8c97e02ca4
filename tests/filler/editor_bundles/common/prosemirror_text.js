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
