/*
 * Records the load state, address, title and password box of one page, and words them for the
 * window title, status line and tooltip. Signals tied in followPage() update the fields and end in
 * changed(), which carries no data: a listener reads the texts again, and they are made afresh
 * from the fields. The password check answers later, so each question carries the value of m_loads
 * at the time. A new page or a new load raises that number, and an answer with an old one is
 * dropped.
 */
#include "browser/page_status.h"

#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineScript>

using namespace Qt::StringLiterals;

namespace Scrivolt {

namespace {

// Whether the document, or a frame of it that the page may read, holds a
// password box. Run in the program's own world, out of the page's reach.
const QString PasswordBoxScript = uR"((function () {
    function holds(doc) {
        try {
            if (doc.querySelector('input[type=password]'))
                return true;
            for (const frame of doc.querySelectorAll('iframe, frame')) {
                let inner = null;
                try { inner = frame.contentDocument; } catch (e) { inner = null; }
                if (inner && holds(inner))
                    return true;
            }
        } catch (e) {
        }
        return false;
    }
    return holds(document);
})())"_s;

// Gives a local file as a plain path, and keeps a user name or password in the address off the
// screen.
QString shownAddress(const QUrl &url)
{
    if (url.isLocalFile())
        return url.toLocalFile();
    return url.toDisplayString(QUrl::RemoveUserInfo);
}

} // namespace

PageStatus::PageStatus(QObject *parent) : QObject(parent) {}

void PageStatus::followPage(QWebEnginePage *page)
{
    // Without this, late signals of the old page would overwrite what is recorded of the new one.
    if (m_page)
        m_page->disconnect(this);
    m_page = page;
    ++m_loads;
    m_passwordBox = false;
    if (!page)
        return;
    // The signals tell only of later changes, so what the page already has is copied here.
    m_url = page->url();
    m_title = page->title();
    connect(page, &QWebEnginePage::loadingChanged, this, &PageStatus::onLoadingChanged);
    connect(page, &QWebEnginePage::titleChanged, this, &PageStatus::onTitleChanged);
    connect(page, &QWebEnginePage::urlChanged, this, &PageStatus::onUrlChanged);
    Q_EMIT changed();
}

void PageStatus::onLoadingChanged(const QWebEngineLoadingInfo &info)
{
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        // Raised before anything else, so an answer still on its way from the document being left
        // cannot mark the new one.
        ++m_loads;
        m_load = Load::Loading;
        m_url = info.url();
        m_failure.clear();
        m_passwordBox = false;
        break;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        m_load = Load::Loaded;
        // The answer comes after the changed() below; if a box is found, a second changed() brings
        // the warning.
        checkPasswordBoxes();
        break;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        // A site opened while another was loading stops that one first;
        // its end may come after the new load began.
        if (info.url() != m_url)
            return;
        m_load = Load::Stopped;
        break;
    case QWebEngineLoadingInfo::LoadFailedStatus: {
        m_load = Load::Failed;
        m_url = info.url();
        QString reason = info.errorString().trimmed();
        // An HTTP error 404 with the text "Not Found" gives "the site answered with error 404 (Not
        // Found)". Other failures give their own text, or "error" and the number where there is
        // none.
        if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain)
            reason = reason.isEmpty() ? tr("the site answered with error %1").arg(info.errorCode())
                                      : tr("the site answered with error %1 (%2)")
                                            .arg(info.errorCode())
                                            .arg(reason);
        m_failure = reason.isEmpty() ? tr("error %1").arg(info.errorCode()) : reason;
        break;
    }
    }
    Q_EMIT changed();
}

void PageStatus::onTitleChanged(const QString &title)
{
    m_title = title;
    Q_EMIT changed();
}

void PageStatus::onUrlChanged(const QUrl &url)
{
    // The start of a load has often stored this address already; returning here spares listeners a
    // needless update.
    if (url == m_url)
        return;
    m_url = url;
    Q_EMIT changed();
}

void PageStatus::checkPasswordBoxes()
{
    if (!m_page)
        return;
    const quint64 load = m_loads;
    m_page->runJavaScript(PasswordBoxScript, QWebEngineScript::ApplicationWorld,
                          [status = QPointer<PageStatus>(this), load](const QVariant &result) {
                              if (!status || status->m_loads != load)
                                  return;
                              const bool found = result.toBool();
                              // The check can be repeated on the same page, and an unchanged
                              // answer stays silent.
                              if (found == status->m_passwordBox)
                                  return;
                              status->m_passwordBox = found;
                              Q_EMIT status->changed();
                          });
}

QString PageStatus::windowTitle() const
{
    // A page without a title of its own is titled by its address, which
    // the status line shows anyway.
    const QString title = m_title.trimmed();
    // The last test catches a title that is the address without its scheme, such as
    // "example.org/form".
    if (title.isEmpty() || title == m_url.toString() || title == shownAddress(m_url) ||
        m_url.toString().endsWith(title))
        return u"Scrivolt"_s;
    return tr("%1 - Scrivolt").arg(title);
}

QString PageStatus::line() const
{
    const QString address = shownAddress(m_url);
    // The state of the load comes before the password warning: a failed or stopped load returns
    // from the switch and never reaches it.
    switch (m_load) {
    case Load::Loading:
        return tr("Loading %1 ... (Esc stops it)").arg(address);
    case Load::Failed:
        // One arg() call fills both places. In two calls, a "%2F" within the address would be read
        // as the place for the reason.
        return tr("%1 could not be loaded: %2. F5 tries again.").arg(address, m_failure);
    case Load::Stopped:
        return tr("Loading %1 was stopped. F5 loads it again.").arg(address);
    case Load::None:
    case Load::Loaded:
        break;
    }
    if (address.isEmpty())
        return {};
    if (passwordWithoutHttps())
        return tr("Not secure: %1").arg(address);
    return address;
}

QString PageStatus::toolTip() const
{
    const QString address = shownAddress(m_url);
    // Unlike line(), this also warns after a failed or stopped load, if a password box is on
    // record.
    if (m_load != Load::Loading && passwordWithoutHttps())
        return tr("This page asks for a password, but it is not https: what is typed into it "
                  "can be read on its way to the site.\n%1")
            .arg(address);
    return address;
}

} // namespace Scrivolt
