#pragma once

#include <QObject>

class QWidget;

namespace Scrivolt {

class SiteList;

// The author's own links in addedlinks.txt: Add Links, and Edit Link and
// Remove Link on an added link of the site list. Each change that reached
// the file, or was tried and told of, is followed by linksChanged(), on
// which the list is rebuilt from the files.
class LinkEditing final : public QObject
{
    Q_OBJECT

public:
    // The dialogs are `window`'s.
    LinkEditing(SiteList *list, QWidget *window);

    void addLinks();
    void editLink(int row);
    void removeLink(int row);

Q_SIGNALS:
    // The row's link left the file; linksChanged() follows.
    void linkRemoved(int row);
    void linksChanged();

private:
    SiteList *m_list;
    QWidget *m_window;
};

} // namespace Scrivolt
