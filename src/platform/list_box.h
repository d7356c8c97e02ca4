#pragma once

#include <QString>

namespace Scrivolt {

// A single-selection, unsorted list of texts, as the site list and the
// article manager's list offer it to the code that fills and changes them.
// Selecting from code never counts as a selection by the user.
class ListBox
{
public:
    virtual ~ListBox() = default;

    virtual int count() const = 0;
    virtual QString itemText(int index) const = 0;
    virtual void addItem(const QString &text) = 0;
    virtual void removeItem(int index) = 0;
    virtual void clear() = 0;
    // -1 when nothing is selected.
    virtual int selectedIndex() const = 0;
    // -1 clears the selection.
    virtual void setSelectedIndex(int index) = 0;

    QString selectedText() const
    {
        const int index = selectedIndex();
        return index >= 0 ? itemText(index) : QString();
    }
};

} // namespace Scrivolt
