#include "browser/browser_page.h"

#include "browser/page_dialog_box.h"
#include "browser/page_permissions.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include <signal.h>

using namespace Qt::StringLiterals;

namespace Scrivolt {

namespace {
// How often a page left or stopped may ask again before it counts as a page
// that asks without end.
constexpr int AskedWhileLeaving = 20;

// What the program's own world of a parsed document tells the program, by
// the console the page's scripts can neither read nor write to: a text of
// this run that the page cannot know.
const QString &parsedMessage()
{
    static const QString text =
        u"scrivolt: document parsed "_s +
        QString::number(QRandomGenerator::system()->generate64(), 36) +
        QString::number(QRandomGenerator::system()->generate64(), 36);
    return text;
}
} // namespace

BrowserPage::BrowserPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
{
    followLoads();
}

BrowserPage::BrowserPage(QObject *parent) : QWebEnginePage(parent)
{
    followLoads();
}

void BrowserPage::followLoads()
{
    new PagePermissions(this);
    const QString parsedName = u"scrivolt-document-parsed"_s;
    if (scripts().find(parsedName).isEmpty()) {
        QWebEngineScript parsed;
        parsed.setName(parsedName);
        parsed.setInjectionPoint(QWebEngineScript::DocumentReady);
        parsed.setWorldId(QWebEngineScript::ApplicationWorld);
        parsed.setRunsOnSubFrames(false);
        parsed.setSourceCode(
            u"console.debug("_s +
            QString::fromUtf8(QJsonDocument(QJsonArray{parsedMessage()}).toJson(QJsonDocument::Compact)) +
            u"[0]);"_s);
        scripts().insert(parsed);
    }
    connect(this, &QWebEnginePage::loadFinished, this, [this] {
        m_leaving = false;
        m_askedWhileLeaving = 0;
        m_opening.clear();
    });
    connect(this, &QWebEnginePage::renderProcessTerminated, this, [this] {
        m_leaving = false;
        m_askedWhileLeaving = 0;
        closeDialog();
        if (std::exchange(m_endingRenderer, false) && m_opening.isValid()) {
            // The page the program was opening goes on in a renderer of its own.
            QTimer::singleShot(0, this, [this, url = m_opening] { load(url); });
            return;
        }
        Q_EMIT pageStopped();
    });
}

void BrowserPage::endRenderer()
{
    const qint64 pid = renderProcessPid();
    if (pid <= 0 || m_endingRenderer)
        return;
    m_endingRenderer = true;
    ::kill(pid_t(pid), SIGKILL);
}

BrowserPage::~BrowserPage()
{
    delete m_dialog;
}

QWebEnginePage *BrowserPage::createWindow(WebWindowType type)
{
    Q_UNUSED(type);
    // Handing back this page makes the browser load the new window's
    // address here, as a navigation of the page on display.
    return this;
}

bool BrowserPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (type == NavigationTypeFormSubmitted)
        Q_EMIT formSubmitted(url, isMainFrame);
    if (isMainFrame && type == NavigationTypeTyped)
        m_opening = url;
    if (isMainFrame && (type == NavigationTypeTyped ||
                        url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment) !=
                            this->url().adjusted(QUrl::RemovePath | QUrl::RemoveQuery |
                                                 QUrl::RemoveFragment))) {
        // The program opens another page: a dialog still showing is
        // answered, and the next page's dialogs are its own.
        leavePage();
        forgetDialogs();
    }
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

void BrowserPage::triggerAction(WebAction action, bool checked)
{
    // Stop, Reload, Back and Forward always work, also while the page
    // waits on a dialog. A page stopped while it asks is answered at once
    // until a page has loaded again; one stopped while it asks nothing
    // keeps its dialogs.
    if ((action == Stop || action == Reload || action == ReloadAndBypassCache ||
         action == Back || action == Forward) &&
        showsDialog())
        leavePage();
    QWebEnginePage::triggerAction(action, checked);
}

void BrowserPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level,
                                           const QString &message, int lineNumber,
                                           const QString &sourceID)
{
    if (message == parsedMessage()) {
        // Told only of a document still loading: the message of a document
        // that has finished since may come after the next navigation began.
        runJavaScript(u"document.readyState"_s, QWebEngineScript::ApplicationWorld,
                      [page = QPointer<BrowserPage>(this)](const QVariant &state) {
                          if (page && state.toString() == u"interactive")
                              Q_EMIT page->documentParsed();
                      });
        return;
    }
    QWebEnginePage::javaScriptConsoleMessage(level, message, lineNumber, sourceID);
}

