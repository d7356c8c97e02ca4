#include "filler/web_page_filler.h"

#include "platform/web_page_document.h"

#include <QPointer>
#include <QWebEnginePage>

namespace Scrivolt {

void FillPage(QWebEnginePage *page, FillCallback done)
{
    FillPage(std::make_shared<WebPageDocument>(page), std::move(done));
}

WebPageFillSession::WebPageFillSession(QWebEnginePage *page, QObject *parent)
    : PageFillSession(
          [page = QPointer<QWebEnginePage>(page)]() -> std::shared_ptr<PageDocument> {
              if (!page)
                  return nullptr;
              return std::make_shared<WebPageDocument>(page);
          },
          parent)
{
    connect(page, &QWebEnginePage::loadStarted, this, &PageFillSession::pageLoading);
}

} // namespace Scrivolt
