// The editors' fill jobs: one editor at a time tries the ways it takes text
// in, is read back, left as a person leaves it and checked on what its form
// sends; Undo puts a snapshot back the same way. Answers the editor support
// that the filler's page side calls.
(function (parts, world) {
    'use strict';

    const { findAll, viewOf, later, formOf, shadowRootsIn, editorsWithoutBox, editorOfArea, isEditorsOwn,
        editorSelectors, isHiddenSourceBox, mayBeSourceBox, editorFor, awaitsEditor,
        insideEditor, blocksOf, undrivable, showsSource, unfilledAreas, partsOf, placeOf, textHtml, focusArea,
        selectContents, keepFocusAndScroll, restoreFocusAndScroll, blockSettles, clearOtherBlocks, insert,
        deleteLeadingEmptyBlock, markupOf, lettersOf, showsText, shownNow, drawsAllLines, formEntries, formSends,
        showsTextBelowEmptyLine, shownText, snapshot } = parts;

    const editorSettleDelays = [0, 50, 250, 1000];

    // The ways an editor is tried, in order: the first that leaves the text
    // in the editor stands. An editor that asks about a paste of markup
    // takes typing. An editor that has only just started may not yet follow
    // the selection: its own way is tried once more, and the browser's own
    // insertion is the last resort of all.
    // An editor with a model of its own hears of an emptying (a delete, announced
    // before the browser acts) but never of the browser's insertion.
    function waysFor(handle, typed, text) {
        const ways = typed ? ['type', 'type'] : ['paste', 'paste'];
        return handle.kind.ownModel && text !== '' ? ways : ways.concat(['command']);
    }

    // Filling takes a moment: the editor must hear of the selection before
    // the text comes, and only a while after the text came does it show
    // what it made of it. One editor is filled at a time, as each needs the
    // focus for it; the user's focus and place in the page come back after
    // each.
    // The queue is the window's, shared by every copy of this script that
    // runs in the program's world there.
    const queueKey = world.marks.editorJobs;
    if (!globalThis[queueKey])
        Object.defineProperty(globalThis, queueKey, { value: { jobs: [], running: false, current: null } });
    const queue = globalThis[queueKey];
    const selectionSettles = 20;
    const readBackDelays = [60, 250, 600, 1200];
    // Block editors make their blocks of a paste in steps of their own, some
    // on animation frames: the new blocks come a while later.
    const blockReadBackDelays = [60, 250, 600, 1200, 2500, 4000, 6000];

    function runNextJob() {
        if (queue.running || queue.jobs.length === 0)
            return;
        queue.running = true;
        const job = queue.jobs.shift();
        queue.current = job;
        const finish = (outcome) => {
            job.outcome = outcome;
            queue.running = false;
            runNextJob();
        };
        whenLinesDrawn(job, () => tryWay(job, 0, finish), finish);
    }

    // A code editor shows its text only as the lines it has drawn: before
    // it has drawn any, nothing tells its draft from an empty editor, and
    // one that draws only the lines in view of a long draft shows a part
    // of it. Its draft is read once the lines are there, and a draft it
    // does not show whole is left as it is, since Undo could not put it
    // back.
    const linesDrawnWithin = 4000;

    function whenLinesDrawn(job, go, finish) {
        const handle = job.handle;
        if (!handle.kind.partialView || job.saved === undefined) {
            go();
            return;
        }
        const end = Date.now() + linesDrawnWithin;
        const look = () => {
            if (job.cancelled) {
                finish('cancelled');
                return;
            }
            if (!handle.host.isConnected) {
                finish('failed');
                return;
            }
            const lines = findAll(handle.host, editorSelectors.codeLines);
            if (lines.length === 0) {
                if (Date.now() < end)
                    later(look, 50);
                else
                    finish('failed');
                return;
            }
            const shown = shownText(handle);
            if (!drawsAllLines(handle, lines) && lettersOf(shown) !== '') {
                finish('failed');
                return;
            }
            if (job.saved !== null && job.saved.unread === true) {
                job.saved.text = shown;
                delete job.saved.unread;
            }
            job.previous = shown;
            go();
        };
        look();
    }

    function tryWay(job, index, finish) {
        const handle = job.handle;
        const way = job.ways[index];
        if (job.cancelled) {
            finish('cancelled');
            return;
        }
        if (way === undefined) {
            finish('failed');
            return;
        }
        // An editor slow to show what the last way gave it (a page in the
        // background runs its timers seldom) may show it by now: the text
        // is not put in twice.
        if (index > 0 && holdsText(job)) {
            settle(job, finish);
            return;
        }
        // A block editor may have replaced the block it was given with
        // blocks of its own: the next way starts from its first block.
        if (handle.blocks !== null && !handle.host.isConnected && blocksOf(handle).length > 0)
            handle.host = blocksOf(handle)[0];
        const host = handle.host;
        const input = handle.input;
        if (!host.isConnected || (input ? !input.isConnected : !host.isContentEditable)) {
            finish('failed');
            return;
        }
        const kept = keepFocusAndScroll(host);
        if (handle.blocks !== null && !job.blocksCleared) {
            job.blocksCleared = true;
            clearOtherBlocks(handle, () => {
                restoreFocusAndScroll(kept);
                tryWay(job, index, finish);
            });
            return;
        }
        try {
            selectContents(handle);
        } catch (e) {
            restoreFocusAndScroll(kept);
            tryWay(job, index + 1, finish);
            return;
        }
        (handle.blocks !== null ? setTimeout : later)(() => {
            if (job.cancelled) {
                restoreFocusAndScroll(kept);
                finish('cancelled');
                return;
            }
            // Nor when it shows it by the time the selection has settled.
            if (index > 0 && holdsText(job)) {
                restoreFocusAndScroll(kept);
                settle(job, finish);
                return;
            }
            job.inserted = true;
            try {
                insert(handle, way, job.text, job.html);
            } catch (e) {
                // Read back all the same: an editor may fail after it took
                // the text.
            }
            restoreFocusAndScroll(kept);
            giveBackLater(job, kept);
            readBack(job, index, 0, finish);
        }, handle.blocks !== null ? blockSettles : selectionSettles);
    }

    function holdsText(job) {
        try {
            return showsText(job.handle, shownNow(job.handle), job.text, job.previous);
        } catch (e) {
            return false;
        }
    }

    // An editor that keeps its content in a state of its own may show what
    // the browser put into its area for a moment, then draw its own state
    // again: the text counts only when it is still there a while later.
    const confirmDelay = 150;

    function readBack(job, index, check, finish) {
        const delays = job.handle.blocks !== null ? blockReadBackDelays : readBackDelays;
        later(() => {
            if (job.cancelled) {
                finish('cancelled');
                return;
            }
            const next = () => {
                if (check + 1 < delays.length)
                    readBack(job, index, check + 1, finish);
                else
                    tryWay(job, index + 1, finish);
            };
            if (!holdsText(job)) {
                if (!job.leadTrimmed && showsTextBelowEmptyLine(job)) {
                    job.leadTrimmed = true;
                    deleteLeadingEmptyBlock(job.handle, next);
                } else {
                    next();
                }
                return;
            }
            later(() => {
                if (holdsText(job))
                    settle(job, finish);
                else
                    next();
            }, confirmDelay);
        }, delays[check] - (check > 0 ? delays[check - 1] : 0));
    }

    // Once the editor shows the text, the filler leaves it as a person
    // would: the focus comes into it, stays a moment, and moves on, with
    // the events of that, as components that take the editor's content when
    // it loses the focus wait for. The focus went back at once after the
    // text came, before some editors had taken it in, and an editor that
    // follows the selection a moment after it changed hears of no leaving
    // unless it heard of the coming first. Runs `done` once it has left.
    const stayDelay = 120;

    function userIsIn(handle) {
        const kept = keepFocusAndScroll(handle.input || handle.host);
        const top = kept[kept.length - 1];
        return Boolean(top && top.active && top.active !== top.view.document.body && insideEditor(handle, top.active));
    }

    // A person who leaves for no other box clicks beside the editor, and
    // the selection leaves it too (editors that follow the selection learn
    // of the leaving so); a selection of theirs outside it stays.
    function selectionsOutside(handle, kept) {
        return kept.map(({ view }) => {
            const selection = view.getSelection();
            const ranges = [];
            for (let k = 0; selection && k < selection.rangeCount; ++k) {
                const range = selection.getRangeAt(k);
                if (!insideEditor(handle, range.commonAncestorContainer) && range.commonAncestorContainer !== handle.host)
                    ranges.push(range);
            }
            return ranges;
        });
    }

    function clearSelections(handle, kept, outside) {
        kept.forEach(({ view, active }, k) => {
            if (active && active !== view.document.body)
                return;
            const selection = view.getSelection();
            if (!selection || selection.rangeCount === 0)
                return;
            const range = selection.getRangeAt(0);
            if (!insideEditor(handle, range.commonAncestorContainer) && range.commonAncestorContainer !== handle.host)
                return;
            selection.removeAllRanges();
            for (const one of outside[k])
                selection.addRange(one);
        });
    }

    function leave(job, done) {
        const handle = job.handle;
        const target = handle.input || handle.host;
        // The user was in the editor: it is theirs to leave.
        if (!target.isConnected || job.userIn) {
            done();
            return;
        }
        const kept = keepFocusAndScroll(target);
        const top = kept[kept.length - 1];
        // Where the focus was before the fill, unless the editor took it
        // back since.
        for (const one of kept) {
            if (one.active && one.active !== one.view.document.body && insideEditor(handle, one.active))
                one.active = null;
        }
        const outside = selectionsOutside(handle, kept);
        focusArea(target);
        later(() => {
            let left = false;
            const note = () => {
                left = true;
            };
            try {
                const active = top.view.document.activeElement;
                // Unless the user has gone on elsewhere meanwhile.
                if (active === top.active || !active || active === top.view.document.body || insideEditor(handle, active)) {
                    target.addEventListener('blur', note, { capture: true, once: true });
                    restoreFocusAndScroll(kept);
                    target.removeEventListener('blur', note, { capture: true });
                    clearSelections(handle, kept, outside);
                    // A window without the system's focus moves it without a word.
                    if (!left) {
                        const view = viewOf(target);
                        target.dispatchEvent(new FocusEvent('blur', { composed: true, view: view }));
                        target.dispatchEvent(new FocusEvent('focusout', { bubbles: true, composed: true, view: view }));
                    }
                }
            } catch (e) {
                // The form is read all the same.
            }
            done();
        }, stayDelay);
    }

    // The page keeps its copy in step a moment after the editor changed
    // (a framework's state, an editor saving at most once a moment).
    const formReadDelays = [30, 200, 600, 1500];

    // Ends a job whose editor shows the text: filled when the form sends it.
    function settle(job, finish) {
        try {
            leave(job, () => readForm(job, finish));
        } catch (e) {
            readForm(job, finish);
        }
    }

    function readForm(job, finish) {
        if (job.saved === undefined || job.formBefore === null) {
            finish('filled');
            return;
        }
        const look = (attempt) => {
            later(() => {
                if (job.cancelled) {
                    finish('cancelled');
                    return;
                }
                let sends = '';
                try {
                    sends = formSends(job);
                } catch (e) {
                    sends = '';
                }
                if (sends === 'yes' || (sends === '' && attempt + 1 >= formReadDelays.length))
                    finish('filled');
                else if (attempt + 1 < formReadDelays.length)
                    look(attempt + 1);
                else
                    finish('failed');
            }, formReadDelays[attempt] - (attempt > 0 ? formReadDelays[attempt - 1] : 0));
        };
        look(0);
    }

    // Some editors insert a pasted text a moment later, or take the focus
    // and scroll to it a moment after they had it, each on a timer of their
    // own (later still on a busy machine); the focus and the page go back
    // once they have, unless the user has clicked or typed since.
    function giveBackLater(job, kept) {
        const handle = job.handle;
        const topView = kept[kept.length - 1];
        let userActed = false;
        const noteUser = (event) => {
            if (event.isTrusted)
                userActed = true;
        };
        const userEvents = ['pointerdown', 'keydown', 'wheel'];
        for (const type of userEvents)
            topView.view.addEventListener(type, noteUser, { capture: true, passive: true });
        const giveBack = () => {
            // Another editor being filled has the focus for now.
            if (userActed || (queue.running && queue.current !== job))
                return;
            let active = null;
            try {
                active = topView.view.document.activeElement;
            } catch (e) {
                return;
            }
            if (active && active !== topView.active && insideEditor(handle, active)) {
                restoreFocusAndScroll(kept);
                return;
            }
            for (const { view, x, y } of kept) {
                if (view.scrollX !== x || view.scrollY !== y)
                    view.scrollTo(x, y);
            }
        };
        for (const delay of editorSettleDelays)
            setTimeout(giveBack, delay);
        setTimeout(() => {
            for (const type of userEvents)
                topView.view.removeEventListener(type, noteUser, true);
        }, editorSettleDelays[editorSettleDelays.length - 1] + 1);
    }

    // Starts replacing what the editor holds with text (html the same as
    // markup, or null for the text alone). Answers the job, whose outcome
    // turns from '' to 'filled' once the editor shows the text, or to
    // 'failed' when no way got it there.
    // saved is what a fill's snapshot holds (a code editor's is read once
    // its lines are drawn); a job that puts back a snapshot has none.
    function startJob(handle, text, html, typed, saved) {
        let previous = '';
        try {
            previous = shownNow(handle);
        } catch (e) {
            previous = '';
        }
        let formBefore = null;
        try {
            formBefore = saved === undefined ? null : formEntries(handle.box);
        } catch (e) {
            formBefore = null;
        }
        let userIn = false;
        try {
            userIn = userIsIn(handle);
        } catch (e) {
            userIn = false;
        }
        const job = { handle: handle, text: text, html: html, previous: previous, ways: waysFor(handle, typed, text),
            outcome: '', saved: saved, formBefore: formBefore, userIn: userIn };
        queue.jobs.push(job);
        runNextJob();
        return job;
    }

    // An editor that asks about any paste that looks like markup takes the
    // text as typing does, in paragraphs, in one editing step (one input
    // event, as editors that save their box at most once a moment follow).
    function fill(handle, text, saved) {
        if (!handle)
            return null;
        const plain = String(text).replace(/\r\n?/g, '\n');
        const typed = handle.input === null && handle.kind.typed;
        const kept = saved === undefined ? null : saved;
        if (handle.input !== null || handle.kind.plainText || handle.kind.textPaste)
            return startJob(handle, plain, null, typed, kept);
        return startJob(handle, plain, textHtml(plain, handle.kind), typed, kept);
    }

    // Undo calls off the fills of the editor still to come or going on: a
    // fill that has put nothing in yet leaves the editor as it was, one that
    // has stops trying other ways. Answers whether the editor is untouched.
    function cancelFills(handle) {
        const same = (job) => job.saved !== undefined && job.handle.box === handle.box;
        for (const job of queue.jobs.filter(same))
            job.outcome = 'cancelled';
        queue.jobs = queue.jobs.filter((job) => !same(job));
        const current = queue.current;
        if (!queue.running || current === null || !same(current))
            return true;
        current.cancelled = true;
        return current.inserted !== true;
    }

    function restore(handle, saved) {
        if (!handle || !saved)
            return null;
        const untouched = cancelFills(handle);
        // A code editor's draft is read only once its lines are drawn: a
        // fill called off before that changed nothing.
        if (saved.unread === true)
            return untouched ? { outcome: 'filled' } : null;
        if (typeof saved.text !== 'string')
            return null;
        if (saved.plain === true)
            return startJob(handle, saved.text, null, handle.input === null && handle.kind.typed);
        if (typeof saved.html !== 'string')
            return null;
        // An empty editor holds an empty paragraph; a paste of nothing at all
        // would be passed over.
        const empty = saved.text.trim() === '' && !/<(img|video|iframe|table|hr)\b/i.test(saved.html);
        if (empty)
            return startJob(handle, '', '<p><br></p>', handle.kind.typed);
        return startJob(handle, saved.text, saved.html, handle.kind.typed);
    }

    function outcome(job) {
        return job ? job.outcome : 'failed';
    }

    function name(handle) {
        return handle ? handle.kind.name : '';
    }

    parts.editors = {
        editorFor: editorFor, fill: fill, snapshot: snapshot, restore: restore, name: name,
        undrivable: undrivable, markupOf: markupOf, outcome: outcome, awaitsEditor: awaitsEditor,
        mayBeSource: (box) => mayBeSourceBox(box) && !box.disabled && isHiddenSourceBox(box),
        showsSource: showsSource, unfilledAreas: unfilledAreas, partsOf: partsOf, placeOf: placeOf, formOf: formOf,
        editorsWithoutBox: editorsWithoutBox, editorOfArea: editorOfArea, isEditorsOwn: isEditorsOwn,
        shadowRootsIn: shadowRootsIn,
    };
    return parts.editors;
})
