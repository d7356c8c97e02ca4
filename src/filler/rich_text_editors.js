// Rich-text editors that pages place over their text boxes. The page side of
// the filler asks this object, for each box it is about to write, whether an
// editor shows the box's text in its place; when one does, the text goes in
// through the editor instead of into the box. This version knows no editor
// yet: every box is written as a plain box.
({
    // The editor whose source is `box`, or null.
    editorFor(box) {
        return null;
    },
    // Gives `text` to the editor as its new content; whether it took it.
    fill(editor, text) {
        return false;
    },
    // What the editor holds now, for restore().
    snapshot(editor) {
        return null;
    },
    // Puts back what snapshot() saw; whether it could.
    restore(editor, saved) {
        return false;
    },
    // A name for the editor that the user recognises.
    name(editor) {
        return '';
    },
})
