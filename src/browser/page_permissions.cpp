/*
 * Denies each permission or file access a page requests as soon as the request arrives, then posts
 * a notice naming the site and the thing asked for. From Qt 6.8 on a request is an object that
 * carries its own answer; before that it is an origin and a feature. The version checks pick one
 * form, and both pass through their asked() to the same refusalNotice(). The object is a child of
 * the page and so lasts as long as it does.
 */
#include "browser/page_permissions.h"

#include "platform/notices.h"

#include <QUrl>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEnginePage>
#include <QtGlobal>

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QWebEnginePermission>
#endif

namespace Scrivolt {

namespace {

// The functions here are not members of a QObject class, so this lends them the translation
// context of PagePermissions.
QString tr(const char *text)
{
    return PagePermissions::tr(text);
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
// The phrase completes "asked to ...", so each one has to begin with a bare verb.
QString asked(QWebEnginePermission::PermissionType type)
{
    using Type = QWebEnginePermission::PermissionType;
    switch (type) {
    case Type::Notifications:
        return tr("show notifications");
    case Type::Geolocation:
        return tr("know your location");
    case Type::MediaAudioCapture:
        return tr("use your microphone");
    case Type::MediaVideoCapture:
        return tr("use your camera");
    case Type::MediaAudioVideoCapture:
        return tr("use your camera and microphone");
    case Type::DesktopVideoCapture:
        return tr("record your screen");
    case Type::DesktopAudioVideoCapture:
        return tr("record your screen and its sound");
    case Type::MouseLock:
        return tr("take the mouse pointer");
    case Type::ClipboardReadWrite:
        return tr("read the clipboard");
    case Type::LocalFontsAccess:
        return tr("list your fonts");
    // Also catches types without a case of their own, such as those a later Qt may add, so their
    // refusal still gets a notice.
    default:
        return tr("use a part of your system");
    }
}
#else
// The switch has no default, which lets a compiler warn of a feature without a case; the last
// return serves any value not matched.
QString asked(QWebEnginePage::Feature feature)
{
    switch (feature) {
    case QWebEnginePage::Notifications:
        return tr("show notifications");
    case QWebEnginePage::Geolocation:
        return tr("know your location");
    case QWebEnginePage::MediaAudioCapture:
        return tr("use your microphone");
    case QWebEnginePage::MediaVideoCapture:
        return tr("use your camera");
    case QWebEnginePage::MediaAudioVideoCapture:
        return tr("use your camera and microphone");
    case QWebEnginePage::DesktopVideoCapture:
        return tr("record your screen");
    case QWebEnginePage::DesktopAudioVideoCapture:
        return tr("record your screen and its sound");
    case QWebEnginePage::MouseLock:
        return tr("take the mouse pointer");
    }
    return tr("use a part of your system");
}
#endif

} // namespace

PagePermissions::PagePermissions(QWebEnginePage *page) : QObject(page), m_page(page)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // The permission object holds all that is needed for the answer, so the handler does without
    // the page.
    connect(page, &QWebEnginePage::permissionRequested, this,
            [](QWebEnginePermission permission) {
                permission.deny();
                Notices::post(
                    refusalNotice(permission.origin(), asked(permission.permissionType())));
            });
#else
    connect(page, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl &origin, QWebEnginePage::Feature feature) {
                // Here the answer goes through the page and must repeat the origin and feature of
                // the request, to tell which one is denied.
                m_page->setFeaturePermission(origin, feature,
                                             QWebEnginePage::PermissionDeniedByUser);
                Notices::post(refusalNotice(origin, asked(feature)));
            });
#endif
    // File access is not among the permissions above but has a signal of its own, in either Qt
    // version.
    connect(page, &QWebEnginePage::fileSystemAccessRequested, this,
            [](QWebEngineFileSystemAccessRequest request) {
                request.reject();
                Notices::post(refusalNotice(request.origin(), tr("open your files")));
            });
}

// Only scheme, host and port are left: path, query, fragment and user name are cut, so a long
// address or a misleading user name cannot crowd out the host. A data address has no host and
// becomes "A page".
QString PagePermissions::siteName(const QUrl &origin)
{
    return origin.host().isEmpty()
               ? tr("A page")
               : origin.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment |
                                 QUrl::RemoveUserInfo)
                     .toDisplayString();
}

QString PagePermissions::refusalNotice(const QUrl &origin, const QString &asked)
{
    // Both texts go into one arg() call, so a "%2" inside the site's name is not taken for a place
    // to fill. Without a host the result reads "A page asked to show notifications; Scrivolt does
    // not allow it."
    return tr("%1 asked to %2; Scrivolt does not allow it.").arg(siteName(origin), asked);
}

} // namespace Scrivolt
