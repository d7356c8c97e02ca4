#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QLockFile;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;

namespace Scrivolt {

// The embedded browser's profile. What sites keep (cookies, their storage and
// the HTTP cache) lives in "Browser/" in the program folder, so a site's login
// outlasts the run and moves with the folder. Where that folder cannot be made
// or written, the browser runs off the record for the run and says so once.
class BrowserProfile final : public QObject
{
    Q_OBJECT

public:
    // The folder in the program folder that holds the browser's data.
    static QString folderName() { return QStringLiteral("Browser"); }

    explicit BrowserProfile(QObject *parent = nullptr);
    ~BrowserProfile() override;

    // Whether what sites store now is kept for the next run.
    bool isPersistent() const { return !m_folder.isEmpty(); }

    // Makes the view show pages of this profile from now on.
    void attach(QWebEngineView *view);

    // Forgets the cookies, storage and cache of every site. The view goes on
    // with a clean page at the address it showed. The forgetting is made to
    // last before anything is cleared, so that a crash part-way brings none
    // of the old data back at the next start.
    void forgetSiteData();

Q_SIGNALS:
    // The view shows a new page: once when attached, and again after each
    // forgetting. Whatever is tied to the page itself, rather than to the
    // view, is tied again here.
    void pageChanged(QWebEnginePage *page);

private:
    static QString cannotKeepNotice();
    void runOffTheRecord(const QString &notice);
    void open(int generation);
    QWebEnginePage *newPage();

    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QWebEngineProfile> m_profile;
    // The generation folder the profile keeps its data in; empty when off the record.
    QString m_folder;
    int m_generation = 0;
    QPointer<QWebEngineView> m_view;
    QPointer<QWebEnginePage> m_page;
};

} // namespace Scrivolt
