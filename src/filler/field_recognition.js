// Which profile field a box asks for, read from everything the page says
// about it: the autocomplete tokens of the HTML standard, the box's type, its
// labels, aria-label and placeholder, its name and id read as words, the text
// beside it in a table layout, and the form around it. A box a person would
// leave alone (a search box, a CAPTCHA answer, a trap for robots hidden from
// people, a post's own password) asks for nothing.
//
// Evaluated in Scrivolt's own script world, like the rest of the filler,
// from its parts: the words (recognition_words.js), a box's text
// (box_text.js), a box's place and visibility (box_place.js) and the
// weighing of a form (form_weighing.js). The factory returns a recognizer
// for one read of a page: it keeps what it learns of each form and document
// for that read only.
(function (world, words, boxText, boxPlace, formWeighing) {
    'use strict';

    const F = words.fields;
    const { closest, ownerDocumentOf, childrenOf, tagNameOf } = world;
    const querySelectorAll = world.elementQueryAll;
    const { meaningOfName, meaningOfText, meaningOfPlaceholder, meaningOfAutocomplete } = words;
    const { attribute, attributesOf, attributeIn, textOf, labelTexts, textBefore } = boxText;
    const isHiddenTrap = boxPlace.isHiddenTrap;

    // Fields of the author's own account that a page may already hold.
    const accountFields = new Set(['firstName', 'lastName', 'fullName', 'email', 'username', 'company',
        'address1', 'address2', 'city', 'state', 'zip', 'country', 'websiteUrl']);

    // Whether the text a page put into a box is the account's own data, which
    // a person keeps, rather than a hint to type over ("User Name",
    // "http://", "Enter your e-mail").
    function isAccountData(given, meaning, labels, placeholder) {
        const text = given.trim();
        if (text === '' || !accountFields.has(meaning))
            return false;
        if (/^(https?:\/\/|www\.?)$/i.test(text))
            return false;
        if (/@|\d/.test(text) && !/\s/.test(text))
            return true;
        if (words.says('hint', text))
            return false;
        const same = (other) => other !== null && other.trim().toLowerCase() === text.toLowerCase();
        if (labels.some(same) || same(placeholder))
            return false;
        // A few words that name the field are a hint; an address, a number
        // or a name of the person's own are not.
        return text.split(/\s+/).length > 3 || meaningOfText(text) !== meaning;
    }


    // `coveredByEditor` tells whether an editor the page shows stands in a
    // box's place, so that the box is hidden from people by design.
    // `leftHidden` hears of each box that asks for a field but is left
    // because it is hidden from people: the page may show it later.
    return function newRecognizer(coveredByEditor, leftHidden = () => {}) {
        const owns = new Map();
        // Whether each document shows data of the author's account.
        const accountPages = new Map();
        const hiding = boxPlace.newHiding();
        const { formOf, pageOf, countIn, boxesIn, inSitePanel, namePart } =
            formWeighing(ownMeaning, isDescription);

        // What the box itself says, before the form around it is weighed;
        // `type` is the box's type where the caller has read it.
        function ownMeaning(element, tag, type = tag === 'INPUT' ? element.type : '') {
            const known = owns.get(element);
            if (known !== undefined)
                return known;
            const boxReading = readIn(element);
            const attributes = attributesOf(element);
            const markup = (name) => attributeIn(attributes, name);
            const labels = labelTexts(element, pageOf(ownerDocumentOf.call(element)).labels, attributes);
            // The legend of a group that holds this box alone names it.
            if (labels.length === 0) {
                const legend = loneLegend(element);
                if (legend !== '')
                    labels.push(legend);
            }
            let fromLabels = null;
            for (const text of labels) {
                // A quiz that keeps robots out: "What is the name of this forum?"
                const found = words.isQuiz(text) ? 'veto' : meaningOfText(text);
                if (found !== null && fromLabels !== 'veto')
                    fromLabels = found;
            }
            const fromAutocomplete = meaningOfAutocomplete(markup('autocomplete')) ||
                meaningOfAutocomplete(markup('x-autocompletetype'));
            const name = markup('name');
            const id = markup('id');
            const fromName = meaningOfName(name);
            const fromId = id === name ? null : meaningOfName(id);
            // Names that script frameworks leave on the boxes they render.
            const bound = markup('formcontrolname') || markup('ng-model') ||
                markup('data-name') || markup('data-field');
            const fromBinding = meaningOfName(bound);
            const placeholder = markup('placeholder');
            const fromPlaceholder = meaningOfPlaceholder(placeholder);
            const fromTitle = meaningOfText(markup('title'));
            let fromClass = null;
            const quiet = fromLabels === null && fromName === null && fromId === null &&
                fromBinding === null && fromPlaceholder === null && fromAutocomplete === null;
            if (quiet)
                fromClass = meaningOfName(markup('class'), true);
            // Text near a box whose name already tells its field is read
            // only for a warning to leave it alone.
            const named = fromName !== null || fromId !== null || fromBinding !== null;
            const nearby = fromLabels === null && fromPlaceholder === null && fromAutocomplete === null
                ? meaningOfText(textBefore(element, named)) : null;
            const fromNearby = named && nearby !== 'veto' ? null : nearby;

            const meanings = [fromAutocomplete, fromLabels, fromName, fromId, fromBinding, fromPlaceholder,
                fromTitle, fromClass, fromNearby];
            let meaning = null;
            let reason = 'nothing said';
            if (meanings.includes('veto')) {
                meaning = 'veto';
                reason = sourceNames[meanings.indexOf('veto')];
            } else {
                meaning = fromAutocomplete;
                reason = 'autocomplete';
                if (meaning === null) {
                    const said = [fromLabels, fromName, fromId, fromBinding, fromPlaceholder, fromTitle, fromClass,
                        fromNearby];
                    meaning = firstMeaning(said);
                    reason = meaning === null ? 'nothing said' : sourceNames[said.indexOf(meaning) + 1];
                    // A placeholder tells which part of a name or an address.
                    const finer = meaning === null ? undefined : refinements[meaning];
                    if (finer !== undefined) {
                        const exacts = [[name, fromName], [id, fromId], [bound, fromBinding],
                            [meaning === 'fullName' || meaning === 'address1' ? placeholder : null, fromPlaceholder]];
                        for (const [text, exact] of exacts) {
                            if (finer.includes(exact)) {
                                meaning = exact;
                                reason = text === placeholder ? 'placeholder' : 'name';
                                break;
                            }
                        }
                    }
                }
                // What the box is says more than any word near it.
                const told = meaning;
                if (type === 'password' || tag === 'PASSWORD')
                    meaning = meaning === 'none' ? 'none' : 'password';
                else if (type === 'email')
                    meaning = meaning === 'none' ? 'none' : 'email';
                else if (type === 'url')
                    meaning = meaning === 'none' ? 'none' : 'websiteUrl';
                else if (type === 'search' || type === 'tel' || type === 'number')
                    meaning = 'none';
                if (meaning !== told)
                    reason = 'type';
            }
            if (meaning !== 'veto') {
                const fieldset = closest.call(element, 'fieldset');
                const legend = fieldset ? querySelectorAll.call(fieldset, 'legend') : [];
                // A section that guards the form against robots.
                if (legend.length > 0 && words.says('guarded', textOf(legend[0], 80), false, true)) {
                    meaning = 'veto';
                    reason = 'label';
                }
            }
            const given = tag === 'TEXTAREA' ? String(element.defaultValue) :
                String(markup('value') || '');
            // Said only by a class or by text near the box, which may be a
            // neighbour's.
            const weak = fromAutocomplete === null && fromLabels === null && !named && fromPlaceholder === null &&
                fromTitle === null;
            const own = { meaning: meaning, reason: reason, weak: weak, prefilled: type !== 'password' && tag !== 'SELECT' &&
                isAccountData(given, meaning, labels, placeholder),
                mailbox: meaning === 'email' && /^[^\s@]+@[^\s@]+\.[^\s@]+$/.test(given.trim()),
                // Written as a person's data is: a name, an institution.
                written: /[\p{Lu}\d@]/u.test(given),
                reading: boxReading, name: name, id: id, named: named, autocomplete: markup('autocomplete'),
                rows: markup('rows'), labels: labels, placeholder: placeholder, description: undefined,
                // Boxes numbered down a form under one name: the name
                // without its numbers, with what it asks for.
                stem: name !== null && /\d/.test(name) && meaning !== null
                    ? name.replace(/\d+/g, '') + '\n' + meaning : null };
            owns.set(element, own);
            return own;
        }

        function loneLegend(element) {
            const group = closest.call(element, 'fieldset');
            if (group === null || boxesIn(group) !== 1)
                return '';
            for (const child of childrenOf.call(group)) {
                if (tagNameOf.call(child) === 'LEGEND')
                    return textOf(child, 120);
            }
            return '';
        }

        // Where each thing said of a box comes from, in the order of
        // `meanings` in ownMeaning: the words of its name, id, binding and
        // class count as its name, its title and the text before it as
        // labels.
        const sourceNames = ['autocomplete', 'label', 'name', 'name', 'name', 'placeholder', 'label', 'name',
            'label'];
        // The first thing said with a meaning, in order of how clearly it is said.
        function firstMeaning(candidates) {
            for (const candidate of candidates) {
                if (candidate !== null && candidate !== undefined)
                    return candidate;
            }
            return null;
        }

        // A more exact word for the same box: "Name" on a box whose name
        // says first_name.
        const refinements = {
            fullName: ['firstName', 'lastName', 'username', 'company', 'websiteTitle'],
            address1: ['address2', 'city', 'none'],
            websiteUrl: ['username'],
            title: ['websiteTitle'],
            article: ['summary', 'bio'],
        };

        const postal = ['address2', 'city', 'state', 'zip', 'country'];
        // What a blog's or an account's settings ask of their owner, what
        // only an article has, and what an editor over a text area may hold.
        const ownersFields = new Set(['password', 'username', 'title', 'article', 'summary', 'fullName',
            'websiteTitle']);
        const articleFields = new Set(['title', 'summary', 'keywords']);
        const editorFields = new Set([null, 'article', 'summary', 'bio']);
        const multiLineFields = new Set(['article', 'bio']);
        const lineFields = new Set(['title', 'keywords', 'websiteTitle', 'fullName', 'websiteUrl', 'city', 'country']);
        const postalFields = new Set(['address1', 'address2', 'city', 'state', 'zip', 'country', 'password',
            'email']);

        // Reads what is said of the element in its page's language.
        // Boxes share the element that names their language: its reading
        // is looked up once.
        const readingsByMark = new Map();
        function readIn(element) {
            const marked = closest.call(element, '[lang]');
            let reading = readingsByMark.get(marked);
            if (reading === undefined) {
                reading = words.readingFor(marked === null ? '' : attribute(marked, 'lang'));
                readingsByMark.set(marked, reading);
            }
            words.use(reading);
            return reading;
        }

        function decide(element, tag) {
            decided = 'nothing said';
            const form = formOf(element, tag);
            if (form.search || form.aside) {
                decided = form.search ? 'form: a search' : 'form: beside the main one';
                return F.none;
            }
            const own = ownMeaning(element, tag);
            words.use(own.reading);
            let meaning = own.meaning;
            decided = own.reason;
            if (meaning === 'veto' || meaning === 'none')
                return F.none;
            // The one large text area of a form that asks for no article by
            // name is where the article goes.
            if (meaning === null && element === form.unknownArea && !form.search &&
                countIn(form, 'article') === 0 && form.unknownAreaSize >= 100) {
                meaning = 'article';
                decided = 'place';
            }
            // So is the one large text area of a posting form whose own
            // words ask for a field of one line that another box of the
            // form answers ("Topic", "Headline"), or that only its
            // placeholder asks for ("Write about your topic...").
            if (meaning !== null && lineFields.has(meaning) && element === form.largestArea &&
                form.largeAreas === 1 && countIn(form, 'article') === 0 &&
                countIn(form, 'title') - (meaning === 'title' ? 1 : 0) > 0 &&
                (countIn(form, meaning) > 1 || (!own.named && own.labels.length === 0))) {
                meaning = 'article';
                decided = 'place';
            }
            if (own.weak && element === form.unknownTitle && countIn(form, 'title') === 0 &&
                countIn(form, 'article') === 0 && form.unknownAreaSize >= 100) {
                meaning = 'title';
                decided = 'place';
            }
            const page = pageOf(ownerDocumentOf.call(element));
            // The settings of a blog or an account: its own passwords, names,
            // description and messages are the owner's to change.
            if (page.ownSettings && ownersFields.has(meaning)) {
                decided = 'form: settings';
                return F.none;
            }
            // A profile has no article: its title is a job's or a rank's.
            if (page.settings && articleFields.has(meaning)) {
                decided = 'form: a profile';
                return F.none;
            }
            // Optional rows repeated down a form, numbered from the first (deep
            // links 1 to 5, the free label and content rows of a profile), are
            // left empty.
            const boxName = own.name;
            // A name in two numbered boxes: given name first, or family
            // name first where the language writes it so (姓 名).
            const part = meaning === 'fullName' && boxName !== null ? namePart.exec(boxName) : null;
            if (part !== null && form.nameParts.get(part[1]) === 3)
                meaning = (part[2] === '1') === own.reading.familyNameFirst ? 'lastName' : 'firstName';
            const rows = own.stem !== null && !postalFields.has(meaning) ? form.stems.get(own.stem) : undefined;
            if (rows !== undefined && rows.count >= 3 && rows.least <= 1 && rows.most - rows.least + 1 === rows.count) {
                decided = 'form: repeated rows';
                return F.none;
            }
            if (inSitePanel(element)) {
                decided = 'form: a panel about the site';
                return F.none;
            }

            // A text area that hides itself is often the source of an
            // editor that has yet to start.
            if (tag !== 'PASSWORD' && isHiddenTrap(element, boxesIn, tag === 'TEXTAREA' &&
                editorFields.has(meaning), hiding) &&
                !coveredByEditor(element)) {
                if (meaning !== null)
                    leftHidden(element);
                decided = 'hidden';
                return F.none;
            }

            // The one box beside the password of a log-in form takes the
            // log-in name, whatever the form calls it.
            if (form.login && (meaning === 'fullName' || meaning === null ||
                words.says('loginNames', own.name))) {
                meaning = 'username';
                decided = 'form: a log-in';
            }
            // "Name" beside "Family name" asks for the given name.
            if (meaning === 'fullName' && countIn(form, 'lastName') > 0 &&
                countIn(form, 'firstName') === 0 && countIn(form, 'fullName') === 1)
                meaning = 'firstName';
            // What the page already holds of the author's account stays
            // where it is the account's e-mail address or stands on a page
            // of settings or an address book, and on a form that asks for
            // an article's title where the site filled in the author's
            // details from the account. So does the password of the
            // settings, and the new password or e-mail address that a
            // profile page would change the account's to.
            const filledFromAccount = own.written && form.prefilled >= 2 && countIn(form, 'title') > 0;
            if ((form.settings && meaning === 'password') ||
                (own.prefilled && (own.mailbox || form.settings || page.settings || filledFromAccount)) ||
                ((meaning === 'password' || meaning === 'email') && page.settings &&
                    replacesAccountData(element, own) && holdsAccountData(ownerDocumentOf.call(element), own))) {
                decided = 'form: the account\'s own data';
                return F.none;
            }
            // A description in a form about the author, with no article in
            // it, describes the author. A description beside the article's
            // own box is its summary, and so is that of a link to the article
            // (a form that asks nothing of its author).
            if ((meaning === 'summary' || meaning === 'article') && countIn(form, 'password') > 0 &&
                countIn(form, 'title') === 0 && countIn(form, 'bio') === 0 && !form.linkListing &&
                isDescription(element, own)) {
                meaning = 'bio';
                decided = 'form: about the author';
            }
            if (meaning === 'article' && tag !== 'SELECT' && countIn(form, 'summary') === 0 &&
                isDescription(element, own) && (form.bodies > 0 || (!form.linkListing && !form.aboutTheAuthor &&
                    (countIn(form, 'websiteUrl') > 0 || form.carriesLink ||
                        (countIn(form, 'address1') === 1 && postal.every((key) => countIn(form, key) === 0)))))) {
                meaning = 'summary';
                decided = 'form: a description beside the article';
            }
            // The address of a bookmark, where nothing else asks for a postal one.
            if (meaning === 'address1' && countIn(form, 'title') > 0 &&
                postal.every((key) => countIn(form, key) === 0))
                meaning = 'websiteUrl';
            if (form.linkListing && (meaning === 'title' || meaning === 'article' || meaning === 'summary' ||
                meaning === 'keywords'))
                decided = 'form: a site listing';
            if (form.linkListing) {
                if (meaning === 'title')
                    meaning = 'websiteTitle';
                else if (meaning === 'article' || meaning === 'summary' || meaning === 'keywords')
                    meaning = 'none';
            }

            if (tag === 'SELECT') {
                if (meaning === 'city' || meaning === 'address1')
                    meaning = 'country';
                return meaning === 'country' || meaning === 'state' ? F[meaning] : F.none;
            }
            // The article and the author's bio are text of several lines:
            // only a text area or an editor takes them, never a box of one
            // line, whatever its words say.
            if (multiLineFields.has(meaning) && tag !== 'TEXTAREA' && !coveredByEditor(element)) {
                decided = 'type: one line';
                return F.none;
            }
            if (meaning === null || meaning === 'none')
                return F.none;
            return F[meaning] || F.none;
        }

        // What decided the last box recognized: the autocomplete token, a
        // label's words, the name's words, the placeholder, the box's type,
        // its place in the form, the form's purpose, or its being hidden.
        let decided = 'nothing said';
        function recognize(element, tag) {
            const field = decide(element, tag);
            recognize.reason = decided;
            return field;
        }

        // Whether a person cannot see the box: a password or a value the
        // author taught for it goes to no such box.
        recognize.hiddenFromPeople = (element, tag) => tag !== 'PASSWORD' &&
            isHiddenTrap(element, boxesIn, false, hiding) && !coveredByEditor(element);
        return recognize;

        // Whether a page already shows data of the author's account in a
        // box: a profile page rather than the sign-up beside a log-in.
        // `own` is the box being decided, read again in its language.
        function holdsAccountData(doc, own) {
            let holds = accountPages.get(doc);
            if (holds === undefined) {
                holds = false;
                const boxes = world.documentQueryAll.call(doc, 'input[value]:not([type="hidden"]):not([type="password"])');
                for (let at = 0; at < boxes.length && at < 200 && !holds; ++at)
                    holds = ownMeaning(boxes[at], 'INPUT').prefilled;
                accountPages.set(doc, holds);
                words.use(own.reading);
            }
            return holds;
        }

        // Whether a box asks for a new value of the account's own data.
        function replacesAccountData(element, own) {
            return /\bnew-password\b/.test(String(own.autocomplete || '')) ||
                own.labels.some((label) => words.says('replacing', label)) ||
                words.says('replacing', own.placeholder) ||
                (own.labels.length === 0 && words.says('replacing', textBefore(element, true)));
        }

        // Whether a box asks for a description rather than the article.
        function isDescription(element, own) {
            if (own.description === undefined) {
                const said = [own.name, own.id, ...own.labels].filter((v) => v !== null).join(' ');
                own.description = words.says('description', said) ||
                    words.says('descriptionBefore', textBefore(element));
            }
            return own.description;
        }
    };
})
