// What a screen reader finds in the real windows and dialogs: every control
// that takes the keyboard has a name, the lists and the progress bar are
// named, and a site's mark is read out with its item.

#include "app/main_window.h"
#include "common/dialog_driver.h"
#include "common/file_bytes.h"
#include "common/profile_choice.h"
#include "platform/notices.h"
#include "platform/program_folder.h"
#include "profiles/widgets/article_editor_dialog.h"
#include "profiles/widgets/article_manager_dialog.h"
#include "profiles/article_profile.h"
#include "profiles/profile_file.h"
#include "sites/catalogue/widgets/site_list.h"
#include "sites/submissions/submission_log.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

using namespace Scrivolt;
using namespace Qt::StringLiterals;

namespace {

QString describe(QAccessibleInterface *node)
{
    const QObject *object = node->object();
    const QString name = object && !object->objectName().isEmpty()
                             ? object->objectName()
                             : QString::fromLatin1(object ? object->metaObject()->className()
                                                          : "item");
    return u"%1 (role %2)"_s.arg(name).arg(int(node->role()));
}

// The controls under a window that a screen reader would announce without a
// name: those that take the focus, and every list, tree and progress bar.
// The browser's content is the page's own and is not looked into.
void collectUnnamed(QAccessibleInterface *node, QStringList &unnamed, int depth = 0)
{
    if (!node || !node->isValid() || depth > 40 || node->state().invisible)
        return;
    if (qobject_cast<QWebEngineView *>(node->object()))
        return;
    const QAccessible::Role role = node->role();
    const bool mustBeNamed = node->state().focusable || role == QAccessible::List ||
                             role == QAccessible::Tree || role == QAccessible::ProgressBar;
    if (mustBeNamed && node->text(QAccessible::Name).trimmed().isEmpty())
        unnamed.append(describe(node));
    // A list's rows are its own: their names are the items' texts.
    if (role == QAccessible::List || role == QAccessible::Tree)
        return;
    for (int index = 0; index < node->childCount(); ++index)
        collectUnnamed(node->child(index), unnamed, depth + 1);
}

QStringList unnamedControls(QWidget *window)
{
    QStringList unnamed;
    collectUnnamed(QAccessible::queryAccessibleInterface(window), unnamed);
    return unnamed;
}

QString nameOf(QWidget *widget)
{
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(widget);
    return node ? node->text(QAccessible::Name) : QString();
}

// The accessible row of a list that shows the text.
QAccessibleInterface *listRow(QListWidget *list, const QString &text)
{
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(list);
    for (int index = 0; node && index < node->childCount(); ++index) {
        QAccessibleInterface *row = node->child(index);
        if (row && row->text(QAccessible::Name) == text)
            return row;
    }
    return nullptr;
}

// Answers the modal dialog that the next call opens, whatever its class.
void whenAnyOpened(std::function<void(QWidget *)> f)
{
    whenOpened<QDialog>([f](QDialog *dialog) { f(dialog); });
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void mainWindowIsNamed();
    void dialogsAreNamed_data();
    void dialogsAreNamed();
    void profileEditorBoxesAreNamedByTheirLabels();
    void siteMarksAreReadOut();

private:
    void openWindow();
    void writeProfile(const QString &title);

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<MainWindow> m_window;
    QListWidget *m_list = nullptr;
};

void TestAccessibility::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    setProgramFolder(m_folder->path());
    writeBytes(programFile(u"scrivolthelp.html"_s), "<html><body>start</body></html>");
    writeBytes(programFile(u"addedlinks.txt"_s), "http://127.0.0.1:9/added\r\n");
    writeProfile(u"Ten Tips"_s);
}

void TestAccessibility::cleanup()
{
    m_window.reset();
    CurrentProfile = ArticleProfile();
}

