/*
 * Asks where to save each download of a profile and posts a notice of how it ended. A request
 * enters at ask(), which cleans the suggested name and runs the save dialog, then cancels the
 * download or sets its target, hands it to follow() and accepts it. The dialog runs an event loop
 * of its own, in which further requests can arrive; m_asking is what turns those away.
 */
#include "browser/page_downloads.h"

#include "platform/notices.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWidget>

namespace Scrivolt {

PageDownloads::PageDownloads(QWebEngineProfile *profile, QWidget *view)
    : QObject(profile), m_view(view)
{
    // The profile is also the parent, so this object goes on answering requests for as long as the
    // profile lives.
    connect(profile, &QWebEngineProfile::downloadRequested, this, &PageDownloads::ask);
}

// Separators are replaced before leading dots are stripped: "../a/b.txt" becomes ".._a_b.txt" and
// then "_a_b.txt". A name of dots alone ends up empty and is offered as "download".
QString PageDownloads::safeFileName(const QString &suggested)
{
    QString name;
    for (const QChar c : suggested) {
        // Format characters are invisible, and some reverse the reading direction, so a file's
        // ending could look like another one.
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control ||
            c.category() == QChar::Other_Format)
            name += u'_';
        else
            name += c;
    }
    name = name.trimmed();
    // A leading dot would hide the file, or make it ".." of its folder.
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    constexpr qsizetype Longest = 200;
    // Keeps the end rather than the start, so that the extension survives: a name of 250
    // characters loses its first 50.
    if (name.size() > Longest)
        name = name.right(Longest);
    return name.isEmpty() ? QStringLiteral("download") : name;
}

void PageDownloads::ask(QWebEngineDownloadRequest *download)
{
    const QString name = safeFileName(download->suggestedFileName());
    if (m_asking) {
        download->cancel();
        Notices::post(tr("The download of \"%1\" was refused: the question where to save "
                         "another one is still open.")
                          .arg(name));
        return;
    }
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();

    // The view may be gone by now; the dialog then has no parent window.
    QFileDialog dialog(m_view ? m_view->window() : nullptr, tr("Save Download"),
                       QDir(folder).filePath(name));
    dialog.setObjectName(QStringLiteral("saveDownload"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Must be set before exec() and cleared right after it: left set, it would refuse every later
    // download.
    m_asking = true;
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    m_asking = false;
    if (!chosen) {
        download->cancel();
        Notices::post(tr("The download of \"%1\" was not saved.").arg(name));
        return;
    }
    const QFileInfo target(dialog.selectedFiles().constFirst());
    // Qt takes a new folder and file name only until the download is accepted.
    download->setDownloadDirectory(target.absolutePath());
    download->setDownloadFileName(target.fileName());
    // Connected before accept(), so that no change of state is missed.
    follow(download, target.absoluteFilePath());
    download->accept();
}

void PageDownloads::follow(QWebEngineDownloadRequest *download, const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    // Downloads cancelled in ask() never get this connection, so they are not reported twice.
    connect(download, &QWebEngineDownloadRequest::stateChanged, this,
            [download, shown](QWebEngineDownloadRequest::DownloadState state) {
                switch (state) {
                case QWebEngineDownloadRequest::DownloadCompleted:
                    Notices::post(tr("Saved the download as \"%1\".").arg(shown));
                    break;
                case QWebEngineDownloadRequest::DownloadInterrupted:
                    Notices::post(tr("The download into \"%1\" stopped: %2")
                                      .arg(shown, download->interruptReasonString()));
                    break;
                case QWebEngineDownloadRequest::DownloadCancelled:
                    Notices::post(tr("The download into \"%1\" was cancelled.").arg(shown));
                    break;
                case QWebEngineDownloadRequest::DownloadRequested:
                case QWebEngineDownloadRequest::DownloadInProgress:
                    break;
                }
            });
}

} // namespace Scrivolt
