// What the page says of a box, as text: its attributes, the labels that
// name it (for it or around it, aria-labelledby, aria-label), and the text
// that stands before it where no label does, in a table layout or in its
// own group. Toolbars, menus, buttons and links hold commands, never words
// about a box, and are no part of that text.
(function (world) {
    'use strict';

    const getAttribute = world.getAttribute;
    const querySelectorAll = world.elementQueryAll;
    const { documentQueryAll, getElementById, ownerDocumentOf, parentOf, previousSiblingOf, childNodesOf,
        childrenOf, tagNameOf, textContentOf, childElementCountOf } = world;
    const attributeNamesOf = world.getAttributeNames;
    const attribute = (element, name) => getAttribute.call(element, name);

    // A box's attributes, read once: the box is asked about many that it
    // does not have.
    function attributesOf(element) {
        const all = new Map();
        for (const name of attributeNamesOf.call(element))
            all.set(name, getAttribute.call(element, name));
        return all;
    }
    const attributeIn = (attributes, name) => {
        const value = attributes.get(name);
        return value === undefined ? null : value;
    };

    // Elements whose text is no label.
    const textless = new Set(['SCRIPT', 'STYLE', 'BUTTON', 'OPTION', 'SELECT', 'TEXTAREA']);
    // Parts of a page that hold commands rather than words about a box: a
    // toolbar, a menu, a button, a link, a row of tabs. Their text ("Link",
    // "Heading", "Bold") names what they do, never the box beside them.
    const commandRoles = new Set(['toolbar', 'menu', 'menubar', 'menuitem', 'button', 'link', 'tablist', 'tab',
        'navigation']);
    const commandTags = new Set(['A', 'BUTTON', 'NAV', 'MENU']);
    const commandClasses = /(^|[\s_-])(toolbar|tool-?bar|button-?bar|btn-toolbar|menu|menubar|tabs)([\s_-]|$)/i;
    function isCommand(element, tag) {
        if (commandTags.has(tag))
            return true;
        const role = attribute(element, 'role');
        if (role !== null && commandRoles.has(role))
            return true;
        const classes = attribute(element, 'class');
        return classes !== null && commandClasses.test(classes);
    }

    // The text a label shows, without that of the controls inside it; with
    // `withoutCommands`, without that of toolbars, menus, buttons and links.
    function textOf(node, budget, toBreak, withoutCommands) {
        let text = '';
        let ended = false;
        const walk = (current) => {
            for (const child of childNodesOf.call(current)) {
                if (text.length > budget || ended)
                    return;
                if (child.nodeType === Node.TEXT_NODE) {
                    text += child.data;
                } else if (child.nodeType === Node.ELEMENT_NODE) {
                    const tag = tagNameOf.call(child);
                    if (tag === 'SELECT' || tag === 'TEXTAREA' || tag === 'OPTION' || tag === 'SCRIPT' ||
                        tag === 'STYLE' || tag === 'BUTTON' || tag === 'INPUT')
                        continue;
                    if (withoutCommands && isCommand(child, tag))
                        continue;
                    // A hint under a label, in a table layout, is no part of it.
                    if (toBreak && (tag === 'BR' || tag === 'SMALL') && text.trim() !== '') {
                        ended = true;
                        return;
                    }
                    walk(child);
                }
            }
        };
        walk(node);
        return text.replace(/\s+/g, ' ').trim();
    }

    // The labels of a document, read once per read of the page: asking a
    // box for its labels walks the whole document each time.
    function labelMap(doc) {
        const byId = new Map();
        const byControl = new Map();
        const all = documentQueryAll.call(doc, 'label');
        for (let at = 0, count = all.length; at < count; ++at) {
            const label = all[at];
            const target = attribute(label, 'for');
            const plain = childElementCountOf.call(label) === 0;
            // A label that names no box and holds none names nothing.
            if (target === null && plain)
                continue;
            const text = plain ? textContentOf.call(label).replace(/\s+/g, ' ').trim() : textOf(label, 200);
            if (text === '')
                continue;
            if (target !== null) {
                if (!byId.has(target))
                    byId.set(target, []);
                byId.get(target).push(text);
                continue;
            }
            const inner = querySelectorAll.call(label, 'input,textarea,select');
            if (inner.length > 0)
                byControl.set(inner[0], [text]);
        }
        return { byId, byControl };
    }

    function labelTexts(element, labels, attributes) {
        const texts = [];
        const id = attributeIn(attributes, 'id');
        if (id !== null && labels.byId.has(id))
            texts.push(...labels.byId.get(id));
        if (labels.byControl.has(element))
            texts.push(...labels.byControl.get(element));
        const labelledBy = attributeIn(attributes, 'aria-labelledby');
        if (labelledBy) {
            for (const part of labelledBy.split(/\s+/)) {
                const target = part === '' ? null : getElementById.call(ownerDocumentOf.call(element), part);
                if (target)
                    texts.push(textOf(target, 200));
            }
        }
        const ariaLabel = attributeIn(attributes, 'aria-label');
        if (ariaLabel)
            texts.push(ariaLabel);
        if (texts.length === 0) {
            const loose = looseLabelBefore(element, attributeIn(attributes, 'name'));
            if (loose !== '')
                texts.push(loose);
        }
        return texts;
    }

    // A label element just before a box that names no other box and holds
    // none: the box's own label, where the page left out its `for` or
    // wrote the box's name there instead of its id.
    function looseLabelBefore(element, name) {
        let before = previousSiblingOf.call(element);
        while (before && before.nodeType === Node.TEXT_NODE && before.data.trim() === '')
            before = previousSiblingOf.call(before);
        if (!before || before.nodeType !== Node.ELEMENT_NODE || tagNameOf.call(before) !== 'LABEL')
            return '';
        const target = attribute(before, 'for');
        if ((target !== null && target !== name) || querySelectorAll.call(before, 'input,textarea,select').length > 0)
            return '';
        return textOf(before, 200);
    }

    const rowTags = new Set(['TD', 'TH']);
    const blockTags = new Set(['DIV', 'P', 'LI', 'DD', 'FIELDSET', 'FORM', 'SECTION', 'TR', 'TD', 'TH', 'BODY']);

    // Text that stands before a box without a label element: the cell to
    // its left in a table layout, or the words just before it.
    // The text of the row above a cell, where that row holds one cell of
    // text and no control.
    function labelRowAbove(cell) {
        const row = parentOf.call(cell);
        if (!row || tagNameOf.call(row) !== 'TR')
            return null;
        let above = previousSiblingOf.call(row);
        while (above && above.nodeType !== Node.ELEMENT_NODE)
            above = previousSiblingOf.call(above);
        if (!above || tagNameOf.call(above) !== 'TR' || childrenOf.call(above).length !== 1 ||
            querySelectorAll.call(above, 'input,textarea,select,button').length > 0)
            return null;
        const text = textOf(above, 80, true);
        return text !== '' ? text : null;
    }

    // With `nearest`, only the nearest piece of text: enough for a warning.
    function textBefore(element, nearest) {
        let current = element;
        for (let level = 0; level < 3 && current; ++level) {
            let text = '';
            for (let sibling = previousSiblingOf.call(current); sibling && text.length < 80;
                 sibling = previousSiblingOf.call(sibling)) {
                if (sibling.nodeType === Node.TEXT_NODE) {
                    text = sibling.data + ' ' + text;
                    if (nearest && text.trim() !== '')
                        break;
                } else if (sibling.nodeType === Node.ELEMENT_NODE) {
                    const siblingTag = tagNameOf.call(sibling);
                    if (siblingTag === 'INPUT' || siblingTag === 'TEXTAREA' || siblingTag === 'SELECT')
                        break;
                    if (isCommand(sibling, siblingTag))
                        continue;
                    // Text alone needs no walk of its own.
                    const plain = childElementCountOf.call(sibling) === 0;
                    if (!plain && querySelectorAll.call(sibling, 'input,textarea,select').length > 0)
                        break;
                    text = (plain ? (textless.has(siblingTag) ? '' : textContentOf.call(sibling))
                        : textOf(sibling, 80, false, true)) + ' ' + text;
                    if (siblingTag === 'BR' || blockTags.has(siblingTag) || nearest) {
                        if (text.trim() !== '')
                            break;
                    }
                }
            }
            if (text.trim() !== '')
                return text.replace(/\s+/g, ' ').trim();
            const parent = parentOf.call(current);
            if (!parent)
                break;
            if (rowTags.has(tagNameOf.call(parent))) {
                // The cell to the left holds the label.
                let cell = previousSiblingOf.call(parent);
                while (cell && cell.nodeType !== Node.ELEMENT_NODE)
                    cell = previousSiblingOf.call(cell);
                if (cell) {
                    const cellText = textOf(cell, 80, true);
                    return cellText !== '' ? cellText : null;
                }
                // A cell alone in its row: the row above may hold the label
                // alone, as tall forms have it.
                return tagNameOf.call(parent) === 'TD' ? labelRowAbove(parent) : null;
            }
            if (tagNameOf.call(parent) === 'FORM')
                break;
            current = parent;
        }
        return null;
    }
    return Object.freeze({
        attribute: attribute,
        attributesOf: attributesOf,
        attributeIn: attributeIn,
        isCommand: isCommand,
        textOf: textOf,
        labelMap: labelMap,
        labelTexts: labelTexts,
        textBefore: textBefore,
    });
})
