#pragma once

#include "platform/list_box.h"

#include <QStringList>

// A list box held in memory, for tests of the code that fills and changes the
// site list and the article manager's list. Like the real list, removing an
// item leaves nothing selected, and selecting outside the list clears the
// selection.
class MemoryListBox final : public Scrivolt::ListBox
{
public:
    MemoryListBox() = default;
    MemoryListBox(QStringList initialItems, int initialSelection)
        : items(std::move(initialItems)), selected(initialSelection)
    {
    }

    int count() const override { return int(items.size()); }
    QString itemText(int index) const override { return items.value(index); }
    void addItem(const QString &text) override { items.append(text); }
    void removeItem(int index) override
    {
        items.removeAt(index);
        selected = -1;
    }
    void clear() override
    {
        items.clear();
        selected = -1;
    }
    int selectedIndex() const override { return selected; }
    void setSelectedIndex(int index) override
    {
        selected = index >= 0 && index < count() ? index : -1;
    }

    QStringList items;
    int selected = -1;
};
