// The page's elements as the editor support reads them: through the
// browser's own members, taken while the program's script world is fresh,
// and the frames, shadow roots and forms that hold them.
//
// Evaluated in Scrivolt's own script world: no page script object is called
// or even visible, and the text reaches the page only as the content of the
// paste, or of the editing command, in the editor's own editable area.
(function (parts, world) {
    'use strict';

    // A form lets its controls' names stand for its own members (a box named
    // "contains" or "parentElement" hides the member of that name, and each
    // such look-up searches all the form's controls), so the members of an
    // element that may be a form come from the prototypes.
    const getter = (prototype, key) => {
        const get = Object.getOwnPropertyDescriptor(prototype, key).get;
        return (element) => get.call(element);
    };
    const method = (prototype, key) => {
        const call = prototype[key];
        return (element, ...args) => call.apply(element, args);
    };
    const tagNameOf = getter(Element.prototype, 'tagName');
    const idOf = getter(Element.prototype, 'id');
    const parentOf = getter(Node.prototype, 'parentElement');
    const documentOf = getter(Node.prototype, 'ownerDocument');
    const isEditable = getter(HTMLElement.prototype, 'isContentEditable');
    const attributeOf = method(Element.prototype, 'getAttribute');
    const rectsOf = method(Element.prototype, 'getClientRects');
    const contains = method(Node.prototype, 'contains');
    const closest = method(Element.prototype, 'closest');
    const matchesSelector = method(Element.prototype, 'matches');
    const positionOf = method(Node.prototype, 'compareDocumentPosition');
    const rootOf = method(Node.prototype, 'getRootNode');
    const documentQuery = Document.prototype.querySelectorAll;
    const fragmentQuery = DocumentFragment.prototype.querySelectorAll;
    const shadowRootOf = getter(Element.prototype, 'shadowRoot');
    const localNameOf = getter(Element.prototype, 'localName');

    const elementQuery = Element.prototype.querySelectorAll;

    // The elements of a document, of an open shadow root or of an element
    // that match a selector.
    function findIn(root, selector) {
        if (root.nodeType === Node.DOCUMENT_NODE)
            return documentQuery.call(root, selector);
        if (root.nodeType === Node.DOCUMENT_FRAGMENT_NODE)
            return fragmentQuery.call(root, selector);
        return elementQuery.call(root, selector);
    }
    const findAll = findIn;

    // The fill's own editing raises input events that the browser gives as
    // the user's: while it edits, the window it edits in says so to those
    // who follow the user's typing (typing_watch.js).
    const fillEditsKey = world.marks.fillEditing;

    function asFill(node, work) {
        const view = viewOf(node);
        const before = view[fillEditsKey];
        view[fillEditsKey] = true;
        try {
            return work();
        } finally {
            view[fillEditsKey] = before;
        }
    }

    // The open shadow roots of the web components in a root (a document or
    // a shadow root), those inside them too. A component is a custom
    // element, whose name has a hyphen.
    function shadowRootsIn(root, roots = []) {
        const all = findIn(root, '*');
        for (let k = 0, count = all.length; k < count; ++k) {
            const element = all[k];
            if (localNameOf(element).indexOf('-') < 0)
                continue;
            const shadow = shadowRootOf(element);
            if (shadow !== null) {
                roots.push(shadow);
                shadowRootsIn(shadow, roots);
            }
        }
        return roots;
    }

    // The element of a root (a document or an open shadow root) with an id.
    function byIdIn(root, id) {
        return id ? root.getElementById(id) : null;
    }

    // The elements of a root that bear a name.
    function byNameIn(root, name) {
        if (root.nodeType === Node.DOCUMENT_NODE)
            return Array.from(root.getElementsByName(name));
        return Array.from(findIn(root, '[name]')).filter((element) => attributeOf(element, 'name') === name);
    }

    // The element that has the focus in a node's own root: inside an open
    // shadow root the document's focus is the root's host.
    function activeIn(node) {
        const root = rootOf(node);
        return root.activeElement === undefined ? documentOf(node).activeElement : root.activeElement;
    }

    // The browser's selection as a node's own root has it: the document's
    // stands at the host of a shadow root where the selection is inside it.
    function selectionOf(node) {
        const root = rootOf(node);
        if (root.nodeType === Node.DOCUMENT_FRAGMENT_NODE && typeof root.getSelection === 'function')
            return root.getSelection();
        return viewOf(node).getSelection();
    }

    function tagOf(element) {
        return String(tagNameOf(element)).toUpperCase();
    }

    function viewOf(node) {
        return documentOf(node).defaultView;
    }

    function isRendered(element) {
        const view = viewOf(element);
        if (!view || rectsOf(element).length === 0)
            return false;
        return view.getComputedStyle(element).visibility !== 'hidden';
    }

    // Whether an element is shown, by its style alone: this asks for no
    // layout, which matters as it runs for every TEXTAREA the filler writes.
    // Some editors keep their box in the page, only wholly transparent.
    function isStyledHidden(element) {
        const view = viewOf(element);
        if (!view)
            return true;
        if (view.getComputedStyle(element).visibility === 'hidden')
            return true;
        for (let node = element; node; node = parentOf(node)) {
            const style = view.getComputedStyle(node);
            if (style.display === 'none' || style.opacity === '0')
                return true;
        }
        return false;
    }

    // The editable body of a frame of the page's own origin, as editors that
    // edit inside a frame of their own have it.
    function frameEditable(frame) {
        let inner = null;
        try {
            inner = frame.contentDocument;
        } catch (e) {
            inner = null;
        }
        if (!inner || !inner.body || !inner.defaultView)
            return null;
        if (inner.defaultView.origin !== viewOf(frame).origin)
            return null;
        if (inner.body.isContentEditable || String(inner.designMode).toLowerCase() === 'on')
            return inner.body;
        return null;
    }

    function sameOriginBody(frame) {
        let inner = null;
        try {
            inner = frame.contentDocument;
        } catch (e) {
            inner = null;
        }
        if (!inner || !inner.body || !inner.defaultView || inner.defaultView.origin !== viewOf(frame).origin)
            return null;
        return inner.body;
    }

    function byDocumentOrder(a, b) {
        const position = positionOf(a, b);
        if (position & Node.DOCUMENT_POSITION_FOLLOWING)
            return -1;
        if (position & Node.DOCUMENT_POSITION_PRECEDING)
            return 1;
        return 0;
    }

    function editContextOf(element) {
        return element && element.editContext ? element.editContext : null;
    }

    // Runs fn after ms. A page in the background, or one never shown, runs
    // chained timers at most about once a second; its messages are not held
    // back, so its waits take them instead.
    function later(fn, ms) {
        if (document.visibilityState !== 'hidden') {
            setTimeout(fn, ms);
            return;
        }
        const end = performance.now() + ms;
        const channel = new MessageChannel();
        channel.port1.onmessage = () => {
            if (performance.now() < end) {
                channel.port2.postMessage(0);
                return;
            }
            channel.port1.close();
            fn();
        };
        channel.port2.postMessage(0);
    }

    // What holds a node one level out: the host of its shadow root, or the
    // frame element of its document (none across origins).
    function holderOf(node) {
        const root = node.getRootNode();
        if (root && root.host)
            return root.host;
        try {
            return viewOf(node).frameElement;
        } catch (e) {
            return null;
        }
    }

    function formOf(element) {
        for (let node = element; node; node = holderOf(node)) {
            const form = closest(node, 'form');
            if (form)
                return form;
        }
        return null;
    }

    // The element and those that hold it across shadow roots and frames.
    function holdersOf(element) {
        const holders = [];
        for (let node = element; node; node = holderOf(node))
            holders.push(node);
        return holders;
    }

    Object.assign(parts, { idOf, parentOf, documentOf, isEditable, attributeOf, findAll, contains, closest,
        matchesSelector, rootOf, findIn, asFill, shadowRootsIn, byIdIn, byNameIn, activeIn, selectionOf, tagOf, viewOf,
        isRendered, isStyledHidden, frameEditable, sameOriginBody, byDocumentOrder, editContextOf, later, formOf,
        holderOf, holdersOf });
})
