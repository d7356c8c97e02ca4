#include "browser/browser_profile.h"

#include "browser/browser_page.h"
#include "browser/page_downloads.h"

#include "platform/notices.h"
#include "platform/program_folder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QThread>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace Scrivolt {

namespace {

constexpr QFile::Permissions OwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// Enough for the pages of a few dozen sites, small enough that the program
// folder stays quick to copy.
constexpr int HttpCacheBytes = 64 * 1024 * 1024;

// How long a closing program waits at most for the browser to put the last
// cookies on disk. It takes milliseconds unless the machine is very busy.
constexpr int CookieWriteWaitMs = 5000;

QString storageName()
{
    return QStringLiteral("Browser");
}

QString rootFolder()
{
    return programFile(BrowserProfile::folderName());
}

QString generationFolder(int generation)
{
    return rootFolder() + QLatin1Char('/') + QString::number(generation);
}

// The data lives in numbered folders below Browser/: the highest number is in
// use, and a lower one is what Forget Site Logins left behind. A profile that
// has just been released may still write for a moment, so a forgotten folder
// is never reused; one the run could not remove goes at the next start, when
// nothing can be writing to it.
QList<int> generations()
{
    QList<int> found;
    const QStringList names =
        QDir(rootFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &name : names) {
        bool number = false;
        const int generation = name.toInt(&number);
        if (number && generation > 0 && QString::number(generation) == name)
            found.append(generation);
    }
    std::sort(found.begin(), found.end());
    return found;
}

bool makeOwnerOnlyFolder(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return true;
    if (info.exists() || info.isSymLink())
        return false;
    return QDir().mkdir(path, OwnerOnly);
}

// Puts what was just made or renamed in the folder on the disk, so that it
// outlasts a power cut as well as a crash.
void syncFolder(const QString &folder)
{
#ifdef Q_OS_UNIX
    const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
#else
    Q_UNUSED(folder);
#endif
}

// Whether a file can be made and written in the folder. The permission bits
// alone do not say it: they do not stop the superuser, and they know nothing
// of a full disk or a file system mounted read-only.
bool canWriteIn(const QString &folder)
{
    QTemporaryFile probe(folder + QStringLiteral("/.probe-XXXXXX"));
    return probe.open() && probe.write("-", 1) == 1 && probe.flush();
}

// Whether this process holds the file open. Linux lists a process's open
// files in /proc; where nothing is listed, the answer is no.
bool isOpenHere(const QString &path)
{
    const QString file = QFileInfo(path).canonicalFilePath();
    if (file.isEmpty())
        return false;
    const QFileInfoList descriptors =
        QDir(QStringLiteral("/proc/self/fd"))
            .entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    return std::any_of(descriptors.cbegin(), descriptors.cend(), [&](const QFileInfo &descriptor) {
        return descriptor.symLinkTarget() == file;
    });
}

// The browser keeps the cookies it is given in memory and writes them to its
// database in batches, half a minute apart, and once more when the profile
// is released. That last write is set off from the browser's network thread,
// which the browser's own shutdown at the end of the program does not wait
// for: on a busy machine the program ended first and the login set just
// before closing was lost. The database is closed right after that write, so
// the profile is truly released once nothing holds it open.
void waitUntilCookiesAreWritten(const QString &folder)
{
    const QString database = folder + QStringLiteral("/Storage/Cookies");
    const QDeadlineTimer deadline(CookieWriteWaitMs);
    while (isOpenHere(database) && !deadline.hasExpired())
        QThread::msleep(5);
}

// Qt's profile makes a folder of its own in the user's application data
// before it is told where its data goes, and leaves a settings file there once
// it has been told. Nothing of the user's is in it, but the browser's data
// belongs in the program folder alone, so the stray folder is removed.
void removeStrayDefaultFolder()
{
    const QString appDataPath = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString engine = QStringLiteral("QtWebEngine");
    const QString stray = engine + QLatin1Char('/') + storageName();
    QDir appData(appDataPath);
    if (appDataPath.isEmpty() || !appData.exists(stray))
        return;
    QDir(appData.filePath(stray)).removeRecursively();
    // Only folders left empty go; the key file may share the outer one.
    appData.rmdir(engine);
    QDir().rmdir(appData.path());
}

} // namespace

