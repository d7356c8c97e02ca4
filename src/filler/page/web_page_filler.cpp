#include "filler/page/web_page_filler.h"

#include "filler/page/page_scripts.h"

#include "platform/notices.h"
#include "filler/page/web_page_document.h"
#include "sites/memory/site_memory.h"

#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

using namespace Qt::StringLiterals;

namespace Scrivolt {

namespace {

// A document of the page, told what the author taught on its site before.
std::shared_ptr<PageDocument> documentOf(QWebEnginePage *page)
{
    auto document = std::make_shared<WebPageDocument>(page);
    const QString site = SiteMemory::siteOf(page->url());
    if (site.isEmpty())
        return document;
    QList<LearnedBox> boxes;
    QString error;
    if (!SiteMemory::read(SiteMemory::defaultPath(), &boxes, &error)) {
        // Said once a run: the file stays as it is until the author acts.
        static QString told;
        if (told != error) {
            told = error;
            Notices::post(error);
        }
        return document;
    }
    auto rules = std::make_shared<SiteRules>(SiteMemory::rulesFor(boxes, site));
    if (rules->isEmpty())
        return document;
    for (const SiteRules::Box &box : std::as_const(rules->boxes))
        document->learnedBoxes.append({box.form, box.control});
    document->siteRules = std::move(rules);
    return document;
}

} // namespace

void fillPage(QWebEnginePage *page, FillCallback done)
{
    fillPage(std::make_shared<WebPageDocument>(page), std::move(done));
}

WebPageFillSession::WebPageFillSession(QWebEnginePage *page, QObject *parent)
    : PageFillSession(
          [page = QPointer<QWebEnginePage>(page)]() -> std::shared_ptr<PageDocument> {
              if (!page)
                  return nullptr;
              return documentOf(page);
          },
          parent)
{
    if (!page)
        return;
    connect(page, &QWebEnginePage::loadStarted, this, &PageFillSession::pageLoading);
    // Prepared once a page has been shown, so that the program's start page
    // never waits for the page function's text to be made and built.
    connect(page, &QWebEnginePage::loadFinished, this,
            [page = QPointer<QWebEnginePage>(page)] { WebPageDocument::preparePage(page); });

    // The user may type into a page before it has finished loading; what
    // they typed must survive the fill that follows the load.
    const QString typingWatchName = u"scrivolt-typing-watch"_s;
    if (!page->scripts().find(typingWatchName).isEmpty())
        return;
    const QString &source = pageScript(PageScript::TypingWatch);
    if (source.isEmpty())
        return;
    QWebEngineScript typing;
    typing.setName(typingWatchName);
    typing.setInjectionPoint(QWebEngineScript::DocumentCreation);
    typing.setWorldId(QWebEngineScript::ApplicationWorld);
    typing.setRunsOnSubFrames(true);
    typing.setSourceCode(source + u';');
    page->scripts().insert(typing);
}

} // namespace Scrivolt
