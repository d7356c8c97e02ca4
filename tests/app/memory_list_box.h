/*
 * Implements the ListBox interface over a string list and a plain index, both public so that a
 * test can reach them directly; text outside the list reads as empty, and clear also drops the
 * selection.
 */
#pragma once

#include "platform/list_box.h"

#include <QStringList>

// A site list held in memory, for the catalogue's tests.
class MemoryListBox final : public Scrivolt::ListBox
{
public:
    int count() const override { return int(items.size()); }
    QString itemText(int index) const override { return items.value(index); }
    void addItem(const QString &text) override { items.append(text); }
    void removeItem(int index) override { items.removeAt(index); }
    void clear() override
    {
        items.clear();
        selected = -1;
    }
    int selectedIndex() const override { return selected; }
    void setSelectedIndex(int index) override { selected = index; }

    QStringList items;
    int selected = -1;
};