void TestAccessibility::openWindow()
{
    m_window = std::make_unique<MainWindow>();
    m_list = m_window->findChild<QListWidget *>(u"List1"_s);
    QVERIFY(m_list);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestAccessibility::writeProfile(const QString &title)
{
    ArticleProfile profile;
    profile.title = title;
    QVERIFY(QDir().mkpath(programFile(u"Info"_s)));
    QVERIFY(writeProfileFile(profile));
}

void TestAccessibility::mainWindowIsNamed()
{
    openWindow();
    // The catalogue is missing: its notice shows, with the button that
    // dismisses it.
    Notices::post(u"Something to say"_s);
    QTRY_VERIFY(m_window->findChild<QWidget *>(u"dismissNotices"_s)->isVisible());
    QCOMPARE(unnamedControls(m_window.get()), QStringList());
    QCOMPARE(nameOf(m_list), u"Sites"_s);
    QCOMPARE(nameOf(m_window->findChild<QProgressBar *>(u"ProgressBar1"_s)), u"Page loading"_s);
    QCOMPARE(nameOf(m_window->findChild<QWidget *>(u"dismissNotices"_s)), u"Dismiss notices"_s);
}

void TestAccessibility::dialogsAreNamed_data()
{
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("dialogName");
    QTest::newRow("article manager") << u"mnuConDetail"_s << u"Form2"_s;
    QTest::newRow("add links") << u"Command2"_s << u"Form3"_s;
    QTest::newRow("about") << u"mnuRunAbout"_s << u"frmF2"_s;
    QTest::newRow("site memory") << u"mnuConSiteMemory"_s << u"SiteMemory"_s;
    QTest::newRow("forget site logins") << u"mnuFileForgetLogins"_s << QString();
    QTest::newRow("edit link") << u"mnuListEditLink"_s << QString();
}

void TestAccessibility::dialogsAreNamed()
{
    QFETCH(QString, opener);
    QFETCH(QString, dialogName);
    openWindow();

    bool checked = false;
    whenAnyOpened([&](QWidget *dialog) {
        if (!dialogName.isEmpty())
            QCOMPARE(dialog->objectName(), dialogName);
        QCOMPARE(unnamedControls(dialog), QStringList());
        checked = true;
        static_cast<QDialog *>(dialog)->reject();
    });
    if (auto *button = m_window->findChild<QPushButton *>(opener)) {
        QTest::mouseClick(button, Qt::LeftButton);
    } else if (opener.startsWith(u"mnuList")) {
        // The added link's context menu, as a right click opens it.
        const int row = m_list->count() - 1;
        const QPoint at = m_list->visualItemRect(m_list->item(row)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, m_list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(m_list->viewport(), &event);
        QMenu *menu = static_cast<SiteList *>(m_list)->contextMenu();
        QVERIFY(menu);
        QAction *action = menu->findChild<QAction *>(opener);
        QVERIFY(action);
        menu->close();
        action->trigger();
    } else {
        m_window->findChild<QAction *>(opener)->trigger();
    }
    QVERIFY(checked);
}

void TestAccessibility::profileEditorBoxesAreNamedByTheirLabels()
{
    openWindow();
    bool checked = false;
    whenOpened<ArticleManagerDialog>([&](ArticleManagerDialog *manager) {
        QCOMPARE(nameOf(child<QListWidget>(manager, u"List1"_s)), u"Select An Article"_s);
        whenOpened<ArticleEditorDialog>([&](ArticleEditorDialog *editor) {
            QCOMPARE(unnamedControls(editor), QStringList());
            for (int field = 1; field <= ProfileFieldCount; ++field) {
                QWidget *box = child<QWidget>(editor, u"Text%1"_s.arg(field));
                QCOMPARE(nameOf(box), fieldLabel(field));
            }
            editor->reject();
            checked = true;
        });
        QTest::mouseClick(child<QPushButton>(manager, u"Command1"_s), Qt::LeftButton);
        manager->reject();
    });
    m_window->findChild<QAction *>(u"mnuConDetail"_s)->trigger();
    QVERIFY(checked);
}

void TestAccessibility::siteMarksAreReadOut()
{
    writeBytes(programFile(u"submissions.csv"_s),
               SubmissionLog::headerLine() + "2026-03-10 09:00:00,Ten Tips,isnare,,,,Marked\r\n");
    openWindow();
    chooseProfile(m_window.get(), u"Ten Tips"_s);
    QTRY_VERIFY(m_list->item(2)->data(SiteList::SubmittedRole).isValid());

    QAccessibleInterface *marked = listRow(m_list, u"isnare"_s);
    QAccessibleInterface *unmarked = listRow(m_list, u"ideamarketers"_s);
    QVERIFY(marked && unmarked);
    QCOMPARE(marked->text(QAccessible::Description), u"Submitted on 2026-03-10 09:00"_s);
    QCOMPARE(unmarked->text(QAccessible::Description), u"Not submitted"_s);
}

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
