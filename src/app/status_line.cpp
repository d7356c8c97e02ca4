#include "app/status_line.h"

#include "browser/page_stopped_bar.h"
#include "profiles/article_profile.h"

#include <QBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

namespace Scrivolt {

StatusLine::StatusLine(QWidget *parent) : QWidget(parent)
{
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);

    m_noticeBar = new QWidget(this);
    auto *noticeRow = new QHBoxLayout(m_noticeBar);
    noticeRow->setContentsMargins(0, 0, 0, 0);
    m_noticeLabel = new QLabel(m_noticeBar);
    m_noticeLabel->setObjectName(QStringLiteral("noticeLabel"));
    m_noticeLabel->setTextFormat(Qt::PlainText);
    // One line per notice; a long one is cut at the window's edge rather than
    // widening the window. The tooltip has all of it, and the reason that a
    // system component gave, where there is one.
    m_noticeLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    noticeRow->addWidget(m_noticeLabel, 1);
    auto *dismiss = new QToolButton(m_noticeBar);
    dismiss->setObjectName(QStringLiteral("dismissNotices"));
    dismiss->setAutoRaise(true);
    dismiss->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    dismiss->setToolTip(tr("Dismiss"));
    dismiss->setAccessibleName(tr("Dismiss notices"));
    noticeRow->addWidget(dismiss, 0, Qt::AlignTop);
    connect(dismiss, &QToolButton::clicked, this, &StatusLine::dismissNotices);
    m_noticeBar->hide();
    rows->addWidget(m_noticeBar);
    m_pageStoppedBar = new PageStoppedBar(this);
    rows->addWidget(m_pageStoppedBar);

    auto *statusRow = new QHBoxLayout;
    // Room enough between the page, the profile and the report to read
    // them apart.
    statusRow->setSpacing(24);
    // The page on display: where it is, and how its load goes (Page > Stop
    // and Esc stop it). Cut at its end where the line is short; the tooltip
    // has the whole address.
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    m_pageLabel->setTextFormat(Qt::PlainText);
    m_pageLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusRow->addWidget(m_pageLabel, 2);
    m_profileLabel = new QLabel(this);
    m_profileLabel->setObjectName(QStringLiteral("profileLabel"));
    m_profileLabel->setTextFormat(Qt::PlainText);
    statusRow->addWidget(m_profileLabel);
    m_fillReportLabel = new QLabel(this);
    m_fillReportLabel->setObjectName(QStringLiteral("fillReportLabel"));
    m_fillReportLabel->setTextFormat(Qt::PlainText);
    m_fillReportLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusRow->addWidget(m_fillReportLabel, 1);
    m_submissionsLabel = new QLabel(this);
    m_submissionsLabel->setObjectName(QStringLiteral("submissionsLabel"));
    m_submissionsLabel->setTextFormat(Qt::PlainText);
    statusRow->addWidget(m_submissionsLabel);
    rows->addLayout(statusRow);

    showProfile();
}

void StatusLine::showNotice(const QString &message, const QString &detail)
{
    // The same notice again (every rebuild of the list repeats its own) moves
    // to the end; the line keeps the latest few so it never crowds the window.
    constexpr qsizetype ShownNotices = 3;
    m_notices.removeIf([&message](const auto &notice) { return notice.first == message; });
    m_notices.append({message, detail});
    if (m_notices.size() > ShownNotices)
        m_notices.remove(0, m_notices.size() - ShownNotices);

    QStringList messages;
    QStringList tips;
    for (const auto &[shown, more] : std::as_const(m_notices)) {
        messages.append(shown);
        // Notices may quote file names; the tooltip shows them as text, never as markup.
        tips.append(more.isEmpty() ? shown.toHtmlEscaped()
                                   : shown.toHtmlEscaped() + QLatin1StringView("<br><i>") +
                                         more.toHtmlEscaped() + QLatin1StringView("</i>"));
    }
    m_noticeLabel->setText(messages.join(QLatin1Char('\n')));
    m_noticeLabel->setToolTip(QLatin1StringView("<p>") + tips.join(QLatin1StringView("</p><p>")) +
                              QLatin1StringView("</p>"));
    m_noticeBar->show();
}

void StatusLine::dismissNotices()
{
    m_notices.clear();
    m_noticeLabel->clear();
    m_noticeLabel->setToolTip({});
    m_noticeBar->hide();
}

void StatusLine::showPage(const QString &line, const QString &toolTip)
{
    m_pageLabel->setText(line);
    m_pageLabel->setToolTip(toolTip);
}

void StatusLine::showProfile()
{
    if (CurrentProfile.isEmpty()) {
        m_profileLabel->setText(tr("No profile chosen: Information > Select... chooses one."));
        return;
    }
    m_profileLabel->setText(tr("Profile: %1").arg(CurrentProfile.title));
}

void StatusLine::showFillReport(const QString &sentence)
{
    if (sentence.isEmpty())
        m_fillReportLabel->clear();
    else
        m_fillReportLabel->setText(sentence);
}

void StatusLine::showFillUndone(int restored)
{
    m_fillReportLabel->setText(
        restored == 0 ? tr("Undo Fill put nothing back: every box filled has been typed into since")
        : restored == 1
            ? tr("Undo Fill put back what 1 box held before the fill")
            : tr("Undo Fill put back what %1 boxes held before the fill").arg(restored));
}

} // namespace Scrivolt
