// Weighing a form: what it is for, read from all its boxes and the page
// around it. A search, a log-in, a form beside the page's main one (in its
// header, its navigation, its footer), a listing of the author's site, the
// settings of an account or a blog, a panel of a post's editor that is
// about the site: each tells what its boxes may take. The words of the
// headings that say so are in the words files, per language.
(function (world, words, boxText) {
    'use strict';

    const { closest, getClientRects, getBoundingClientRect, ownerDocumentOf, documentElementOf, documentQuery,
        documentQueryAll, documentTitle, parentOf, tagNameOf } = world;
    const querySelectorAll = world.elementQueryAll;
    const formGetters = Object.fromEntries([...world.owners].map(([tag, owner]) => [tag, owner.form]));
    const { attribute, textOf, labelMap } = boxText;
    const meaningOfName = words.meaningOfName;


    // Places of a page that hold forms beside its main one.
    const asidePlaces = 'header, nav, footer, aside, [role="banner"], [role="navigation"], ' +
        '[role="contentinfo"], [role="complementary"]';
    // What the marks of a form or of what holds it (its id, class, name,
    // action) say of it, as words (`asideMarks`, `searchMarks`).
    const marksSay = (purpose, marks) => words.says(purpose, marks);

    // A name in two numbered boxes: its stem and which of the two.
    const namePart = /^(.*?)0?([12])\]?$/;

    // The weighing of the forms of one read of a page. `ownMeaning` tells
    // what a box says of itself, `isDescription` whether it asks for a
    // description rather than the article.
    return function newWeighing(ownMeaning, isDescription) {
        const forms = new Map();
        const documents = new Map();
        const textTypes = new Set(['text', 'search', 'email', 'url', 'tel', 'password', 'number']);
        // How many boxes of a form ask for a field.
        const countIn = (form, key) => form.meanings.get(key) || 0;

        function isTextControl(control) {
            const tag = tagNameOf.call(control);
            if (tag === 'TEXTAREA')
                return true;
            return tag === 'INPUT' && textTypes.has(control.type);
        }

        function controlsOf(container) {
            return querySelectorAll.call(container, 'input,textarea,select');
        }

        function boxesIn(container) {
            let count = 0;
            const controls = controlsOf(container);
            for (let at = 0, all = controls.length; at < all; ++at) {
                const control = controls[at];
                if (isTextControl(control))
                    ++count;
            }
            return count;
        }

        function marksOf(element) {
            return [attribute(element, 'id'), attribute(element, 'class'), attribute(element, 'name'),
                attribute(element, 'action'), attribute(element, 'role'), attribute(element, 'aria-label')]
                .filter((v) => v !== null).join(' ');
        }

        // What the page's headings say it is for, and its labels.
        function pageOf(doc) {
            if (documents.has(doc))
                return documents.get(doc);
            let heading = String(documentTitle.call(doc) || '');
            const first = documentQuery.call(doc, 'h1, h2');
            if (first)
                heading += ' ' + textOf(first, 120);
            // The headings are read in the page's own language and English.
            const root = documentElementOf.call(doc);
            const language = root ? attribute(root, 'lang') : null;
            const info = {
                labels: labelMap(doc),
                heading: heading,
                language: language,
                // A page that lists the author's site.
                linkListing: words.pageSays(language, 'linkListing', heading),
                // A page of a profile, an account's settings or addresses.
                settings: words.pageSays(language, 'settings', heading),
                // The settings of a blog or an account rather than a profile,
                // also where the page says it customizes them.
                ownSettings: words.pageSays(language, 'ownSettings', heading),
                mainForms: null,
            };
            documents.set(doc, info);
            return info;
        }

        function formElementOf(element, tag) {
            try {
                return formGetters[tag] ? formGetters[tag].call(element) : closest.call(element, 'form');
            } catch (e) {
                return null;
            }
        }

        // Whether a form stands aside from the page's main content: a log-in
        // in the header, a newsletter box in the footer.
        function standsAside(form) {
            if (closest.call(form, asidePlaces) !== null || marksSay('asideMarks', marksOf(form)))
                return true;
            for (let current = parentOf.call(form), level = 0; current && level < 3;
                current = parentOf.call(current), ++level) {
                if (marksSay('asideMarks', String(attribute(current, 'id') || '') + ' ' +
                    String(attribute(current, 'class') || '')))
                    return true;
            }
            return false;
        }

        // Whether the page has a form of its own content beside `form`.
        function hasMainFormBesides(form) {
            const doc = ownerDocumentOf.call(form);
            const page = pageOf(doc);
            if (page.mainForms === null) {
                page.mainForms = [];
                for (const other of documentQueryAll.call(doc, 'form')) {
                    if (!standsAside(other) && boxesIn(other) >= 2)
                        page.mainForms.push(other);
                }
            }
            if (page.mainForms.some((other) => other !== form))
                return true;
            // Boxes that a script framework shows without a form element.
            if (page.looseBoxes === undefined) {
                page.looseBoxes = 0;
                for (const control of documentQueryAll.call(doc, 'input,textarea')) {
                    if (isTextControl(control) && formElementOf(control, tagNameOf.call(control)) === null &&
                        closest.call(control, asidePlaces) === null)
                        ++page.looseBoxes;
                }
            }
            return page.looseBoxes >= 2;
        }

        // What the box itself says, before the form around it is weighed;

        // Takes one control of a form into what is known of the form.
        function weighControl(info, tally, form, control) {
            const controlTag = tagNameOf.call(control);
            if (!form && formElementOf(control, controlTag) !== null)
                return;
            const type = controlTag === 'INPUT' ? control.type : '';
            // A later step of a submission carries the link it is about.
            if (type === 'hidden' && meaningOfName(attribute(control, 'name')) === 'websiteUrl')
                info.carriesLink = true;
            if (controlTag !== 'SELECT' && controlTag !== 'TEXTAREA' && !textTypes.has(type))
                return;
            const own = ownMeaning(control, controlTag, type);
            const counted = own.meaning === null ? 'unknown' : own.meaning;
            if (own.prefilled)
                ++info.prefilled;
            const boxName = own.name;
            // Two boxes for one name, numbered: its two parts.
            const part = boxName === null || own.meaning !== 'fullName' ? null : namePart.exec(boxName);
            if (part !== null) {
                const parts = info.nameParts.get(part[1]) || 0;
                info.nameParts.set(part[1], parts | Number(part[2]));
            }
            if (own.stem !== null) {
                const number = Number(/(\d+)\D*$/.exec(boxName)[1]);
                const rows = info.stems.get(own.stem) || { count: 0, least: number, most: number };
                rows.count += 1;
                rows.least = Math.min(rows.least, number);
                rows.most = Math.max(rows.most, number);
                info.stems.set(own.stem, rows);
            }
            const rows = Number(own.rows || 0);
            if (controlTag === 'TEXTAREA' && rows !== 1) {
                const size = rows * 20 + getBoundingClientRect.call(control).height;
                if (size >= 100) {
                    ++info.largeAreas;
                    if (size > info.largestAreaSize) {
                        info.largestAreaSize = size;
                        info.largestArea = control;
                    }
                }
                if (own.meaning === null && size > info.unknownAreaSize) {
                    info.unknownAreaSize = size;
                    info.unknownArea = control;
                    // A composer's title is the one-line box just above
                    // its body, when nothing else names it.
                    info.unknownTitle = tally.lastLine !== null && tally.lastLine.weak ? tally.lastLine.control : null;
                }
            }
            if (controlTag !== 'SELECT')
                tally.lastLine = type === 'text' ||
                    (controlTag === 'TEXTAREA' && rows === 1) ? { control: control, weak: own.weak } : null;
            if (counted === 'article' && !isDescription(control, own))
                ++info.bodies;
            info.meanings.set(counted, (info.meanings.get(counted) || 0) + 1);
            // Past a few boxes shown, a form is no search or log-in, and only
            // its passwords still need a look at what shows.
            if (controlTag === 'SELECT' || ((tally.texts <= 3 || type === 'password') &&
                getClientRects.call(control).length === 0))
                return;
            if (type === 'password') {
                ++tally.passwords;
                const said = String(own.autocomplete || '') + ' ' + String(boxName || '') + ' ' +
                    String(own.id || '') + ' ' + own.labels.join(' ');
                if (words.says('currentPassword', said.replace(/current-password/g, '')))
                    ++tally.currentPasswords;
            } else if (type === 'search') {
                ++tally.searchBoxes;
            } else {
                ++tally.texts;
            }
            const controlName = String(boxName || '') + ' ' + String(own.id || '');
            if (words.says('reciprocalNames', controlName))
                info.linkListing = true;
            if (own.labels.length > 0 &&
                words.says('reciprocal', own.labels.join(' '), false, true))
                info.linkListing = true;
        }

        // What a form is for, from all its boxes: a search, a log-in, a list
        // of one's own site, a page of account settings, or something else.
        function formOf(element, tag) {
            const form = formElementOf(element, tag);
            const key = form || ownerDocumentOf.call(element);
            if (forms.has(key))
                return forms.get(key);
            const page = pageOf(ownerDocumentOf.call(element));
            const info = { search: false, login: false, linkListing: page.linkListing, settings: false,
                aside: false, aboutTheAuthor: false, bodies: 0, carriesLink: false, prefilled: 0,
                unknownArea: null, unknownAreaSize: 0, unknownTitle: null, largestArea: null, largestAreaSize: 0,
                largeAreas: 0, stems: new Map(), nameParts: new Map(),
                meanings: new Map() };
            forms.set(key, info);
            const doc = ownerDocumentOf.call(element);
            const marks = form ? marksOf(form) : '';
            const searchMark = marksSay('searchMarks', marks);
            const tally = { texts: 0, passwords: 0, searchBoxes: 0, currentPasswords: 0, lastLine: null };
            const controls = controlsOf(form || documentElementOf.call(doc));
            for (let at = 0, count = controls.length; at < count; ++at)
                weighControl(info, tally, form, controls[at]);
            const { texts, passwords, searchBoxes, currentPasswords } = tally;
            info.search = (form !== null && closest.call(form, '[role="search"]') !== null) ||
                (searchMark && passwords === 0 && texts + searchBoxes <= 3) ||
                (searchBoxes > 0 && texts === 0 && passwords === 0);
            info.login = passwords === 1 && texts === 1;
            info.aboutTheAuthor = ['firstName', 'lastName', 'fullName', 'bio', 'password'].some(
                (key) => countIn(info, key) > 0);
            info.settings = (currentPasswords > 0 && passwords >= 2) ||
                (page.settings && !info.login && info.prefilled > 0);
            // A log-in in the header shows to guests, and an author logs in.
            info.aside = form !== null && !info.login && standsAside(form) && hasMainFormBesides(form);
            return info;
        }

        // Whether the box stands in a panel of a post's editor that is about
        // the site rather than the article: its menu entry, its author, its
        // revisions, its custom fields.
        const panels = new Map();
        function inSitePanel(element) {
            const panel = closest.call(element, 'details, fieldset, .postbox');
            if (panel === null)
                return false;
            if (panels.has(panel))
                return panels.get(panel);
            const heads = querySelectorAll.call(panel, 'summary, legend, h2, h3');
            const said = heads.length > 0 && words.says('sitePanels', textOf(heads[0], 80), false, true);
            panels.set(panel, said);
            return said;
        }

        // Reads what is said of the element in its page's language.
        // Boxes share the element that names their language: its reading
        return Object.freeze({
            formOf: formOf,
            pageOf: pageOf,
            countIn: countIn,
            boxesIn: boxesIn,
            inSitePanel: inSitePanel,
            namePart: namePart,
        });
    };
})
