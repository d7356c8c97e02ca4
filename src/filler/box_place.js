// Where a box stands and whether a person sees it: a box hidden from people
// while the rest of its form shows is a trap that a site sets for robots,
// and never gets a value; a box in a collapsed panel, a closed section or a
// step not yet shown is one a person opens and fills. Only the box's
// geometry, its computed style and the containers around it decide, never
// its words, so the verdict is the same in every language.
(function (world) {
    'use strict';

    const { closest, getClientRects, getBoundingClientRect, checkVisibility, ownerDocumentOf, viewOf,
        documentElementOf, documentQueryAll, parentOf, tagNameOf } = world;
    const querySelectorAll = world.elementQueryAll;
    const attribute = (element, name) => world.getAttribute.call(element, name);
    const computedStyle = (element) => viewOf.call(ownerDocumentOf.call(element)).getComputedStyle(element);
    // Both spellings of the options, as engines have named them.
    const fadedOrInvisible = { opacityProperty: true, visibilityProperty: true, checkOpacity: true,
        checkVisibilityCSS: true };

    // A box hidden from people while the rest of its form shows: a trap that
    // a site sets for robots. A box in a collapsed panel, a closed section or
    // a step not yet shown is one a person opens and fills.
    // Whether what hides a box is a part of the page that a person opens: a
    // closed panel, another tab or step, a section toggled by a button,
    // rather than a trap for robots. A block that nothing on the page opens
    // hides its boxes from people, however many it holds and whatever its
    // labels say in whichever language.
    function panelHides(hider, element, boxesIn) {
        if (tagNameOf.call(hider) === 'DETAILS' || tagNameOf.call(hider) === 'FORM')
            return true;
        // Boxes that the keyboard never reaches, hidden together, are traps.
        const boxes = querySelectorAll.call(hider, 'input:not([type="hidden"]),textarea');
        let reachable = false;
        for (const box of boxes)
            reachable = reachable || attribute(box, 'tabindex') !== '-1';
        if (!reachable)
            return false;
        if (closest.call(element, 'details:not([open])') !== null)
            return true;
        const role = attribute(hider, 'role');
        if (role === 'tabpanel' || role === 'region' || role === 'dialog')
            return true;
        const id = attribute(hider, 'id');
        if (id && documentQueryAll.call(ownerDocumentOf.call(element),
            '[aria-controls~="' + CSS.escape(id) + '"],[href="#' + CSS.escape(id) + '"],[data-target="#' +
            CSS.escape(id) + '"],[data-bs-target="#' + CSS.escape(id) + '"]').length > 0)
            return true;
        if (/collaps|closed|accordion|tab|panel|toggle|inside|more|advanced|step|section|modal|dropdown|popup/i
            .test(String(attribute(hider, 'class') || '')))
            return true;
        const parent = parentOf.call(hider);
        if (parent && /collaps|accordion|tab-?pane|panel/i.test(String(attribute(parent, 'class') || '')))
            return true;
        return false;
    }

    // `hiding` keeps, for one read, whether a container fades or clips
    // away what it holds (boxes share their containers), and how each
    // document is scrolled.
    function isHiddenTrap(element, boxesIn, waitsForEditor, hiding) {
        const unheard = closest.call(element, '[aria-hidden="true"]');
        if (unheard !== null && boxesIn(unheard) <= 1)
            return true;
        let rect = getBoundingClientRect.call(element);
        // The content of a closed details panel is laid out only when its
        // geometry is first asked for, and that first answer may give a box
        // no size: the next one gives the box's own.
        if (rect.width <= 1 || rect.height <= 1)
            rect = getBoundingClientRect.call(element);
        if (rect.width === 0 && rect.height === 0 && getClientRects.call(element).length === 0) {
            // Not rendered: find what hides it.
            let hider = null;
            for (let current = element; current; current = parentOf.call(current)) {
                if (computedStyle(current).display === 'none') {
                    hider = current;
                    break;
                }
            }
            if (hider === null)
                return false;
            if (waitsForEditor)
                return false;
            if (hider === element)
                return true;
            return !panelHides(hider, element, boxesIn);
        }
        // Where the browser finds neither the box nor anything around it
        // faded out or invisible, whatever style sheet, style attribute,
        // animation or shadow tree may say so, the box's computed style
        // has nothing more to tell: only its size, its place and the
        // containers that may clip it away are looked at.
        const page = pageSightOf(element, hiding);
        if (checkVisibility !== null && checkVisibility.call(element, fadedOrInvisible) === true)
            return isOutOfSight(element, rect, page, hiding, false, false);
        const style = page.view.getComputedStyle(element);
        if (style.visibility === 'hidden' || style.visibility === 'collapse') {
            let hider = element;
            for (let parent = parentOf.call(hider); parent &&
                computedStyle(parent).visibility === style.visibility; parent = parentOf.call(parent))
                hider = parent;
            return hider === element || !panelHides(hider, element, boxesIn);
        }
        return isOutOfSight(element, rect, page, hiding, style.opacity === '0');
    }

    // Whether a rendered box is too small to see, off the page, faded out
    // or clipped away by a container of no size. With `mayFade` false, no
    // container of the box is faded out.
    function isOutOfSight(element, rect, page, hiding, faded, mayFade = true) {
        if (rect.width <= 1 || rect.height <= 1)
            return true;
        // Placed off the page, by itself or with what holds it.
        if (rect.right + page.scrollX <= 0 || rect.bottom + page.scrollY <= 0 || rect.left >= page.width)
            return true;
        if (faded)
            return true;
        for (let current = parentOf.call(element), level = 1; current && level < 4;
            current = parentOf.call(current), ++level) {
            // What a container hides is the same whichever box asks: one
            // that is faded out fades every box in it, so none of them asks
            // without `mayFade`.
            let hides = hiding.containers.get(current);
            if (hides === undefined) {
                const style = page.view.getComputedStyle(current);
                hides = (mayFade && style.opacity === '0') || clipsAway(current, style);
                hiding.containers.set(current, hides);
            }
            if (hides)
                return true;
        }
        return false;
    }

    // A container of no size that shows nothing of what overflows it: its
    // size is read only where its style lets it clip.
    function clipsAway(current, style) {
        if (style.overflow !== 'hidden')
            return false;
        const box = getBoundingClientRect.call(current);
        return box.width <= 1 || box.height <= 1;
    }

    // A document's window, how far it is scrolled and how wide it is, read
    // once per read: nothing the read does moves them.
    function pageSightOf(element, hiding) {
        const doc = ownerDocumentOf.call(element);
        let page = hiding.pages.get(doc);
        if (page === undefined) {
            const view = viewOf.call(doc);
            page = { view: view, scrollX: view.scrollX, scrollY: view.scrollY,
                width: Math.max(view.innerWidth, documentElementOf.call(doc).scrollWidth) };
            hiding.pages.set(doc, page);
        }
        return page;
    }
    // What is kept for one read of a page: whether a container fades or
    // clips away what it holds (boxes share their containers), and how
    // each document is scrolled.
    const newHiding = () => ({ containers: new Map(), pages: new Map() });

    return Object.freeze({
        newHiding: newHiding,
        isHiddenTrap: isHiddenTrap,
    });
})
