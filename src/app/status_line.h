#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <utility>

class QLabel;

namespace Scrivolt {

class PageStoppedBar;

// The window's status line, in two rows: the notices, which the author may
// dismiss, and the page a dialog stopped, above the page on display, the
// profile in use, what the last fill did and the submissions, which are
// always there.
class StatusLine final : public QWidget
{
    Q_OBJECT

public:
    explicit StatusLine(QWidget *parent = nullptr);

    // Adds a notice; `detail` is what its tooltip adds to it.
    void showNotice(const QString &message, const QString &detail);
    void dismissNotices();

    // The page on display: its line and its tooltip.
    void showPage(const QString &line, const QString &toolTip);
    // The profile in use, or how to choose one.
    void showProfile();
    // What the last fill did, or what Undo Fill put back; empty clears it.
    void showFillReport(const QString &sentence);
    void showFillUndone(int restored);

    PageStoppedBar *pageStoppedBar() const { return m_pageStoppedBar; }
    QLabel *submissionsLabel() const { return m_submissionsLabel; }

private:
    QWidget *m_noticeBar = nullptr;
    QLabel *m_noticeLabel = nullptr;
    PageStoppedBar *m_pageStoppedBar = nullptr;
    QLabel *m_pageLabel = nullptr;
    QLabel *m_profileLabel = nullptr;
    QLabel *m_fillReportLabel = nullptr;
    QLabel *m_submissionsLabel = nullptr;
    // The notices shown, each with what the tooltip adds to it.
    QList<std::pair<QString, QString>> m_notices;
};

} // namespace Scrivolt
