#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

namespace Scrivolt {

// One element of a page that the filler may change, as the page reports it.
struct PageElement
{
    QString tag;              // upper-cased
    QString name;             // the name attribute as written, empty when missing
    bool passwordBox = false; // a box that masks what it holds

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
};

// How writing into a page ended.
struct AssignResult
{
    enum class Outcome
    {
        Completed,   // every item written (or skipped as no longer a password box)
        Refused,     // the page refused an item; the ones before it stay written
        PageChanged, // the page is no longer the one that was read; nothing written
    };
    Outcome outcome = Outcome::Completed;
    int written = 0;
};

// The page on display, as the filler sees it: one read of all fillable
// elements, then one write of all values. Both answer through a callback,
// since a browser answers only once its page has run the request.
class PageDocument
{
public:
    using ElementsCallback = std::function<void(std::optional<QList<PageElement>> elements)>;
    using AssignCallback = std::function<void(AssignResult result)>;

    virtual ~PageDocument() = default;

    // Reports, in document order, the elements whose upper-cased tag name is
    // one of `tags`: those of the page itself, then those of each frame whose
    // document has the page's origin. No value when the page cannot be read
    // (no document, or a document that is not HTML).
    virtual void readElements(const QStringList &tags, ElementsCallback done) = 0;

    // Writes the values in the order of the items into the elements of the
    // latest read, stopping at the first one the page refuses. Every element
    // written is then told about its new value as if the user had typed it.
    virtual void assignValues(const PageAssignments &assignments, AssignCallback done) = 0;
};

} // namespace Scrivolt