void BrowserPage::javaScriptAlert(const QUrl &securityOrigin, const QString &msg)
{
    runDialog(DialogKind::Alert, securityOrigin, msg, {}, nullptr);
}

bool BrowserPage::javaScriptConfirm(const QUrl &securityOrigin, const QString &msg)
{
    // The engine asks whether to leave a page that wants to keep its
    // visitor in these words.
    const bool leave =
        msg == QCoreApplication::translate("QWebEnginePage",
                                           "Are you sure you want to leave this page? Changes "
                                           "that you made may not be saved.");
    return runDialog(leave ? DialogKind::Leave : DialogKind::Confirm, securityOrigin, msg, {},
                     nullptr);
}

bool BrowserPage::javaScriptPrompt(const QUrl &securityOrigin, const QString &msg,
                                   const QString &defaultValue, QString *result)
{
    return runDialog(DialogKind::Prompt, securityOrigin, msg, defaultValue, result);
}

bool BrowserPage::runDialog(DialogKind kind, const QUrl &origin, const QString &message,
                            const QString &defaultValue, QString *result)
{
    // One dialog at a time; one stopped is answered as its Cancel would be,
    // and a page stopped from asking may always be left.
    if (m_leaving && ++m_askedWhileLeaving > AskedWhileLeaving) {
        // A page that asks without end keeps its renderer so busy that no
        // other page can take its place: it is ended, as a page that hangs.
        endRenderer();
        return false;
    }
    if (m_dialogsStopped || m_leaving || showsDialog())
        return kind == DialogKind::Leave;
    ++m_dialogsShown;
    m_closedByLeaving = false;
    const QPointer<PageDialogBox> box =
        new PageDialogBox(PageDialogBox::Kind(int(kind)), origin, message, defaultValue,
                          m_dialogsShown > 1, QWebEngineView::forPage(this));
    m_dialog = box;
    const QPointer<BrowserPage> self(this);
    QEventLoop loop;
    m_dialogLoop = &loop;
    connect(box, &QDialog::finished, &loop, &QEventLoop::quit);
    // A box that goes with its window, or with this page, ends the wait too.
    connect(box, &QObject::destroyed, &loop, &QEventLoop::quit);
    box->show();
    box->raise();
    box->activateWindow();
    loop.exec();
    if (!self)
        return false;
    m_dialogLoop = nullptr;

    bool answer = false;
    if (box) {
        answer = box->result() == QDialog::Accepted;
        // Asked whether to leave, and answered by the author's going
        // elsewhere: the page lets go, or no other page could take its place.
        if (kind == DialogKind::Leave && std::exchange(m_closedByLeaving, false))
            answer = true;
        if (box->stopsDialogs())
            m_dialogsStopped = true;
        if (result && answer)
            *result = box->text();
        box->deleteLater();
    }
    m_dialog = nullptr;
    if (!m_afterDialog.isEmpty()) {
        // From the event loop, once the engine has had the answer.
        QTimer::singleShot(0, this, [this] {
            const QList<std::function<void()>> waiting = std::exchange(m_afterDialog, {});
            for (const std::function<void()> &f : waiting)
                f();
        });
    }
    return answer;
}

void BrowserPage::closeDialog()
{
    if (m_dialog && m_dialog->isVisible())
        m_dialog->reject();
}

void BrowserPage::leavePage()
{
    // The page's script goes on once its dialog is answered, and may ask
    // again at once; until the next page has loaded, that is answered too.
    m_leaving = true;
    if (m_dialog && m_dialog->isVisible())
        m_closedByLeaving = true;
    closeDialog();
}

void BrowserPage::afterDialog(std::function<void()> f)
{
    if (!showsDialog()) {
        QTimer::singleShot(0, this, std::move(f));
        return;
    }
    m_afterDialog.append(std::move(f));
}

void BrowserPage::forgetDialogs()
{
    m_dialogsShown = 0;
    m_dialogsStopped = false;
}

} // namespace Scrivolt
