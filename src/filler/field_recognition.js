// Which profile field a box asks for, read from everything the page says
// about it: the autocomplete tokens of the HTML standard, the box's type, its
// labels, aria-label and placeholder, its name and id read as words, the text
// beside it in a table layout, and the form around it. A box a person would
// leave alone (a search box, a CAPTCHA answer, a trap for robots hidden from
// people, a post's own password) asks for nothing.
//
// Evaluated in Scrivolt's own script world, like the rest of the filler. The
// factory returns a recognizer for one read of a page: it keeps what it
// learns of each form and document for that read only.
(function (lexiconData, F) {
    'use strict';

    // F: the profile's fields by their names, as the program numbers them
    // (profile_field.h); F.none, 0, is "nothing".

    // Taken while this world is fresh; see page_filler.js.
    const getAttribute = Element.prototype.getAttribute;
    const closest = Element.prototype.closest;
    const matches = Element.prototype.matches;
    const querySelectorAll = Element.prototype.querySelectorAll;
    const getElementById = Document.prototype.getElementById;
    // A document lets the names of its forms and images stand for its own
    // members, so these come from the prototype too.
    const documentTitle = Object.getOwnPropertyDescriptor(Document.prototype, 'title').get;
    const documentQuery = Document.prototype.querySelector;
    const getClientRects = Element.prototype.getClientRects;
    const getBoundingClientRect = Element.prototype.getBoundingClientRect;
    // Missing from older engines, which read the computed style instead.
    const checkVisibility = typeof Element.prototype.checkVisibility === 'function'
        ? Element.prototype.checkVisibility : null;
    // Both spellings of the options, as engines have named them.
    const fadedOrInvisible = { opacityProperty: true, visibilityProperty: true, checkOpacity: true,
        checkVisibilityCSS: true };
    const ownerDocumentOf = Object.getOwnPropertyDescriptor(Node.prototype, 'ownerDocument').get;
    const viewOf = Object.getOwnPropertyDescriptor(Document.prototype, 'defaultView').get;
    const documentElementOf = Object.getOwnPropertyDescriptor(Document.prototype, 'documentElement').get;
    const documentQueryAll = Document.prototype.querySelectorAll;
    const viewOfElement = (element) => viewOf.call(ownerDocumentOf.call(element));
    const computedStyle = (element) => viewOfElement(element).getComputedStyle(element);
    const formGetters = {
        INPUT: Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'form').get,
        TEXTAREA: Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'form').get,
        SELECT: Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, 'form').get,
    };
    const parentOf = Object.getOwnPropertyDescriptor(Node.prototype, 'parentElement').get;
    const previousSiblingOf = Object.getOwnPropertyDescriptor(Node.prototype, 'previousSibling').get;
    const childNodesOf = Object.getOwnPropertyDescriptor(Node.prototype, 'childNodes').get;
    const childrenOf = Object.getOwnPropertyDescriptor(Element.prototype, 'children').get;
    const tagNameOf = Object.getOwnPropertyDescriptor(Element.prototype, 'tagName').get;
    const attribute = (element, name) => getAttribute.call(element, name);
    const attributeNamesOf = Element.prototype.getAttributeNames;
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
    const textContentOf = Object.getOwnPropertyDescriptor(Node.prototype, 'textContent').get;
    const childElementCountOf = Object.getOwnPropertyDescriptor(Element.prototype, 'childElementCount').get;
    // Elements whose text is no label.
    const textless = new Set(['SCRIPT', 'STYLE', 'BUTTON', 'OPTION', 'SELECT', 'TEXTAREA']);

    // ---------------------------------------------------------------------
    // Words

    // The words sites use for each field, one table per language
    // (words/<language>.json), handed in as data. Each table maps a word or
    // phrase of its language to the English words it stands for here ('' for
    // words that say nothing of the field); the English table also holds the
    // phrases of those words that name a field. A language's table is made
    // ready the first time a page in it is read.
    const F_NAMES = Object.keys(F);

    // Splits a name, id or label into lower-case words: at every character
    // that is no letter, mark or digit (the separators _ - [ ] . among them),
    // at each change from lower to upper case and between letters and
    // digits. Accents of the Latin, Greek and Cyrillic letters go.
    function splitWords(text) {
        const plain = /^[\x20-\x7e]*$/.test(text) ? text
            : text.normalize('NFD').replace(/[\u0300-\u036f]/g, '').normalize('NFC');
        const spaced = plain
            .replace(/([a-z])([A-Z])/g, '$1 $2')
            .replace(/([A-Z]+)([A-Z][a-z])/g, '$1 $2')
            .replace(/([^\W\d_])(\d)/g, '$1 $2')
            .replace(/(\d)([^\W\d_])/g, '$1 $2');
        return spaced.toLowerCase().split(/[^\p{L}\p{M}\p{N}]+/u).filter((w) => w !== '');
    }

    // Scripts written without spaces between words: a label there is read
    // by the longest known word at each place.
    const unspacedScript = /[\p{Script=Han}\p{Script=Hiragana}\p{Script=Katakana}\p{Script=Thai}\p{Script=Hangul}]/u;

    const lexicons = new Map();
    function lexicon(code) {
        if (lexicons.has(code))
            return lexicons.get(code);
        const data = lexiconData && Object.prototype.hasOwnProperty.call(lexiconData, code) ? lexiconData[code] : null;
        let ready = null;
        if (data !== null && typeof data === 'object' && data.words !== null && typeof data.words === 'object') {
            ready = { code: code, single: new Map(), multi: new Map(), unspaced: new Map(), longest: 0,
                headFirst: data.headFirst === true, familyNameFirst: data.familyNameFirst === true };
            for (const key of Object.keys(data.words)) {
                const stands = String(data.words[key]);
                const words = splitWords(String(key));
                if (words.length === 0)
                    continue;
                const meaning = stands === '' ? [] : stands.split(' ');
                if (words.length === 1)
                    ready.single.set(words[0], meaning);
                else
                    addPhrase(ready.multi, words, meaning);
                if (unspacedScript.test(key)) {
                    const joined = words.join('');
                    ready.unspaced.set(joined, meaning);
                    ready.longest = Math.max(ready.longest, joined.length);
                }
            }
        }
        lexicons.set(code, ready);
        return ready;
    }

    function addPhrase(byFirst, words, meaning) {
        if (!byFirst.has(words[0]))
            byFirst.set(words[0], []);
        const list = byFirst.get(words[0]);
        list.push({ words: words, meaning: meaning });
        list.sort((a, b) => b.words.length - a.words.length);
    }

    // The longest phrase of `byFirst` that starts at words[at], or null.
    function phraseAt(byFirst, words, at) {
        const candidates = byFirst.get(words[at]);
        if (!candidates)
            return null;
        for (const phrase of candidates) {
            const length = phrase.words.length;
            if (at + length > words.length)
                continue;
            let same = true;
            for (let k = 1; k < length && same; ++k)
                same = words[at + k] === phrase.words[k];
            if (same)
                return phrase;
        }
        return null;
    }

    // English words and their phrases that name a field: the longest phrase
    // found at a place wins. 'none' is a box a person leaves alone, 'veto'
    // one that must never be written whatever else the page says of it.
    const english = lexicon('en') || { code: 'en', single: new Map(), multi: new Map(), unspaced: new Map(),
        longest: 0, headFirst: false, familyNameFirst: false };
    const synonyms = new Map();
    for (const [word, meaning] of english.single)
        synonyms.set(word, meaning.join(' '));
    const sequencesByFirst = new Map();
    const englishData = lexiconData && lexiconData.en;
    for (const pair of (englishData && Array.isArray(englishData.phrases) ? englishData.phrases : [])) {
        if (!Array.isArray(pair) || typeof pair[0] !== 'string')
            continue;
        const field = pair[1] === null || pair[1] === 'veto' || pair[1] === 'none' || F_NAMES.includes(pair[1])
            ? pair[1] : null;
        addPhrase(sequencesByFirst, pair[0].split(' '), field);
    }

    // The languages a box is read in: its page's language and English. A
    // page that names no language, or names English, is read in English
    // first and then in the language that its own script shows, or in any.
    const scriptLanguages = [
        [/[\p{Script=Hiragana}\p{Script=Katakana}]/u, ['ja', 'zh']], [/\p{Script=Hangul}/u, ['ko']],
        [/\p{Script=Han}/u, ['zh', 'ja']], [/\p{Script=Cyrillic}/u, ['ru', 'uk']],
        [/\p{Script=Arabic}/u, ['ar', 'fa']], [/\p{Script=Hebrew}/u, ['he']], [/\p{Script=Greek}/u, ['el']],
        [/\p{Script=Devanagari}/u, ['hi']], [/\p{Script=Thai}/u, ['th']],
    ];
    const latinLanguages = ['es', 'pt', 'fr', 'de', 'it', 'nl', 'pl', 'tr', 'id', 'vi', 'cs', 'ro', 'hu', 'sv',
        'da', 'no', 'fi', 'sk'];
    const readings = new Map();
    function readingFor(language) {
        let code = String(language || '').trim().toLowerCase().split(/[-_]/)[0];
        if (code === 'nb' || code === 'nn')
            code = 'no';
        if (readings.has(code))
            return readings.get(code);
        const own = code !== '' && code !== 'en' ? lexicon(code) : null;
        // With what its names, texts and joined words were found to say, for
        // this page.
        const reading = { lexicons: own ? [own, english] : [english], open: own === null,
            familyNameFirst: own !== null && own.familyNameFirst, names: new Map(), texts: new Map(),
            divisions: new Map() };
        readings.set(code, reading);
        return reading;
    }
    // The reading of the box being read now.
    let reading = readingFor('en');

    // What else a text may be read in when its page's own language tells
    // nothing: the languages of its script, or every language of the Latin
    // script.
    function otherReadings(text) {
        if (!reading.open)
            return [];
        for (const [script, codes] of scriptLanguages) {
            if (script.test(text))
                return codes.map(readingFor);
        }
        return /[a-z]/i.test(text) ? latinLanguages.map(readingFor) : [];
    }

    function inOtherReadings(text, read) {
        const saved = reading;
        let meaning = null;
        try {
            for (const other of otherReadings(text)) {
                reading = other;
                meaning = read(text);
                if (meaning !== null)
                    break;
            }
        } finally {
            reading = saved;
        }
        return meaning;
    }

    function knownWord(word) {
        for (const lexicon of reading.lexicons) {
            const meaning = lexicon.single.get(word);
            if (meaning !== undefined)
                return meaning;
        }
        return undefined;
    }

    // A word written as several (articletitle, emailaddress, newtag): its
    // shortest division into known words of two letters or more, or null.
    // Words of other languages that are never written together with another.
    const standalone = new Set(['de', 'del', 'do', 'da', 'dos', 'das', 'du', 'des', 'di', 'della',
        'la', 'el', 'los', 'las', 'le', 'les', 'um', 'uma', 'un', 'une', 'su', 'tu', 'mi', 'seu',
        'sua', 'ton', 'ihr', 'den', 'der', 'die', 'dem', 'et', 'und', 'ou', 'cap', 'nom', 'via',
        'rue', 'rua', 'cle', 'cles', 'sobre', 'uber', 'passe']);
    function divide(word) {
        const known = reading.divisions;
        const found = known.get(word);
        if (found !== undefined)
            return found;
        let result = null;
        if (word.length >= 5 && word.length <= 40 && /^[\p{L}\p{M}]+$/u.test(word) && !unspacedScript.test(word)) {
            const best = new Array(word.length + 1).fill(null);
            best[0] = [];
            for (let end = 2; end <= word.length; ++end) {
                for (let start = Math.max(0, end - 14); start <= end - 2; ++start) {
                    if (best[start] === null)
                        continue;
                    const piece = word.slice(start, end);
                    if (knownWord(piece) === undefined || standalone.has(piece))
                        continue;
                    const candidate = best[start].concat([piece]);
                    if (best[end] === null || candidate.length < best[end].length)
                        best[end] = candidate;
                }
            }
            result = best[word.length] !== null && best[word.length].length > 1 ? best[word.length] : null;
        }
        if (known.size < 20000)
            known.set(word, result);
        return result;
    }

    // A run of letters of a script written without spaces, read as the
    // longest known word at each place; a letter alone counts only as the
    // whole run (名 is the given name, but 会社名 the company's name).
    function segment(word, groups) {
        let found = false;
        let headFirst = false;
        for (let at = 0; at < word.length;) {
            let taken = 0;
            for (const lexicon of reading.lexicons) {
                for (let length = Math.min(lexicon.longest, word.length - at); length > taken; --length) {
                    if (length === 1 && word.length > 1)
                        break;
                    const meaning = lexicon.unspaced.get(word.substr(at, length));
                    if (meaning !== undefined) {
                        if (taken === 0 || length > taken) {
                            taken = length;
                            groups.push(meaning);
                            headFirst = headFirst || lexicon.headFirst;
                        }
                        break;
                    }
                }
                if (taken > 0)
                    break;
            }
            if (taken > 0) {
                found = true;
                at += taken;
            } else {
                ++at;
            }
        }
        return found ? { headFirst: headFirst } : null;
    }

    // The known words of a text, in the English words they stand for, with
    // the words that nothing explains kept apart in `unknown`. Where a
    // language puts the main word first ("Judul artikel", "Имя
    // пользователя") the words are read from the end, as English has them.
    function knownWords(text, unknown) {
        const words = splitWords(text);
        const groups = [];
        let headFirst = false;
        for (let at = 0; at < words.length;) {
            let phrase = null;
            for (const lexicon of reading.lexicons) {
                phrase = phraseAt(lexicon.multi, words, at);
                if (phrase !== null) {
                    headFirst = headFirst || lexicon.headFirst;
                    break;
                }
            }
            if (phrase !== null) {
                groups.push(phrase.meaning);
                at += phrase.words.length;
                continue;
            }
            const word = words[at++];
            let meaning;
            for (const lexicon of reading.lexicons) {
                meaning = lexicon.single.get(word);
                if (meaning !== undefined) {
                    headFirst = headFirst || (lexicon.headFirst && !english.single.has(word));
                    break;
                }
            }
            if (meaning !== undefined) {
                groups.push(meaning);
                continue;
            }
            if (/^\d+$/.test(word)) {
                groups.push([word]);
                continue;
            }
            if (unspacedScript.test(word)) {
                const read = segment(word, groups);
                if (read !== null) {
                    headFirst = headFirst || read.headFirst;
                    continue;
                }
            } else {
                const parts = divide(word);
                if (parts !== null) {
                    for (const part of parts)
                        groups.push(knownWord(part));
                    continue;
                }
            }
            if (unknown)
                unknown.push(word);
        }
        if (headFirst)
            groups.reverse();
        return groups.flat();
    }

    // "Title of your article" asks for the article's title.
    function turnOf(words) {
        const at = words.indexOf('of');
        if (at <= 0 || at === words.length - 1)
            return words.filter((w) => w !== 'of');
        return words.slice(at + 1).concat(words.slice(0, at)).filter((w) => w !== 'of');
    }

    // The meaning of a run of known words: the field of the last word
    // sequence with one (a name's main word comes last: article_title,
    // user_email), 'veto' wherever a sequence forbids writing, null when
    // nothing is said.
    function meaningOf(words) {
        let meaning = null;
        let veto = false;
        let searching = false;
        for (let at = 0; at < words.length;) {
            const taken = phraseAt(sequencesByFirst, words, at);
            if (taken === null) {
                ++at;
                continue;
            }
            // "Search authors" is a search, whatever it looks for.
            if (meaning === null && !veto && taken.words.length === 1 && taken.words[0] === 'search')
                searching = true;
            if (taken.meaning === 'veto')
                veto = true;
            else if (taken.meaning !== null)
                meaning = taken.meaning;
            at += taken.words.length;
        }
        return veto ? 'veto' : searching ? 'none' : meaning;
    }

    const inert = (text) => text.replace(/\d{3,}/g, '#');
    // What a name or id says: its words, each matched whole or as a known
    // joined word (articletitle, emailaddress). A piece of a longer word
    // says nothing: "cont" of "control", "art" of "start" and "des" of
    // "designation" are no words of a name.
    function meaningOfName(text, withoutCache) {
        if (text === null || text === '')
            return null;
        if (withoutCache) {
            const words = knownWords(text, null);
            return words.length > 6 ? null : meaningOf(words);
        }
        // Numbers of three digits or more say nothing (title_1234): names
        // that differ only in them mean the same.
        const known = reading.names;
        const key = inert(text);
        const found = known.get(key);
        if (found !== undefined)
            return found;
        let meaning = meaningOf(knownWords(text, null));
        // Case that changes at random ("eMaIl") parts no words.
        if (meaning === null && /[a-z][A-Z]/.test(text))
            meaning = meaningOf(knownWords(text.toLowerCase(), null));
        if (meaning === null)
            meaning = inOtherReadings(text, (name) => meaningOfName(name, true));
        if (known.size < 20000)
            known.set(key, meaning);
        return meaning;
    }

    // What a label or other text for people says. Notes in brackets and
    // explanations after a colon or dash say less than what comes first;
    // of alternatives ("Username or Email", "Zip / Postal code") the first
    // one with a meaning counts.
    const leaveBlank = /\b(leave|left|keep|kept)\b[^.]*\b(blank|empty|unchanged)\b|\bdo(n'?t| not) (fill|change|enter|type)|\b(should|must)\s+(be\s+)?(left\s+)?(empty|blank)\b/i;
    function meaningOfText(text) {
        if (text === null)
            return null;
        text = text.trim();
        if (text === '' || text.length > 300)
            return null;
        const known = reading.texts;
        const found = known.get(text);
        if (found !== undefined)
            return found;
        let meaning = null;
        if (leaveBlank.test(text)) {
            meaning = 'veto';
        } else {
            const clear = text.replace(/[(（][^)）]*[)）]|\[[^\]]*\]/g, ' ')
                .split(/[:：?？]|\s[-–—]\s|\.\s|\s+(?:for|so|that)\s+/i)[0];
            // Of alternatives the first that says something; "e-mail or
            // username" asks for the log-in name, which either will do.
            const said = clear.split(/\s+(?:or|ou|oder|o)\s+|\/|\|/i)
                .map((alternative) => meaningOf(turnOf(knownWords(alternative, []))))
                .filter((found) => found !== null);
            if (said.length > 0)
                meaning = said.includes('username') && said.includes('email') ? 'username' : said[0];
            // "Address (URL)": a word or two in brackets may say what form
            // of address is meant.
            const aside = /\(([^()]{1,20})\)/.exec(text);
            if (aside !== null && (meaning === null || meaning === 'address1')) {
                const told = meaningOf(knownWords(aside[1]));
                if (told === 'websiteUrl' || told === 'email')
                    meaning = told;
            }
        }
        if (meaning === null)
            meaning = inOtherReadings(text, meaningOfText);
        if (known.size < 20000)
            known.set(text, meaning);
        return meaning;
    }

    function meaningOfPlaceholder(text) {
        if (text === null)
            return null;
        if (/^\S+@\S+\.\S+$/.test(text.trim()))
            return 'email';
        if (/^(https?:\/\/|www\.)/i.test(text.trim()))
            return 'websiteUrl';
        return meaningOfText(text);
    }

    // The autocomplete tokens of the HTML standard that name a field of the
    // profile, and those that name something else a person types.
    const autocompleteFields = new Map(Object.entries({
        name: 'fullName', 'given-name': 'firstName', 'family-name': 'lastName',
        email: 'email', username: 'username', 'current-password': 'password',
        'new-password': 'password', organization: 'company', 'street-address': 'address1',
        'address-line1': 'address1', 'address-line2': 'address2', 'address-level2': 'city',
        'address-level1': 'state', 'postal-code': 'zip', country: 'country',
        'country-name': 'country', url: 'websiteUrl',
    }));
    const autocompleteOthers = new Set([
        'honorific-prefix', 'additional-name', 'honorific-suffix',
        'organization-title', 'one-time-code', 'address-line3', 'address-level3',
        'address-level4', 'cc-name', 'cc-given-name', 'cc-additional-name', 'cc-family-name',
        'cc-number', 'cc-exp', 'cc-exp-month', 'cc-exp-year', 'cc-csc', 'cc-type',
        'transaction-currency', 'transaction-amount', 'language', 'bday', 'bday-day',
        'bday-month', 'bday-year', 'sex', 'photo', 'tel', 'tel-country-code', 'tel-national',
        'tel-area-code', 'tel-local', 'tel-extension', 'impp',
    ]);

    function meaningOfAutocomplete(value) {
        if (value === null)
            return null;
        const tokens = value.trim().toLowerCase().split(/\s+/);
        // The field is the last token; those before it name a section, a
        // billing or shipping address, or a kind of contact.
        const last = tokens[tokens.length - 1];
        if (autocompleteFields.has(last))
            return autocompleteFields.get(last);
        if (autocompleteOthers.has(last) || tokens.includes('webauthn') || /phone|^tel/.test(last))
            return 'none';
        return null;
    }

    // ---------------------------------------------------------------------
    // What the page says of a box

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
        return texts;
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

    // ---------------------------------------------------------------------
    // Where a box stands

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
        if (/\b(enter|your|type|here|e\.g|example)\b/i.test(text))
            return false;
        const same = (other) => other !== null && other.trim().toLowerCase() === text.toLowerCase();
        if (labels.some(same) || same(placeholder))
            return false;
        // A few words that name the field are a hint; an address, a number
        // or a name of the person's own are not.
        return text.split(/\s+/).length > 3 || meaningOfText(text) !== meaning;
    }

    // ---------------------------------------------------------------------
    // The recognizer for one read

    // Places of a page that hold forms beside its main one.
    const asidePlaces = 'header, nav, footer, aside, [role="banner"], [role="navigation"], ' +
        '[role="contentinfo"], [role="complementary"]';
    const asideMarks = /nav[-_]?bar|header|footer|sidebar|newsletter|subscribe/i;
    // A quiz that keeps robots out: "What is the name of this forum?"
    const quiz = /^\s*(what|which|who|how\s+many|how\s+much)\b(?![^?]*\b(you|article|post|story)\b)[^?]*\?\s*$/i;
    const guardedSection = /verif|captcha|security|spam|human|robot/i;
    // A page that lists the author's site, in the languages of the words above.
    const linkListingHeading = new RegExp('\\b(submit|add|suggest)\\s+(a\\s+|your\\s+)?(link|site|url|website|listing)\\b|' +
        '\\b(anadir|agregar|sugerir|proponer|adicionar|ajouter|proposer|soumettre|aggiungi)\\s+' +
        '(una?\\s+|um\\s+|votre\\s+|tu\\s+|su\\s+|seu\\s+)?(web|sitio|enlace|site|link|lien|sito)\\b|' +
        '\\b(seite|link|webseite|website)\\s+(eintragen|hinzufugen|vorschlagen|anmelden)\\b', 'i');
    // Panels of a post's editor that are about the site, not the article.
    const sitePanels = /\b(menu|authoring|author\s+information|revision|url\s+alias|custom\s+fields?|publishing\s+options|promotion\s+options)\b/i;
    const settingsHeading = /\b(profile|account\s+details|edit\s+account|settings|preferences|addresses|address\s+book|(new|edit|your|shipping|billing)\s+address)\b/i;

    // `coveredByEditor` tells whether an editor the page shows stands in a
    // box's place, so that the box is hidden from people by design.
    // `leftHidden` hears of each box that asks for a field but is left
    // because it is hidden from people: the page may show it later.
    return function newRecognizer(coveredByEditor, leftHidden = () => {}) {
        const forms = new Map();
        const documents = new Map();
        const owns = new Map();
        const hiding = { containers: new Map(), pages: new Map() };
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
            const info = {
                labels: labelMap(doc),
                heading: heading,
                linkListing: linkListingHeading.test(heading.normalize('NFD').replace(/[\u0300-\u036f]/g, '')),
                settings: settingsHeading.test(heading),
                // The settings of a blog or an account rather than a profile,
                // also where the page says it customizes them.
                ownSettings: /\b(settings|preferences|customi[sz]e)\b/i.test(heading) && !/\bprofile\b/i.test(heading),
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
            if (closest.call(form, asidePlaces) !== null || asideMarks.test(marksOf(form)))
                return true;
            for (let current = parentOf.call(form), level = 0; current && level < 3;
                current = parentOf.call(current), ++level) {
                if (asideMarks.test(String(attribute(current, 'id') || '') + ' ' +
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
                const found = quiz.test(text) ? 'veto' : meaningOfText(text);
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
                if (legend.length > 0 && guardedSection.test(textOf(legend[0], 80))) {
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
                reading: boxReading, name: name, id: id, named: named, autocomplete: markup('autocomplete'),
                rows: markup('rows'), labels: labels, description: undefined,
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
                const words = String(own.autocomplete || '') + ' ' + String(boxName || '') + ' ' +
                    String(own.id || '') + ' ' + own.labels.join(' ');
                if (/current|old|existing/i.test(words.replace(/current-password/g, '')))
                    ++tally.currentPasswords;
            } else if (type === 'search') {
                ++tally.searchBoxes;
            } else {
                ++tally.texts;
            }
            const controlName = String(boxName || '') + ' ' + String(own.id || '');
            if (/recip(?!e)|recpr|recurl|backlink|link[_-]?back/i.test(controlName))
                info.linkListing = true;
            if (own.labels.length > 0 &&
                /\brecipro|\breziprok|\bback\s*link|\blink\s*back|\bgegenlink/i.test(own.labels.join(' ')))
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
            const searchMark = /(^|[^a-z])search|(^|[^a-z])(find|lookup)([^a-z]|$)/i.test(marks);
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
        const namePart = /^(.*?)0?([12])\]?$/;
        const postalFields = new Set(['address1', 'address2', 'city', 'state', 'zip', 'country', 'password',
            'email']);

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
            const said = heads.length > 0 && sitePanels.test(textOf(heads[0], 80));
            panels.set(panel, said);
            return said;
        }

        // Reads what is said of the element in its page's language.
        // Boxes share the element that names their language: its reading
        // is looked up once.
        const readingsByMark = new Map();
        function readIn(element) {
            const marked = closest.call(element, '[lang]');
            reading = readingsByMark.get(marked);
            if (reading === undefined) {
                reading = readingFor(marked === null ? '' : attribute(marked, 'lang'));
                readingsByMark.set(marked, reading);
            }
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
            reading = own.reading;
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
                meaning = (part[2] === '1') === reading.familyNameFirst ? 'lastName' : 'firstName';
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
                /alias/i.test(String(own.name || '')))) {
                meaning = 'username';
                decided = 'form: a log-in';
            }
            // "Name" beside "Family name" asks for the given name.
            if (meaning === 'fullName' && countIn(form, 'lastName') > 0 &&
                countIn(form, 'firstName') === 0 && countIn(form, 'fullName') === 1)
                meaning = 'firstName';
            // The account's e-mail address, and what a page of account
            // settings or an address book already holds of the author's
            // account, stay; so does the password of the settings.
            if ((form.settings && meaning === 'password') || (own.prefilled && (own.mailbox ||
                form.settings || pageOf(ownerDocumentOf.call(element)).settings))) {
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

        // Whether a box asks for a description rather than the article.
        function isDescription(element, own) {
            if (own.description === undefined) {
                const words = [own.name, own.id, ...own.labels].filter((v) => v !== null).join(' ');
                own.description = /desc|about/i.test(words) || /desc/i.test(textBefore(element) || '');
            }
            return own.description;
        }
    };
})
