// Putting text into an editor's area as a person's paste or typing would,
// so that the page's own editor code takes it and its own save sends it.
(function (parts) {
    'use strict';

    const { isEditable, contains, asFill, activeIn, selectionOf, viewOf, editContextOf, later, otherEditor,
        blocksOf } = parts;

    function escapeHtml(text) {
        return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
    }

    // Runs of spaces stay as typed rather than collapse as markup would;
    // some editors fold a space and a no-break space into one, so a run is
    // no-break spaces alone.
    function lineHtml(line) {
        return escapeHtml(line).replace(/ {2,}/g, (run) => '&nbsp;'.repeat(run.length))
            .replace(/^ /, '&nbsp;').replace(/ $/, '&nbsp;');
    }

    // Each pair of line breaks ends a paragraph; a single one stays a line
    // break inside it. In an editor without line breaks inside a paragraph,
    // each line is one.
    function textHtml(text, kind) {
        const paragraph = (inner) => '<p>' + (inner === '' ? '<br>' : inner) + '</p>';
        if (!kind.lineBreaks)
            return text.split('\n').map((line) => paragraph(lineHtml(line))).join('');
        return text.split('\n\n').map((block) => paragraph(block.split('\n').map(lineHtml).join('<br>'))).join('');
    }

    // The clipboard of a paste: the text alone, or the text with its markup.
    function transfer(text, html) {
        const data = new DataTransfer();
        data.setData('text/plain', text);
        if (html !== null)
            data.setData('text/html', html);
        return data;
    }

    // A code editor with an input box of its own selects all of its text
    // when that box has the keys for it, as any editor on the desktop does.
    function keyPress(input, init) {
        const view = viewOf(input);
        for (const type of ['keydown', 'keyup']) {
            input.dispatchEvent(new KeyboardEvent(type, Object.assign({
                bubbles: true, cancelable: true, composed: true, view: view,
            }, init)));
        }
    }

    const selectAllKey = { key: 'a', code: 'KeyA', keyCode: 65, which: 65, ctrlKey: true };
    const backspaceKey = { key: 'Backspace', code: 'Backspace', keyCode: 8, which: 8 };

    // Gives the area the focus. A window without the system's focus (a
    // browser in the background) moves it without a word to the page:
    // editors that follow the focus through its events hear of it all the
    // same.
    function focusArea(area) {
        let told = false;
        const note = () => {
            told = true;
        };
        area.addEventListener('focus', note, { capture: true, once: true });
        area.focus({ preventScroll: true });
        area.removeEventListener('focus', note, { capture: true });
        if (told || activeIn(area) !== area)
            return;
        const view = viewOf(area);
        area.dispatchEvent(new FocusEvent('focus', { composed: true, view: view }));
        area.dispatchEvent(new FocusEvent('focusin', { bubbles: true, composed: true, view: view }));
    }

    // Whether the browser's selection holds everything the area holds.
    function selectsAll(host) {
        const selection = selectionOf(host);
        if (!selection || selection.rangeCount === 0)
            return false;
        const range = selection.getRangeAt(0);
        if (!contains(host, range.commonAncestorContainer) && range.commonAncestorContainer !== host)
            return false;
        const all = host.ownerDocument.createRange();
        all.selectNodeContents(host);
        return range.toString().replace(/\s+/g, '') === all.toString().replace(/\s+/g, '');
    }

    // Selects what the editor holds as a person's select-all does: the
    // browser's own command, whose selection editors take for the user's.
    // Editors that keep a selection of their own trust the browser's only
    // while they have the focus; without it they put back the one they kept.
    function selectContents(handle) {
        const host = handle.host;
        const input = handle.input;
        if (input) {
            if (activeIn(input) !== input)
                focusArea(input);
            keyPress(input, selectAllKey);
            return;
        }
        const doc = host.ownerDocument;
        if (activeIn(host) !== host && !contains(host, activeIn(host)))
            focusArea(host);
        // A code editor follows the browser's selection only while its
        // window has the focus; its own keys select all the same.
        if (handle.kind.keysSelect)
            keyPress(host, selectAllKey);
        if (!selectsAll(host)) {
            try {
                doc.execCommand('selectAll', false);
            } catch (e) {
                // A page may refuse the command; the range below stands in.
            }
        }
        if (!selectsAll(host)) {
            const range = doc.createRange();
            range.selectNodeContents(host);
            const selection = selectionOf(host);
            selection.removeAllRanges();
            selection.addRange(range);
        }
        // Editors follow the selection through the browser's own
        // selectionchange event, which comes a moment later: the text is
        // put in only after it. One sent now would come before the editor
        // has the focus it gets with it (Draft.js keeps its old selection).
    }

    // The editable area has the focus for the paste and editors scroll to
    // what they insert; the user's focus and the page's scroll position come
    // back as they were.
    function keepFocusAndScroll(host) {
        const views = [];
        for (let view = viewOf(host); view; view = view === view.parent ? null : view.parent) {
            let active = null;
            try {
                active = view.document.activeElement;
            } catch (e) {
                break;
            }
            views.push({ view: view, active: active, x: view.scrollX, y: view.scrollY });
        }
        return views;
    }

    function restoreFocusAndScroll(kept) {
        for (let k = kept.length - 1; k >= 0; --k) {
            const { view, active } = kept[k];
            const doc = view.document;
            if (doc.activeElement === active)
                continue;
            if (active && active !== doc.body && active.isConnected && typeof active.focus === 'function')
                active.focus({ preventScroll: true });
            else if (doc.activeElement && typeof doc.activeElement.blur === 'function')
                doc.activeElement.blur();
        }
        for (const { view, x, y } of kept) {
            if (view.scrollX !== x || view.scrollY !== y)
                view.scrollTo(x, y);
        }
    }

    // The editable element beside the editor's area where an editor that
    // lets the browser paste into a catcher of its own has moved the focus
    // after it heard of the paste; null when it moved none.
    function pasteCatcher(host) {
        const active = activeIn(host);
        if (!active || active === host || contains(host, active) || !isEditable(active))
            return null;
        return active;
    }

    // An editor made of blocks keeps only its first: the others are emptied
    // and then taken away as a person's backspace in an empty block does.
    // Block editors learn which block the user is in from the browser's
    // selection events, some only a while after the last one: each step
    // waits for that. Runs `done` once the blocks are cleared.
    const blockSettles = 250;

    function clearOtherBlocks(handle, done) {
        const blocks = blocksOf(handle);
        if (blocks.length > 0)
            handle.host = blocks[0];
        const steps = [];
        for (let k = blocks.length - 1; k >= 1; --k) {
            const block = blocks[k];
            steps.push(() => {
                if (!block.isConnected)
                    return;
                focusArea(block);
                block.ownerDocument.execCommand('selectAll', false);
                if (block.textContent !== '')
                    block.ownerDocument.execCommand('delete', false);
            });
            steps.push(() => {
                if (!block.isConnected)
                    return;
                const range = block.ownerDocument.createRange();
                range.selectNodeContents(block);
                range.collapse(true);
                const selection = selectionOf(block);
                selection.removeAllRanges();
                selection.addRange(range);
            });
            steps.push(() => {
                if (block.isConnected)
                    keyPress(block, backspaceKey);
            });
        }
        const next = (index) => {
            if (index >= steps.length) {
                done();
                return;
            }
            try {
                asFill(handle.blocks, steps[index]);
            } catch (e) {
                // What a block keeps is found when the editor is read back.
            }
            // The editor's own timers, which it waits for, are held back
            // as much as the page's.
            setTimeout(() => next(index + 1), blockSettles);
        };
        next(0);
    }

    // Deletes the selection as the delete key does: editors that keep their
    // content in a state of their own hear of it first (the browser's own
    // command announces nothing), the browser deletes it unless they did.
    function deleteSelection(host) {
        const before = new InputEvent('beforeinput', {
            inputType: 'deleteContentBackward', bubbles: true, cancelable: true, composed: true,
        });
        if (host.dispatchEvent(before))
            host.ownerDocument.execCommand('delete', false);
    }

    // One way of putting the text in, after everything was selected: a
    // paste, typing (the text announced as typed, then the browser's own
    // insertion), or the browser's editing command alone, whose input the
    // page hears from the browser itself.
    // An element with an edit context takes text only as an input method
    // hands it over: an update that puts the text in place of its
    // selection. Neither a paste nor the browser's editing commands reach it.

    function updateEditContext(context, text) {
        const start = Math.min(context.selectionStart, context.selectionEnd);
        const end = Math.max(context.selectionStart, context.selectionEnd);
        context.dispatchEvent(new TextUpdateEvent('textupdate', {
            updateRangeStart: start, updateRangeEnd: end, text: text,
            selectionStart: start + text.length, selectionEnd: start + text.length,
        }));
    }

    function insert(handle, way, text, html) {
        asFill(handle.input || handle.host, () => insertNow(handle, way, text, html));
    }

    function insertNow(handle, way, text, html) {
        const host = handle.host;
        const input = handle.input;
        const doc = (input || host).ownerDocument;
        // Nothing to put in: the delete key below takes the selection.
        const context = editContextOf(input);
        if (context !== null && text !== '') {
            updateEditContext(context, text);
            return;
        }
        if (text === '' && html === null) {
            // Nothing to put in: the selection goes as a key would take it.
            if (input)
                keyPress(input, { key: 'Delete', code: 'Delete', keyCode: 46, which: 46 });
            else
                deleteSelection(host);
            return;
        }
        if (input) {
            if (way === 'paste') {
                input.dispatchEvent(new ClipboardEvent('paste', {
                    clipboardData: transfer(text, null), bubbles: true, cancelable: true, composed: true,
                }));
            } else {
                doc.execCommand('insertText', false, text);
            }
            return;
        }
        if (way === 'command') {
            if (!selectsAll(host))
                selectContents(handle);
            // Nothing to put back but an empty paragraph: the selection goes
            // as a key would take it.
            if (text === '')
                deleteSelection(host);
            else
                doc.execCommand('insertText', false, text);
            return;
        }
        // A block editor puts pasted paragraphs in blocks of their own after
        // the block of the caret, which it replaces only when it is empty.
        if (handle.blocks !== null && way === 'paste' && host.textContent !== '')
            doc.execCommand('delete', false);
        const paste = way === 'paste' ? new ClipboardEvent('paste', {
            clipboardData: transfer(text, html), bubbles: true, cancelable: true, composed: true,
        }) : null;
        if (paste !== null && !host.dispatchEvent(paste))
            return;
        // An editor that lets the browser paste into a catcher of its own,
        // and reads that a moment later, has moved the focus there: the
        // paste goes where the browser would put it.
        const catcher = paste === null ? null : pasteCatcher(host);
        if (catcher === null && !selectsAll(host))
            selectContents(handle);
        const before = new InputEvent('beforeinput', paste === null
            ? { inputType: 'insertText', data: text, bubbles: true, cancelable: true, composed: true }
            : { inputType: 'insertFromPaste', dataTransfer: transfer(text, html),
                bubbles: true, cancelable: true, composed: true });
        if ((catcher || host).dispatchEvent(before)) {
            if (html !== null)
                doc.execCommand('insertHTML', false, html);
            else
                doc.execCommand('insertText', false, text);
        }
    }

    function deleteLeadingEmptyBlock(handle, done) {
        const host = handle.host;
        const kept = keepFocusAndScroll(host);
        try {
            const doc = host.ownerDocument;
            focusArea(host);
            const first = host.firstElementChild || host;
            const range = doc.createRange();
            // In the block's first text, where editors map the caret to a
            // place of their own.
            range.setStart(doc.createTreeWalker(first, NodeFilter.SHOW_TEXT).nextNode() || first, 0);
            range.collapse(true);
            const selection = selectionOf(host);
            selection.removeAllRanges();
            selection.addRange(range);
        } catch (e) {
            restoreFocusAndScroll(kept);
            done();
            return;
        }
        // The editor follows the caret a while after the browser moved it.
        later(() => {
            try {
                const before = new InputEvent('beforeinput', {
                    inputType: 'deleteContentForward', bubbles: true, cancelable: true, composed: true,
                });
                asFill(host, () => {
                    if (host.dispatchEvent(before))
                        host.ownerDocument.execCommand('forwardDelete', false);
                });
            } catch (e) {
                // What the editor holds is read back all the same.
            }
            restoreFocusAndScroll(kept);
            done();
        }, blockSettles);
    }

    // The article as the paragraphs of escaped markup that a paste shows.
    function markupOf(text) {
        return textHtml(String(text).replace(/\r\n?/g, '\n'), otherEditor);
    }

    Object.assign(parts, { textHtml, focusArea, selectContents, keepFocusAndScroll, restoreFocusAndScroll,
        blockSettles, clearOtherBlocks, insert, deleteLeadingEmptyBlock, markupOf });
})
