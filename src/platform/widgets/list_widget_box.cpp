#include "platform/widgets/list_widget_box.h"

#include <QListWidget>
#include <QSignalBlocker>

namespace Scrivolt {

ListWidgetBox::ListWidgetBox(QListWidget *list) : m_list(list) {}

int ListWidgetBox::count() const
{
    return m_list->count();
}

QString ListWidgetBox::itemText(int index) const
{
    const QListWidgetItem *item = m_list->item(index);
    return item ? item->text() : QString();
}

void ListWidgetBox::addItem(const QString &text)
{
    const QSignalBlocker blocker(m_list);
    m_list->addItem(text);
}

void ListWidgetBox::removeItem(int index)
{
    const QSignalBlocker blocker(m_list);
    delete m_list->takeItem(index);
    // Removing an item moves the view's current row on its own; the caller
    // decides what is selected next.
    m_list->clearSelection();
    m_list->setCurrentRow(-1);
}

void ListWidgetBox::clear()
{
    const QSignalBlocker blocker(m_list);
    m_list->clear();
}

int ListWidgetBox::selectedIndex() const
{
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : m_list->row(selected.first());
}

void ListWidgetBox::setSelectedIndex(int index)
{
    const QSignalBlocker blocker(m_list);
    if (index < 0 || index >= m_list->count()) {
        m_list->clearSelection();
        m_list->setCurrentRow(-1);
        return;
    }
    m_list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    m_list->scrollToItem(m_list->item(index));
}

} // namespace Scrivolt
