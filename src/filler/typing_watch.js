// Follows the user's typing from the moment a document is created, in the
// program's own script world, so that the filler never writes over a box
// the user typed into while the page was still loading. It marks the box
// with the same mark the page side of the filler sets and reads; the page's
// own scripts never see the mark.
//
// It also keeps, on each box, the value the user's own typing or choice gave
// it, as the browser reports the change and before any listener of the page
// hears of it: the watch on the forms sent learns a box only while it still
// holds that value, never one a page's script wrote there afterwards.
(function (world) {
    'use strict';
    const typedMark = world.marks.typed;
    const givenMark = world.marks.given;
    const inputValue = world.inputValue.get;
    const areaValue = world.areaValue.get;
    const selectedIndex = world.selectedIndex.get;
    function given(target) {
        if (target instanceof HTMLInputElement)
            return inputValue.call(target);
        if (target instanceof HTMLTextAreaElement)
            return areaValue.call(target);
        if (target instanceof HTMLSelectElement)
            return selectedIndex.call(target);
        return undefined;
    }
    // The filler's own editing of an editor, which the browser reports as
    // the user's (editor_elements.js).
    const fillEditsKey = world.marks.fillEditing;
    function onUserInput(event) {
        if (!event.isTrusted || globalThis[fillEditsKey] === true)
            return;
        if (event.type === 'keydown') {
            const key = String(event.key);
            if (key.length !== 1 && key !== 'Backspace' && key !== 'Delete' && key !== 'Enter')
                return;
        }
        const path = event.composedPath();
        const target = path.length > 0 ? path[0] : event.target;
        target[typedMark] = true;
        if (event.type === 'input')
            target[givenMark] = given(target);
    }
    addEventListener('input', onUserInput, true);
    addEventListener('keydown', onUserInput, true);
    // The filler takes the watch off its document's window while it writes:
    // the events it sends are none of the user's, and a page of thousands of
    // boxes would otherwise call the watch for each of them.
    Object.defineProperty(globalThis, world.marks.typingWatch, { value: onUserInput });
})
