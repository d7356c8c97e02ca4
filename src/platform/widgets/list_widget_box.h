#pragma once

#include "platform/list_box.h"

class QListWidget;

namespace Scrivolt {

// ListBox over a QListWidget. Selecting from code blocks the widget's own
// signals, so the window's handler for the user's selections does not run.
class ListWidgetBox final : public ListBox
{
public:
    explicit ListWidgetBox(QListWidget *list);

    int count() const override;
    QString itemText(int index) const override;
    void addItem(const QString &text) override;
    void removeItem(int index) override;
    void clear() override;
    int selectedIndex() const override;
    void setSelectedIndex(int index) override;

private:
    QListWidget *m_list;
};

} // namespace Scrivolt
