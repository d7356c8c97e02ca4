#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace Scrivolt {

struct SiteRules;

// One box of a page that a person could type into or choose from, as the
// page reports it: the page itself tells which profile field the box asks
// for, from everything it says of the box.
struct PageElement
{
    QString tag;              // upper-cased
    int field = 0;            // the profile field the box asks for, 1 to 20
    bool passwordBox = false; // a box that masks what it holds
    // The place in PageDocument::learnedBoxes of the key the box answers
    // to, for a box the author corrected on an earlier visit; else -1.
    int learned = -1;

    friend bool operator==(const PageElement &, const PageElement &) = default;
};

// What to write into a page: each element (by its place in the list the
// page reported) and the key of its value, and the texts behind the keys.
// Only the texts that some element receives are present.
struct PageAssignments
{
    QList<std::pair<qsizetype, int>> items;
    QMap<int, QString> values;
    // Keys whose text goes only into password boxes. The page re-checks each
    // element at the moment of writing, as a page may change a box's type.
    QList<int> passwordBoxesOnly;
    // For drop-down lists: the option texts or values that stand for the
    // text of a key. A list takes the first option that is one of them.
    QMap<int, QStringList> choices;
    // The elements filled as the author taught on an earlier visit.
    QList<qsizetype> learned = {};
    // Keys whose text, like a password's, goes only into boxes whose form
    // sends to the page's own origin (or that are in no form): the values
    // of the author's own that the site memory kept for the site.
    QList<int> ownOriginOnly = {};
};

// What a read of the page found.
struct PageContent
{
    QList<PageElement> elements;
    // Editors that started over boxes written earlier in this page load and
    // began to take the boxes' texts during the read; checkEditors() tells
    // how that ended.
    int editorsChecking = 0;
    // Editing areas that came with the page's changes and that nothing of
    // this read will fill, by their editors' names.
    QStringList editorsNotFilled;
};

// Which elements a read reports.
enum class ReadScope
{
    WholePage,         // all that no earlier read of this page load reported
    WholePageAndWatch, // the same, and the page notes from now on whether it changes
    ChangesOnly,       // the same, but only when the page changed since the last read
    // Every box of the page, those reported before in this page load too,
    // and the page watched: for filling the page on display once more.
    WholePageAgain,
};

// How writing into a page ended.
struct AssignResult
{
    enum class Outcome
    {
        Completed,   // every item written, or skipped as no longer fit for it
        Refused,     // the page refused an item; the ones before it stay written
        PageChanged, // the page is no longer the one that was read; nothing written
    };
    Outcome outcome = Outcome::Completed;
    int written = 0;         // boxes that took their value
    int editorsChecking = 0; // editors that began to take theirs; see checkEditors()
    // Editors the page shows over a box written instead, as escaped
    // paragraphs, because the filler finds no way to type into them.
    QStringList editorsNotFilled;
    int remembered = 0; // of the boxes written, those filled as the author taught
    // Where the forms send that kept a password or a value of the author's
    // own out of their boxes because they send to another site.
    QStringList formsLeft = {};
};

// How the editors of a page load took their texts. An editor is filled
// only once it shows the text it was given, and none of what it held before.
struct EditorCheck
{
    QStringList filled;    // names of the editors that show their text now
    QStringList notFilled; // names of those that could not be made to show it
    int pending = 0;       // editors still being filled or read back
    // Of the filled, the editors that took the text of a box already counted
    // as filled (an editor that started over it after it was written): the
    // box now counts as the editor alone.
    int boxesTaken = 0;

    friend bool operator==(const EditorCheck &, const EditorCheck &) = default;
};

// The page on display during one page load, as the filler sees it: a read
// of the boxes, then one write of all their values. Each answers through a
// callback, since a browser answers only once its page has run the request.
class PageDocument
{
public:
    using ElementsCallback = std::function<void(std::optional<PageContent> content)>;
    using AssignCallback = std::function<void(AssignResult result)>;
    using UndoCallback = std::function<void(int restored)>;
    using EditorCheckCallback = std::function<void(EditorCheck check)>;

    virtual ~PageDocument() = default;

    // The boxes of the page's site that the author corrected on earlier
    // visits, by the path of their form's address and their own key: a read
    // reports each box it finds again, whatever recognition makes of it.
    QList<std::pair<QString, QString>> learnedBoxes;
    // What each of them takes, in the same order; none without a memory.
    std::shared_ptr<const SiteRules> siteRules;

    // Reports, in document order, the boxes whose upper-cased tag name is one
    // of `tags`, that a person could type into or choose from now (or that an
    // editor shows in its place) and that ask for a field of the profile:
    // those of the page itself, then those of each frame whose document has
    // the page's origin. A box is considered once per page load. No value
    // when the page cannot be read (no document, or a document that is not
    // HTML).
    virtual void readElements(const QStringList &tags, ReadScope scope, ElementsCallback done) = 0;

    // Writes the values in the order of the items into the elements of the
    // latest read, stopping at the first one the page refuses. Each box is
    // written as a person would type it, with the events that causes, before
    // the next one is touched; a box the user has typed into is left alone.
    virtual void assignValues(const PageAssignments &assignments, AssignCallback done) = 0;

    // Tells which editors, of those that began to take their texts in this
    // page load, have ended since the last check, and how.
    virtual void checkEditors(EditorCheckCallback done) = 0;

    // Ends the watch that ReadScope::WholePageAndWatch started.
    virtual void stopWatching() = 0;

    // Gives every box and editor that the writes of this page load changed
    // back what it held before, except those the user has typed into since.
    virtual void undoFill(UndoCallback done) = 0;
};

} // namespace Scrivolt
