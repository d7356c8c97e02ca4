#include "filler/web_page_filler.h"

#include "platform/web_page_document.h"

#include <QFile>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

using namespace Qt::StringLiterals;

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
    if (!page)
        return;
    connect(page, &QWebEnginePage::loadStarted, this, &PageFillSession::pageLoading);

    // The user may type into a page before it has finished loading; what
    // they typed must survive the fill that follows the load.
    QFile source(u":/filler/typing_watch.js"_s);
    if (!source.open(QIODevice::ReadOnly))
        return;
    QWebEngineScript typing;
    typing.setName(u"scrivolt-typing-watch"_s);
    typing.setInjectionPoint(QWebEngineScript::DocumentCreation);
    typing.setWorldId(QWebEngineScript::ApplicationWorld);
    typing.setRunsOnSubFrames(true);
    typing.setSourceCode(QString::fromUtf8(source.readAll()));
    page->scripts().insert(typing);
}

} // namespace Scrivolt
