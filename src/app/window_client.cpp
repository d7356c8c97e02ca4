#include "app/window_client.h"

#include "platform/widgets/widget_twips.h"
#include "sites/catalogue/widgets/site_list.h"

#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QWebEngineView>

#include <algorithm>

namespace Scrivolt {

WindowClient::WindowClient(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("client"));
    // The smallest client area the layout follows: the list, the whole
    // progress bar and both buttons stay inside it.
    const auto pixelsAtLeast = [](int twips) {
        return (twips + Twips::PerPixel - 1) / Twips::PerPixel;
    };
    setMinimumSize(pixelsAtLeast(MinimumLayoutClientWidth),
                   pixelsAtLeast(MinimumLayoutClientHeight));

    m_browser = new QWebEngineView(this);
    m_browser->setObjectName(QStringLiteral("WebBrowser1"));

    m_siteList = new SiteList(this);

    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("ProgressBar1"));
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    m_progressBar->setTextVisible(false);
    m_progressBar->setAccessibleName(tr("Page loading"));

    m_nextButton = new QPushButton(tr("&Next"), this);
    m_nextButton->setObjectName(QStringLiteral("Command1"));

    m_addLinksButton = new QPushButton(tr("Add &Links"), this);
    m_addLinksButton->setObjectName(QStringLiteral("Command2"));

    // The edge between the browser and the list, which the author drags to
    // give the list more or less room.
    m_listEdge = new QWidget(this);
    m_listEdge->setObjectName(QStringLiteral("listEdge"));
    m_listEdge->setCursor(Qt::SplitHCursor);
    m_listEdge->installEventFilter(this);

    placeControls();
}

void WindowClient::resizeEvent(QResizeEvent *event)
{
    layOut();
    QWidget::resizeEvent(event);
}

bool WindowClient::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_listEdge) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
            m_listEdgeGrab = mouse->position().toPoint().x();
            return true;
        }
        if (event->type() == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton)) {
            moveListEdge(mouse->position().toPoint().x() - m_listEdgeGrab);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void WindowClient::placeControls()
{
    Twips::place(m_browser, m_controls.browser);
    Twips::place(m_siteList, m_controls.siteList);
    Twips::place(m_progressBar, m_controls.progressBar);
    Twips::place(m_nextButton, m_controls.nextButton);
    Twips::place(m_addLinksButton, m_controls.addLinksButton);
}

void WindowClient::layOut()
{
    // The list shows whole rows only, so that no item is ever cut in half
    // and the bar and buttons below it keep clear of the window's edge. Where
    // rounding to pixels would still push the buttons past the bottom edge,
    // the list gives up another row.
    const QSize client = size();
    const int row = m_siteList->count() > 0 ? m_siteList->sizeHintForRow(0)
                                            : m_siteList->fontMetrics().height();
    const auto fitListHeight = [this, row](int requested, int rowsLess) {
        const int frame = 2 * m_siteList->frameWidth();
        const int available = Twips::toPixels(requested) - frame;
        if (row <= 0 || available < row)
            return requested;
        const int rows = std::max(1, available / row - rowsLess);
        return Twips::fromPixels(frame + rows * row);
    };
    const auto buttonsInside = [this, client] {
        return Twips::toPixels(m_controls.nextButton).bottom() < client.height() &&
               Twips::toPixels(m_controls.addLinksButton).bottom() < client.height();
    };
    for (int rowsLess = 0;; ++rowsLess) {
        if (!layoutMainWindow(Twips::fromPixels(client.width()), Twips::fromPixels(client.height()),
                              m_controls,
                              [&](int requested) { return fitListHeight(requested, rowsLess); }))
            return;
        if (buttonsInside() || rowsLess > 2)
            break;
    }
    placeControls();
    const QRect browserPlace = m_browser->geometry();
    const QRect listPlace = m_siteList->geometry();
    const int edgeWidth = std::max(listPlace.left() - browserPlace.right() - 1, 4);
    m_listEdge->setGeometry(browserPlace.right() + 1, listPlace.top(), edgeWidth,
                            listPlace.height());
    m_listEdge->raise();
}

void WindowClient::moveListEdge(int pixels)
{
    // The list keeps room for its two buttons, the browser room to be used.
    const int clientWidth = Twips::fromPixels(width());
    const int widest = std::max(MinimumListWidth, clientWidth - MinimumLayoutClientWidth);
    const int width =
        std::clamp(m_controls.siteList.width - Twips::fromPixels(pixels), MinimumListWidth, widest);
    if (width == m_controls.siteList.width)
        return;
    m_controls.siteList.width = width;
    layOut();
}

} // namespace Scrivolt