BrowserProfile::BrowserProfile(QObject *parent) : QObject(parent)
{
    const QString root = rootFolder();
    if (QFileInfo(root).isDir())
        QFile::setPermissions(root, OwnerOnly);
    if (!makeOwnerOnlyFolder(root)) {
        runOffTheRecord(cannotKeepNotice());
        return;
    }
    // The browser's stores take one reader at a time: a second Scrivolt on
    // the same program folder goes without them rather than fight over them.
    m_lock = std::make_unique<QLockFile>(root + QStringLiteral("/lock"));
    if (!m_lock->tryLock()) {
        const bool inUse = m_lock->error() == QLockFile::LockFailedError;
        m_lock.reset();
        runOffTheRecord(inUse ? tr("Another Scrivolt keeps the browser's data in \"%1\"; in "
                                   "this one, site logins last until it closes.")
                                    .arg(QDir::toNativeSeparators(root))
                              : cannotKeepNotice());
        return;
    }
    const QList<int> found = generations();
    open(found.isEmpty() ? 1 : found.last());
    if (isPersistent())
        for (const int older : found)
            if (older < m_generation)
                QDir(generationFolder(older)).removeRecursively();
}

BrowserProfile::~BrowserProfile()
{
    // The page must go before its profile; the view may have taken it along already.
    delete m_page;
    const QString folder = m_folder;
    m_profile.reset();
    if (folder.isEmpty())
        return;
    // The folder stays locked until the browser has let go of it.
    waitUntilCookiesAreWritten(folder);
    removeStrayDefaultFolder();
}

QString BrowserProfile::cannotKeepNotice()
{
    return tr("The browser cannot keep its data in \"%1\"; site logins last until Scrivolt "
              "closes.")
        .arg(QDir::toNativeSeparators(rootFolder()));
}

void BrowserProfile::runOffTheRecord(const QString &notice)
{
    m_folder.clear();
    m_profile = std::make_unique<QWebEngineProfile>();
    Notices::post(notice);
}

void BrowserProfile::open(int generation)
{
    m_generation = generation;
    const QString folder = generationFolder(generation);
    if (!makeOwnerOnlyFolder(folder) || !canWriteIn(folder)) {
        runOffTheRecord(cannotKeepNotice());
        return;
    }
    // A leftover of a run that ended before it could clean up.
    removeStrayDefaultFolder();
    m_profile = std::make_unique<QWebEngineProfile>(storageName());
    m_profile->setPersistentStoragePath(folder + QStringLiteral("/Storage"));
    m_profile->setCachePath(folder + QStringLiteral("/Cache"));
    m_profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
    m_profile->setHttpCacheMaximumSize(HttpCacheBytes);
    // Many sites keep a login in a cookie without an expiry date, which a
    // browser drops when it closes; kept, it spares logging in again at every
    // start. Forget Site Logins is the way to end them all.
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::ForcePersistentCookies);
    m_folder = folder;
}

QWebEnginePage *BrowserProfile::newPage()
{
    m_page = new BrowserPage(m_profile.get(), m_view);
    // One for each profile, which it goes with.
    new PageDownloads(m_profile.get(), m_view);
    return m_page;
}

void BrowserProfile::attach(QWebEngineView *view)
{
    m_view = view;
    view->setPage(newPage());
    Q_EMIT pageChanged(m_page);
}

void BrowserProfile::forgetSiteData()
{
    // A page waiting on its dialog is in the midst of a call that must
    // return before the page may go: the dialog is answered first, as one
    // the author leaves, so that the page cannot hold the forgetting off by
    // asking again.
    if (auto *page = qobject_cast<BrowserPage *>(m_page); page && page->showsDialog()) {
        page->leavePage();
        page->afterDialog([this] { forgetSiteData(); });
        return;
    }
    const QUrl shown = m_view ? m_view->url() : QUrl();
    const QString forgotten = m_folder;
    // The next generation's folder is made before anything else: from then
    // on every start opens it and removes the one forgotten, so a crash at
    // any later point brings none of the old data back. Where it cannot be
    // made, the data on disk cannot be forgotten for good; this run goes on
    // off the record, and the user is told.
    bool durable = forgotten.isEmpty();
    if (!durable) {
        durable = makeOwnerOnlyFolder(generationFolder(m_generation + 1));
        if (durable)
            syncFolder(rootFolder());
    }

    // Should the profile write once more after its release, it writes empty
    // stores into a folder that is no longer read.
    m_profile->cookieStore()->deleteAllCookies();
    m_profile->clearHttpCache();
    m_profile->clearAllVisitedLinks();
    delete m_page;
    m_profile.reset();

    if (forgotten.isEmpty()) {
        // Off the record the data went with the profile; a fresh one is all it takes.
        m_profile = std::make_unique<QWebEngineProfile>();
    } else if (!durable) {
        runOffTheRecord(
            tr("The logins kept in \"%1\" could not be forgotten for good, since no folder "
               "can be made there; they are gone for this run, but the next start of "
               "Scrivolt will have them again.")
                .arg(QDir::toNativeSeparators(rootFolder())));
    } else {
        open(m_generation + 1);
        QDir(forgotten).removeRecursively();
    }
    if (!m_view)
        return;
    m_view->setPage(newPage());
    Q_EMIT pageChanged(m_page);
    if (shown.isValid() && !shown.isEmpty())
        m_page->load(shown);
}

} // namespace Scrivolt
