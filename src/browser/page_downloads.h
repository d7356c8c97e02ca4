#pragma once

#include <QObject>
#include <QPointer>

class QWebEngineDownloadRequest;
class QWebEngineProfile;
class QWidget;

namespace Scrivolt {

// What becomes of a download that a site starts (a link with `download`, a
// response sent as an attachment): the author is asked where to save it,
// under a safe name in the downloads folder, and the save dialog asks before
// any file is replaced. A download the author declines, or one that comes
// while the question about another is open, is refused; each outcome is a
// notice, so no download goes without a word.
class PageDownloads final : public QObject
{
    Q_OBJECT

public:
    // Follows the downloads of the profile, asking over the window of view.
    PageDownloads(QWebEngineProfile *profile, QWidget *view);

    // The name a download is offered under: the site's name for it with
    // no folder part, control character or leading dot, never empty.
    static QString safeFileName(const QString &suggested);

private:
    void ask(QWebEngineDownloadRequest *download);
    void follow(QWebEngineDownloadRequest *download, const QString &path);

    QPointer<QWidget> m_view;
    bool m_asking = false;
};

} // namespace Scrivolt
