// The words of the recognition: how a box's name, id, label, placeholder
// and autocomplete token are read as words of the page's language, and what
// field those words ask for. The words themselves are data
// (words/<language>.json), handed in as `lexiconData`, with the profile's
// fields as `F`.
//
// A reading is the set of languages one box is read in; the recognizer
// chooses it for each box with `use` before asking what a text means.
(function (lexiconData, F) {
    'use strict';

    // F: the profile's fields by their names, as the program numbers them
    // (profile_field.h); F.none, 0, is "nothing".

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

    // The words of one list of every language's table, together.
    function wordsOfEveryLanguage(list) {
        const all = [];
        for (const code of Object.keys(lexiconData || {})) {
            const table = lexiconData[code];
            if (table !== null && typeof table === 'object' && Array.isArray(table[list]))
                all.push(...table[list].map((word) => String(word).toLowerCase()));
        }
        return all;
    }

    const lexicons = new Map();
    function lexicon(code) {
        if (lexicons.has(code))
            return lexicons.get(code);
        const data = lexiconData && Object.prototype.hasOwnProperty.call(lexiconData, code) ? lexiconData[code] : null;
        let ready = null;
        if (data !== null && typeof data === 'object' && data.words !== null && typeof data.words === 'object') {
            ready = { code: code, single: new Map(), multi: new Map(), unspaced: new Map(), longest: 0,
                headFirst: data.headFirst === true, familyNameFirst: data.familyNameFirst === true,
                purposes: purposesOf(data.purposes) };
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

    // What the words of a language say of a page, a form or a box beyond
    // the field it asks for (a page of settings, a quiz, a note to leave a
    // box empty): for each purpose, the phrases that say it. A phrase is a
    // run of words matched whole; `*` alone stands for any words between
    // two of them, a word ending in `*` for any word it begins, a word
    // between two `*` for any word that holds it, and `a|b` for either. A phrase that begins with
    // `-` says that its words are no such thing, whatever else matches.
    function purposesOf(data) {
        const purposes = new Map();
        if (data === null || typeof data !== 'object')
            return purposes;
        for (const name of Object.keys(data)) {
            if (!Array.isArray(data[name]))
                continue;
            const phrases = [];
            for (const entry of data[name]) {
                const text = String(entry);
                const against = text.startsWith('-');
                const tokens = [];
                for (const piece of (against ? text.slice(1) : text).trim().split(/\s+/)) {
                    if (piece === '*') {
                        tokens.push({ gap: true });
                        continue;
                    }
                    const alternatives = [];
                    for (const part of piece.split('|')) {
                        const inner = part.startsWith('*') && part.endsWith('*') && part.length > 2;
                        const prefix = !inner && part.endsWith('*') && part.length > 1;
                        const word = splitWords(part.replace(/^\*|\*$/g, '')).join('');
                        if (word !== '')
                            alternatives.push({ word: word, prefix: prefix, inner: inner });
                    }
                    if (alternatives.length > 0)
                        tokens.push({ gap: false, alternatives: alternatives });
                }
                if (tokens.some((token) => !token.gap))
                    phrases.push({ tokens: tokens, against: against });
            }
            purposes.set(name, phrases);
        }
        return purposes;
    }

    const tokenMatches = (token, word) => token.alternatives.some((one) => one.inner ? word.includes(one.word)
        : one.prefix ? word.startsWith(one.word) : word === one.word);

    // Whether `tokens` from `from` match `words` from `at`; with `anchored`
    // the match begins at `at`.
    function phraseMatches(tokens, from, words, at, anchored) {
        if (from === tokens.length)
            return true;
        const token = tokens[from];
        if (token.gap)
            return phraseMatches(tokens, from + 1, words, at, false);
        for (let place = at; place < words.length; ++place) {
            if (tokenMatches(token, words[place]) && phraseMatches(tokens, from + 1, words, place + 1, true))
                return true;
            if (anchored)
                break;
        }
        return false;
    }

    // Whether the words of a text say `purpose` in one of `lexicons`; with
    // `atStart`, only in words that begin the text.
    function saysIn(lexicons, purpose, words, atStart) {
        let said = false;
        for (const lexicon of lexicons) {
            for (const phrase of lexicon.purposes.get(purpose) || []) {
                if (phraseMatches(phrase.tokens, 0, words, 0, atStart)) {
                    if (phrase.against)
                        return false;
                    said = true;
                }
            }
        }
        return said;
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
        longest: 0, headFirst: false, familyNameFirst: false, purposes: new Map() };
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

    // Whether a text says `purpose` in the languages of the box being read
    // (see purposesOf); with `atStart`, in the words it begins with. With
    // `anyReading`, also in the languages of its script where its page
    // names none.
    function says(purpose, text, atStart = false, anyReading = false) {
        if (text === null || text === undefined || text === '')
            return false;
        const words = splitWords(String(text));
        if (words.length === 0)
            return false;
        if (saysIn(reading.lexicons, purpose, words, atStart))
            return true;
        return anyReading && otherReadings(String(text)).some((other) =>
            saysIn(other.lexicons, purpose, words, atStart));
    }

    // Whether a text of a page in `language` (its heading, a panel's
    // title) says `purpose`, in that language, in English, and where the
    // page names no language, in those of the text's script.
    function pageSays(language, purpose, text) {
        const saved = reading;
        try {
            reading = readingFor(language);
            return says(purpose, text, false, true);
        } finally {
            reading = saved;
        }
    }

    // A question that a site asks to keep robots out ("What is the name
    // of this forum?"): it begins with a question word, ends with its one
    // question mark and asks nothing of the author or the article.
    function isQuiz(text) {
        const asked = String(text).trim();
        if (!/^[^?？؟]*[?？؟]$/.test(asked))
            return false;
        return says('quiz', asked, true) && !says('notQuiz', asked);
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
    // Words of any language that are never written together with another
    // (`standalone` of each language).
    const standalone = new Set(wordsOfEveryLanguage('standalone'));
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
    // The words of every language that join alternatives ("or") and that
    // begin an explanation ("for", "so that"): a text is parted at them.
    const joinedBy = (words) => words.length === 0 ? /(?!)/ : new RegExp('\\s+(?:' + words.map((word) =>
        word.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')).join('|') + ')\\s+', 'i');
    const alternativesApart = joinedBy(wordsOfEveryLanguage('alternatives'));
    const explanationsApart = joinedBy(wordsOfEveryLanguage('explanations'));
    // A note asking that the box be left empty, sentence by sentence.
    const saysLeaveBlank = (text) => text.split(/[.。!！]/).some((sentence) => says('leaveBlank', sentence));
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
        if (saysLeaveBlank(text)) {
            meaning = 'veto';
        } else {
            const clear = text.replace(/[(（][^)）]*[)）]|\[[^\]]*\]/g, ' ')
                .split(/[:：?？]|\s[-–—]\s|\.\s/)[0].split(explanationsApart)[0];
            // Of alternatives the first that says something; "e-mail or
            // username" asks for the log-in name, which either will do.
            const said = clear.split(alternativesApart).flatMap((part) => part.split(/\/|\|/))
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
    return Object.freeze({
        fields: F,
        splitWords: splitWords,
        readingFor: readingFor,
        use: (chosen) => {
            reading = chosen;
        },
        meaningOfName: meaningOfName,
        meaningOfText: meaningOfText,
        meaningOfPlaceholder: meaningOfPlaceholder,
        meaningOfAutocomplete: meaningOfAutocomplete,
        says: says,
        pageSays: pageSays,
        isQuiz: isQuiz,
    });
})
