// What every page script of the program shares in its own script world: the
// keys of the marks they set on what they meet, and the browser's own
// functions, taken while the world is fresh so that every later call reaches
// the browser's code whatever the page does to its copies of them.
//
// A mark is a property of this world's own view of a node, which the page
// never sees. The keys are global symbols: a script that runs from the
// moment a document is created and one evaluated later for a request reach
// the same marks.
(function () {
    'use strict';
    const key = (name) => Symbol.for('scrivolt: ' + name);
    const marks = Object.freeze({
        // Set by the typing watch on a box the user typed into, and the
        // value their own typing or choice gave it.
        typed: key('typed by the user'),
        given: key('what the user gave'),
        // The typing watch's listener, on each window it watches.
        typingWatch: key('typing watch'),
        // Set on a window, and on an editor's view, while the fill itself
        // edits there: the typing watch leaves those edits alone.
        fillEditing: key('the fill is editing'),
        // The queue of the editors' fill jobs, on each window.
        editorJobs: key('editor jobs'),
        // An editing area already named as not filled.
        namedNotFilled: key('editing area named as not filled'),
        // What the fill asked of each box it reported and what it wrote
        // there, and the documents it wrote into.
        fillLeft: key('what the fill left'),
        documentFilled: key('document filled'),
        // What recognition decided of each box read, and why.
        decision: key('what recognition decided'),
        // Kept by the watch on the forms sent, on the top page's window.
        formsSent: key('forms sent'),
        controlsSent: key('controls sent'),
    });

    const getter = (type, name) => Object.getOwnPropertyDescriptor(type.prototype, name).get;
    // The form a box belongs to and its labels, by the box's tag.
    const owners = new Map([
        ['INPUT', HTMLInputElement], ['TEXTAREA', HTMLTextAreaElement], ['SELECT', HTMLSelectElement],
    ].map(([tag, type]) => [tag, Object.freeze({ form: getter(type, 'form'), labels: getter(type, 'labels') })]));

    return Object.freeze({
        marks: marks,
        // Descriptors, with the getter and the setter of each.
        inputValue: Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value'),
        areaValue: Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value'),
        selectedIndex: Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, 'selectedIndex'),
        optionsOf: getter(HTMLSelectElement, 'options'),
        optionText: getter(HTMLOptionElement, 'text'),
        optionValue: getter(HTMLOptionElement, 'value'),
        owners: owners,
        formAction: getter(HTMLFormElement, 'action'),
        formElements: getter(HTMLFormElement, 'elements'),
        // The address a button sends its form to, by the button's tag.
        buttonFormActions: new Map([['BUTTON', getter(HTMLButtonElement, 'formAction')],
            ['INPUT', getter(HTMLInputElement, 'formAction')]]),
        getAttribute: Element.prototype.getAttribute,
        setAttribute: Element.prototype.setAttribute,
        hasAttribute: Element.prototype.hasAttribute,
        getAttributeNames: Element.prototype.getAttributeNames,
        matches: Element.prototype.matches,
        closest: Element.prototype.closest,
        elementQueryAll: Element.prototype.querySelectorAll,
        getClientRects: Element.prototype.getClientRects,
        getBoundingClientRect: Element.prototype.getBoundingClientRect,
        // Missing from older engines, which read the computed style instead.
        checkVisibility: typeof Element.prototype.checkVisibility === 'function'
            ? Element.prototype.checkVisibility : null,
        shadowRootOf: getter(Element, 'shadowRoot'),
        localNameOf: getter(Element, 'localName'),
        tagNameOf: getter(Element, 'tagName'),
        childrenOf: getter(Element, 'children'),
        childElementCountOf: getter(Element, 'childElementCount'),
        parentOf: getter(Node, 'parentElement'),
        previousSiblingOf: getter(Node, 'previousSibling'),
        childNodesOf: getter(Node, 'childNodes'),
        textContentOf: getter(Node, 'textContent'),
        ownerDocumentOf: getter(Node, 'ownerDocument'),
        // A document lets the names of its forms and images stand for its
        // own members, so these come from the prototype too.
        documentQuery: Document.prototype.querySelector,
        documentQueryAll: Document.prototype.querySelectorAll,
        getElementById: Document.prototype.getElementById,
        documentTitle: getter(Document, 'title'),
        viewOf: getter(Document, 'defaultView'),
        documentElementOf: getter(Document, 'documentElement'),
        fragmentQueryAll: DocumentFragment.prototype.querySelectorAll,
        dispatch: EventTarget.prototype.dispatchEvent,
        stringify: JSON.stringify,
    });
})
