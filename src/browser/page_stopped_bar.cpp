/*
 * Shows a notice with a Reload button when the followed page reports that it stopped, and hides it
 * when a load starts, so a reload clears the bar by itself.
 */
#include "browser/page_stopped_bar.h"

#include "browser/browser_page.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace Scrivolt {

PageStoppedBar::PageStoppedBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pageStoppedBar"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(tr("The page stopped working: Reload or go Next"), this);
    m_label->setObjectName(QStringLiteral("pageStoppedLabel"));
    m_label->setTextFormat(Qt::PlainText);
    row->addWidget(m_label, 1);
    m_reload = new QPushButton(tr("Reload"), this);
    m_reload->setObjectName(QStringLiteral("reloadPage"));
    row->addWidget(m_reload);
    // Connected once for the bar's whole life; the page is looked up at each click, so
    // followPage() need not touch the button.
    connect(m_reload, &QPushButton::clicked, this, [this] {
        if (m_page)
            m_page->triggerAction(QWebEnginePage::Reload);
    });
    // Qt shows child widgets along with their parent unless they were hidden explicitly.
    hide();
}

void PageStoppedBar::followPage(BrowserPage *page)
{
    // Otherwise the old page could still show or hide the bar.
    if (m_page)
        m_page->disconnect(this);
    m_page = page;
    hide();
    if (!page)
        return;
    connect(page, &BrowserPage::pageStopped, this, &QWidget::show);
    connect(page, &QWebEnginePage::loadStarted, this, &QWidget::hide);
}

} // namespace Scrivolt
