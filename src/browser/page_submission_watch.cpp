#include "browser/page_submission_watch.h"

#include "browser/browser_page.h"
#include "filler/page/page_scripts.h"
#include "sites/submissions/submission_recorder.h"

#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

using namespace Qt::StringLiterals;

namespace Scrivolt {

namespace {

const QString WatchName = u"scrivolt-submission-watch"_s;

// Takes the addresses the watch noted, so that each is used once.
const QString TakeSentAddresses =
    u"(function () {"
    u"  const sent = globalThis[Symbol.for('scrivolt: forms sent')];"
    u"  return JSON.stringify(Array.isArray(sent) ? sent.splice(0) : []);"
    u"})()"_s;

// Takes what the watch noted of the boxes the author changed in the forms
// sent, likewise once.
const QString TakeSentControls =
    u"(function () {"
    u"  const sent = globalThis[Symbol.for('scrivolt: controls sent')];"
    u"  return JSON.stringify(Array.isArray(sent) ? sent.splice(0) : []);"
    u"})()"_s;

} // namespace

PageSubmissionWatch::PageSubmissionWatch(BrowserPage *page, QObject *parent)
    : QObject(parent), m_page(page)
{
    if (!page)
        return;
    connect(page, &BrowserPage::formSubmitted, this, &PageSubmissionWatch::onFormSubmitted);
    if (!page->scripts().find(WatchName).isEmpty())
        return;
    const QString &source = pageScript(PageScript::SubmissionWatch);
    if (source.isEmpty())
        return;
    QWebEngineScript watch;
    watch.setName(WatchName);
    watch.setInjectionPoint(QWebEngineScript::DocumentCreation);
    watch.setWorldId(QWebEngineScript::ApplicationWorld);
    watch.setRunsOnSubFrames(true);
    watch.setSourceCode(source + u';');
    page->scripts().insert(watch);
}

void PageSubmissionWatch::onFormSubmitted(const QUrl &target, bool topFrame)
{
    if (!m_page)
        return;
    // Until the answer arrives the top page stays; it is the page the form
    // was sent from.
    const QUrl page = m_page->url();
    // What the author changed in the form goes to the site memory. The page
    // still shows the form: the answer to the request comes later.
    m_page->runJavaScript(TakeSentControls, QWebEngineScript::ApplicationWorld,
                          [watch = QPointer(this), page, target](const QVariant &answer) {
                              if (watch && answer.typeId() == QMetaType::QString)
                                  Q_EMIT watch->controlsSent(page, target,
                                                             answer.toString().toUtf8());
                          });
    if (topFrame) {
        Q_EMIT formSent(page, target);
        return;
    }
    m_page->runJavaScript(TakeSentAddresses, QWebEngineScript::ApplicationWorld,
                          [watch = QPointer(this), page, target](const QVariant &answer) {
                              if (!watch || answer.typeId() != QMetaType::QString)
                                  return;
                              if (pageSawFormSentTo(answer.toString().toUtf8(), target))
                                  Q_EMIT watch->formSent(page, target);
                          });
}

} // namespace Scrivolt
