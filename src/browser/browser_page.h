#pragma once

#include <QPointer>
#include <QWebEnginePage>

#include <functional>

class QEventLoop;

namespace Scrivolt {

class PageDialogBox;

// The page of the embedded browser. Scrivolt has one window, so a link or a
// script that asks for a new window or tab has its address opened here
// instead; log-in and submit flows that open a window keep working. A
// page's request to close its window is not the program's to grant.
//
// A page's dialogs (alert, confirm, prompt, and the question before leaving
// it) are shown in a box of the program's own that never holds the window:
// Stop, "Next" and choosing a site answer it as its Cancel does (a question
// before leaving, by letting the page go) and go on.
// From a page's second dialog on, the box offers to stop the dialogs of
// that page; the page's later ones are then answered at once, as their
// Cancel would (a question before leaving lets it go).
class BrowserPage final : public QWebEnginePage
{
    Q_OBJECT

public:
    explicit BrowserPage(QWebEngineProfile *profile, QObject *parent = nullptr);
    explicit BrowserPage(QObject *parent = nullptr);
    ~BrowserPage() override;

    // Whether a dialog of the page is showing. The page is waiting on it,
    // and must not be deleted until it has been answered.
    bool showsDialog() const { return m_dialogLoop != nullptr; }
    // Answers the dialog showing, if any, as its Cancel does.
    void closeDialog();
    // The program leaves the page, or stops it: a dialog showing is
    // answered as its Cancel does (a question before leaving, by letting the
    // page go), and so is every later one until a page has loaded.
    void leavePage();
    // Runs f once no dialog of the page is showing, from the event loop.
    void afterDialog(std::function<void()> f);

    void triggerAction(WebAction action, bool checked = false) override;

Q_SIGNALS:
    // A form of the page, or of one of its frames, is being sent to target.
    void formSubmitted(const QUrl &target, bool topFrame);
    // The page's renderer has gone (it crashed, was killed, or hung asking
    // without end): the view shows nothing of it any more.
    void pageStopped();
    // The document of the top frame has been parsed (its DOMContentLoaded):
    // its elements are all there, while what they show (images, frames,
    // scripts that load late) may still be on its way.
    void documentParsed();

protected:
    QWebEnginePage *createWindow(WebWindowType type) override;
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg,
                          const QString &defaultValue, QString *result) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                  int lineNumber, const QString &sourceID) override;

private:
    enum class DialogKind
    {
        Alert,
        Confirm,
        Prompt,
        Leave
    };
    // Shows the dialog and waits for its answer, with the window working on.
    bool runDialog(DialogKind kind, const QUrl &origin, const QString &message,
                   const QString &defaultValue, QString *result);
    // A new page of another origin, or one the program opened: its dialogs
    // are counted afresh.
    void forgetDialogs();
    void followLoads();
    void endRenderer();

    QPointer<PageDialogBox> m_dialog;
    QEventLoop *m_dialogLoop = nullptr;
    int m_dialogsShown = 0;
    bool m_dialogsStopped = false;
    bool m_leaving = false;
    int m_askedWhileLeaving = 0;
    bool m_closedByLeaving = false;
    bool m_endingRenderer = false;
    // The page the program is opening, until it has loaded.
    QUrl m_opening;
    QList<std::function<void()>> m_afterDialog;
};

} // namespace Scrivolt
