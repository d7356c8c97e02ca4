// Reading an editor back: what it shows, what it holds to put back on Undo,
// and what its form would send for it.
(function (parts) {
    'use strict';

    const { attributeOf, formOf, findAll, closest, matchesSelector, otherEditor, editorSelectors, lineGaps,
        blocksOf } = parts;

    // Words and numbers, by which what an editor shows is compared with the
    // text it should hold: editors differ in the spaces, line ends and
    // marks they show around them.
    function wordsOf(text) {
        return String(text).toLowerCase().match(/[\p{L}\p{N}]+/gu) || [];
    }

    function lettersOf(text) {
        return String(text).toLowerCase().replace(/[^\p{L}\p{N}]+/gu, '');
    }

    // Whether what the editor shows is the text wanted and no longer what it
    // held before. Editors that draw only the lines in view (code editors)
    // show a part of a long text; that part must be the text's own. An
    // editor that makes markup of what looks like it (a markdown editor
    // showing bold text) shows nearly all of the words.
    function showsText(handle, shown, wanted, previous) {
        // An empty paragraph left before the text is what remains of the
        // old content (an editor that replaced it only in part).
        if (lettersOf(wanted) !== '' && startsWithEmptyLine(shown) && !startsWithEmptyLine(wanted))
            return false;
        const got = lettersOf(shown);
        const want = lettersOf(wanted);
        if (got === want)
            return want !== '' || String(shown).trim() === '';
        const before = lettersOf(previous);
        if (before !== '' && !want.includes(before) && got.includes(before))
            return false;
        if (handle.kind.partialView && got.length < want.length)
            return (got.length >= Math.min(want.length, 40) && want.includes(got)) || showsOwnLines(shown, wanted);
        const gotWords = wordsOf(shown);
        const wantWords = wordsOf(wanted);
        if (wantWords.length === 0)
            return false;
        let matched = 0;
        let at = 0;
        for (const word of wantWords) {
            const found = gotWords.indexOf(word, at);
            if (found >= 0 && found - at <= 8) {
                ++matched;
                at = found + 1;
            }
        }
        if (matched < 0.9 * wantWords.length)
            return false;
        const extra = gotWords.length - matched;
        return extra <= Math.max(3, Math.ceil(0.05 * wantWords.length)) + (wantWords.length - matched);
    }

    function startsWithEmptyLine(text) {
        return /^[ \t\u00a0\u200b\ufeff]*\n/.test(String(text));
    }

    // Whether the few lines a code editor shows are whole lines of the text,
    // one after another, as a view scrolled to the end of a short text has
    // them.
    function showsOwnLines(shown, wanted) {
        const linesOf = (text) => String(text).split('\n').map(lettersOf).filter((line) => line !== '');
        const got = linesOf(shown);
        const want = linesOf(wanted);
        if (got.length === 0)
            return false;
        for (let at = want.indexOf(got[0]); at >= 0; at = want.indexOf(got[0], at + 1)) {
            if (got.every((line, k) => want[at + k] === line))
                return true;
        }
        return false;
    }

    function shownNow(handle) {
        // A block editor's own parts (its toolbars and menus) stand beside
        // the blocks.
        if (handle.blocks !== null && handle.blocks.isConnected)
            return blocksOf(handle).map((block) => block.innerText).join('\n');
        if (!handle.host.isConnected)
            return '';
        return handle.input !== null || handle.kind.plainText ? shownText(handle) : ownText(handle.host);
    }

    // Whether the drawn lines run from the first line of the text to its
    // last: the first at the top of what the editor lays out for its text,
    // the last at its end, or, in an editor that leaves room after the last
    // line to scroll it up, ending inside its view.
    function drawsAllLines(handle, lines) {
        const first = lines[0].getBoundingClientRect();
        const last = lines[lines.length - 1].getBoundingClientRect();
        const lineHeight = Math.max(first.height, 1);
        const slack = 2 * lineHeight + 60;
        // The editable area of some is inside what scrolls it.
        const editor = closest(handle.host, editorSelectors.codeViews) || handle.host;
        const endsInView = () => Array.prototype.some.call(findAll(editor, editorSelectors.codeScrollers), (scroller) =>
            scroller.scrollHeight > scroller.clientHeight + 1
            && last.bottom <= scroller.getBoundingClientRect().bottom - 1);
        for (const content of findAll(editor, editorSelectors.codeContents)) {
            if (content.getClientRects().length === 0)
                continue;
            // An editor may stand in for the lines it has not drawn with
            // gaps of their height; its content may be stretched to fill
            // the editor all the same.
            const gapped = lineGaps.find((gaps) => matchesSelector(content, gaps.content));
            if (gapped !== undefined) {
                const gaps = Array.prototype.filter.call(content.children,
                    (child) => matchesSelector(child, gapped.gap) && child.getBoundingClientRect().height > 0);
                if (gaps.length > 0)
                    return false;
                continue;
            }
            const whole = content.getBoundingClientRect();
            if (first.top - whole.top > lineHeight + 8)
                return false;
            if (last.bottom - first.top + slack < whole.height && !endsInView())
                return false;
        }
        return true;
    }

    // What the form of the editor's box would send now, by name, each
    // name's values joined: the form's own boxes, those its page keeps in
    // step with the editor, and what the page adds as the form's data is
    // gathered (a handler of the form's formdata event). Null for a box in
    // no form, whose page sends the editor's content with a script of its
    // own.
    function formEntries(box) {
        const form = box ? box.form || formOf(box) : null;
        if (!form)
            return null;
        let data = null;
        try {
            data = new FormData(form);
        } catch (e) {
            return null;
        }
        const entries = new Map();
        for (const [key, value] of data) {
            if (typeof value !== 'string')
                continue;
            entries.set(key, entries.has(key) ? entries.get(key) + '\n' + value : value);
        }
        return entries;
    }

    // The text a value of a form stands for: markup read as its text, an
    // editor's state kept as JSON read as the texts it holds.
    function textsOfValue(value) {
        const texts = [value];
        const trimmed = value.trim();
        if (/^[\[{]/.test(trimmed)) {
            try {
                const found = [];
                const walk = (node, key) => {
                    if (typeof node === 'string') {
                        if (key === 'text' || key === 'insert')
                            found.push(node);
                    } else if (Array.isArray(node)) {
                        node.forEach((item) => walk(item, key));
                    } else if (node && typeof node === 'object') {
                        for (const inner of Object.keys(node))
                            walk(node[inner], inner);
                    }
                };
                walk(JSON.parse(trimmed), '');
                texts.push(found.join('\n'));
            } catch (e) {
                // Not JSON after all.
            }
        }
        if (value.includes('<')) {
            const doc = new DOMParser().parseFromString(value, 'text/html');
            texts.push(doc.body ? doc.body.textContent : '');
        }
        return texts;
    }

    const valueReader = { kind: otherEditor };

    // The texts of a value are read once for both questions.
    function textsHold(texts, wanted, previous) {
        return texts.some((text) => showsText(valueReader, text, wanted, previous));
    }

    function textsHoldOld(texts, wanted, previous) {
        const before = lettersOf(previous);
        if (before === '' || lettersOf(wanted).includes(before))
            return false;
        return texts.some((text) => lettersOf(text).includes(before));
    }

    // Whether the form sends the text for the editor: 'yes', 'no', or ''
    // where it cannot tell before it is sent. The box's own value, and any
    // other that changed while the editor was filled, are the page's copies
    // of the editor: one that holds the text and none of what the editor
    // held before says the editor is filled; the box changed to anything
    // else, or a copy still holding the old content, says it is not. A page
    // that copies the editor into its box only as the form is sent leaves
    // the form as it was: there the editor's own read-back stands.
    function formSends(job) {
        const before = job.formBefore;
        const after = formEntries(job.handle.box);
        if (!before || !after)
            return '';
        const name = String(attributeOf(job.handle.box, 'name') || '');
        let stale = false;
        for (const [key, value] of after) {
            const changed = before.get(key) !== value;
            if (!changed && key !== name)
                continue;
            const texts = textsOfValue(value);
            const holdsOld = textsHoldOld(texts, job.text, job.previous);
            if (!holdsOld && textsHold(texts, job.text, job.previous))
                return 'yes';
            if (changed && (key === name || holdsOld))
                stale = true;
        }
        return stale ? 'no' : '';
    }

    // An editor that puts pasted paragraphs after the empty one its old
    // content left (wangEditor 5, at times) shows the text below an empty
    // line; that paragraph goes as a person's delete key at its start takes
    // it, which the editor hears of before the browser acts.
    const emptyLead = /^[ \t\u00a0\u200b\ufeff]*\n+/;

    function showsTextBelowEmptyLine(job) {
        const handle = job.handle;
        if (handle.input !== null || handle.kind.plainText || handle.blocks !== null)
            return false;
        try {
            const shown = shownNow(handle);
            return startsWithEmptyLine(shown) && !startsWithEmptyLine(job.text)
                && showsText(handle, shown.replace(emptyLead, ''), job.text, job.previous);
        } catch (e) {
            return false;
        }
    }

    // The text a plain-text editor shows, line by line; a line it shows
    // empty holds a space of no width, or nothing.
    function shownText(handle) {
        const lines = findAll(handle.host, editorSelectors.codeLines);
        if (lines.length === 0)
            return handle.host.innerText.replace(/\n$/, '');
        // Some draw each space of a line as a no-break space.
        const noBreak = editorSelectors.noBreakSpaceLines;
        return Array.from(lines, (line) => {
            const text = line.textContent.replace(/\u200b/g, '');
            return noBreak !== '' && matchesSelector(line, noBreak) ? text.replace(/\u00a0/g, ' ') : text;
        }).join('\n');
    }

    function snapshot(handle) {
        if (!handle || !handle.host.isConnected)
            return null;
        if (handle.kind.partialView && findAll(handle.host, editorSelectors.codeLines).length === 0)
            return { plain: true, unread: true };
        if (handle.input !== null || handle.kind.plainText)
            return { text: shownText(handle), plain: true };
        if (handle.blocks !== null) {
            const blocks = blocksOf(handle);
            return { html: blocks.map((block) => '<p>' + block.innerHTML + '</p>').join(''),
                text: blocks.map((block) => block.innerText).join('\n\n') };
        }
        return { html: handle.host.innerHTML, text: ownText(handle.host) };
    }

    // What an area holds, without the placeholder some editors draw inside
    // it while it is empty (an element that cannot be edited, marked as a
    // placeholder): an empty editor is put back empty, not with that text.
    function ownText(host) {
        let text = host.innerText;
        for (const element of findAll(host, '[contenteditable=false]')) {
            const marked = Array.prototype.some.call(element.attributes, (attribute) => /placeholder/i.test(attribute.name)
                || (attribute.name === 'class' && /placeholder/i.test(attribute.value)));
            if (marked)
                text = text.replace(element.innerText, '');
        }
        return text;
    }

    Object.assign(parts, { lettersOf, showsText, shownNow, drawsAllLines, formEntries, formSends,
        showsTextBelowEmptyLine, shownText, snapshot });
})
