#pragma once

#include "sites/memory/site_memory.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace Scrivolt {

// Shows what Scrivolt learned on one site (one origin), box by box (its
// label or name, or the site's log-in, what it takes: a field, a value of
// the author's own, passwords shown as dots, or nothing, and the page it was
// learned on), and lets the author forget a box or the whole site. Each
// change goes straight to the file, under its lock.
class SiteMemoryDialog final : public QDialog
{
    Q_OBJECT

public:
    SiteMemoryDialog(const QString &site, const QString &path, QWidget *parent = nullptr);

    // What the list says a box takes.
    static QString takesText(const LearnedBox &box);
    // What the list calls the box, and the page it was learned on.
    static QString boxText(const LearnedBox &box);
    static QString pageText(const LearnedBox &box);

private:
    void reload();
    void onForgetClicked();
    void onForgetAllClicked();
    void change(const std::function<void(QList<LearnedBox> &)> &edit);

    QString m_site;
    QString m_path;
    QList<LearnedBox> m_shown;
    QLabel *m_heading;
    QTreeWidget *m_boxes;
    QPushButton *m_forget;
    QPushButton *m_forgetAll;
};

} // namespace Scrivolt
