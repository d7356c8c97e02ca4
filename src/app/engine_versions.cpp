#include "app/engine_versions.h"

#include <QRegularExpression>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

#if QT_VERSION < QT_VERSION_CHECK(6, 6, 0)
#include <QWebEngineProfile>
#endif

namespace Scrivolt {

QString chromiumVersion()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    return QString::fromLatin1(qWebEngineChromiumVersion());
#else
    // Older engines name their version only in the user agent they send.
    static const QRegularExpression chrome(QStringLiteral("\\bChrome/([0-9]+(?:\\.[0-9]+)*)"));
    return chrome.match(QWebEngineProfile::defaultProfile()->httpUserAgent()).captured(1);
#endif
}

QString engineVersions()
{
    const QString qt = QStringLiteral("Qt ") + QString::fromLatin1(qVersion());
    const QString chromium = chromiumVersion();
    return chromium.isEmpty() ? qt : qt + QStringLiteral(", Chromium ") + chromium;
}

} // namespace Scrivolt
