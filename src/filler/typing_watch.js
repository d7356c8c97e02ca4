// Follows the user's typing from the moment a document is created, in the
// program's own script world, so that the filler never writes over a box
// the user typed into while the page was still loading. It marks the box
// with the same mark the page side of the filler sets and reads; the page's
// own scripts never see the mark.
(function () {
    'use strict';
    const typedMark = Symbol.for('scrivolt: typed by the user');
    function onUserInput(event) {
        if (!event.isTrusted)
            return;
        if (event.type === 'keydown') {
            const key = String(event.key);
            if (key.length !== 1 && key !== 'Backspace' && key !== 'Delete' && key !== 'Enter')
                return;
        }
        const path = event.composedPath();
        const target = path.length > 0 ? path[0] : event.target;
        target[typedMark] = true;
    }
    addEventListener('input', onUserInput, true);
    addEventListener('keydown', onUserInput, true);
    // The filler takes the watch off its document's window while it writes:
    // the events it sends are none of the user's, and a page of thousands of
    // boxes would otherwise call the watch for each of them.
    Object.defineProperty(globalThis, Symbol.for('scrivolt: typing watch'), { value: onUserInput });
})();
