/*
 * Drives the article manager and the article editor through mouse and key events, then compares
 * what the user would see with the files in the Info folder and with the global CurrentProfile. A
 * test writes profiles, opens the manager and clicks a button in it. A click that opens a modal
 * dialog returns after that dialog has closed, so the code that works in the dialog is handed to
 * whenOpened before the click. Tests share CurrentProfile, EditorMode, the program folder and the
 * key stores; init() and cleanup() reset the ones the tests set, so that no test depends on the
 * one before.
 */
#include "app/main_window.h"
#include "platform/program_folder.h"
#include "platform/text_file.h"
#include "platform/twips.h"
#include "profiles/widgets/article_editor_dialog.h"
#include "profiles/widgets/article_manager_dialog.h"
#include "profiles/editor_mode.h"
#include "profiles/password_protection.h"
#include "profiles/profile_file.h"
#include "profiles/profile_format.h"

#include "common/dialog_driver.h"
#include "common/file_bytes.h"
#include "fake_key_store.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <unistd.h>

using namespace Scrivolt;
using namespace Qt::StringLiterals;

namespace {

// Buttons are found by object name, not by caption, and the two dialogs use the same names:
// Command1 is Add... in the manager but OK in the editor. The dialog passed in decides which one
// is pressed.
void click(QWidget *dialog, const char *button)
{
    QTest::mouseClick(child<QPushButton>(dialog, QString::fromLatin1(button)), Qt::LeftButton);
}

// Types into a box of the editor as the user would, replacing what it held.
// Line breaks are typed as Return, with the modifiers given.
void type(ArticleEditorDialog *editor, int field, const QString &text,
          Qt::KeyboardModifiers lineBreak = Qt::NoModifier)
{
    // Boxes are named after the field number counted from 1, so field 20 is Text20. ProfileFields
    // counts from 0, which puts the same field at index 19 there.
    QWidget *box = child<QWidget>(editor, QStringLiteral("Text%1").arg(field));
    // One-line fields are QLineEdit and fields 2, 3 and 18 are QPlainTextEdit. The two classes
    // have no common base with clear(), hence the casts.
    if (auto *line = qobject_cast<QLineEdit *>(box))
        line->clear();
    else
        qobject_cast<QPlainTextEdit *>(box)->clear();
    box->setFocus();
    // "a\n\nb" splits into three parts, the middle one empty, and so is typed with two Returns. An
    // empty text gives a single empty part: nothing is typed and the box is left cleared.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Return goes before each part except the first, so the text gets no line break at its
        // end.
        if (i > 0)
            QTest::keyClick(box, Qt::Key_Return, lineBreak);
        QTest::keyClicks(box, lines.at(i));
    }
}

// A box of several lines gives its line breaks back as a single \n, while the profile file holds
// CR LF. Expected values for boxes are therefore written with \n and those for saved fields with
// \r\n.
QString boxText(ArticleEditorDialog *editor, int field)
{
    QWidget *box = child<QWidget>(editor, QStringLiteral("Text%1").arg(field));
    if (auto *line = qobject_cast<QLineEdit *>(box))
        return line->text();
    return qobject_cast<QPlainTextEdit *>(box)->toPlainText();
}

// Texts come from top to bottom as the list shows them, without sorting, because several tests
// check that an added or edited profile moves to the end.
QStringList items(ArticleManagerDialog &manager)
{
    auto *list = child<QListWidget>(&manager, QStringLiteral("List1"));
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

// The selected item's text, or "<none>".
QString selected(ArticleManagerDialog &manager)
{
    // A profile may have an empty title, and its item then has no text. The marker tells such a
    // selected item from no selection at all.
    const QList<QListWidgetItem *> chosen =
        child<QListWidget>(&manager, QStringLiteral("List1"))->selectedItems();
    return chosen.isEmpty() ? QStringLiteral("<none>") : chosen.first()->text();
}

// Reads the selection and not the current row, since an item can be current without being
// selected. Gives -1 when nothing is selected.
int selectedRow(ArticleManagerDialog &manager)
{
    auto *list = child<QListWidget>(&manager, QStringLiteral("List1"));
    const QList<QListWidgetItem *> chosen = list->selectedItems();
    return chosen.isEmpty() ? -1 : list->row(chosen.first());
}

ArticleProfile profile(const QString &title, const QString &summary = QString())
{
    ArticleProfile result;
    result.title = title;
    result.summary = summary;
    result.email = title + QStringLiteral("@example.org");
    return result;
}

// The user's data folder, and with it the desktop's trash, in a folder of
// the test's own while it lives; blocked, a file stands where the folder
// would be, so there is no trash.
class TemporaryDataHome
{
public:
    // Both members must be read before the body overwrites the variable. qgetenv() gives an empty
    // array for an unset variable as well as for an empty one, so whether it was set is kept
    // apart.
    explicit TemporaryDataHome(bool blocked = false)
        : m_hadPrevious(qEnvironmentVariableIsSet("XDG_DATA_HOME")),
          m_previous(qgetenv("XDG_DATA_HOME"))
    {
        QString home = m_dir.path();
        if (blocked) {
            // Nothing can be created beneath a plain file, whatever rights the user has, so this
            // also rules out a trash in the data folder when the tests run as root.
            home = m_dir.filePath(u"blocked"_s);
            writeBytes(home, "a file, not a folder");
        }
        // In test mode QStandardPaths uses folders of its own and pays no attention to
        // XDG_DATA_HOME, so the mode has to be off for the new value to count.
        QStandardPaths::setTestModeEnabled(false);
        qputenv("XDG_DATA_HOME", QFile::encodeName(home));
    }
    ~TemporaryDataHome()
    {
        // A variable that was unset is removed again and not set to an empty string, which leaves
        // the environment as the constructor found it.
        if (m_hadPrevious)
            qputenv("XDG_DATA_HOME", m_previous);
        else
            qunsetenv("XDG_DATA_HOME");
        // Puts back the mode that initTestCase() chose for the whole run; without this the tests
        // that follow would work with the user's real folders.
        QStandardPaths::setTestModeEnabled(true);
        // These files lie outside m_dir, whose own removal does not reach them.
        for (const QString &path : std::as_const(m_elsewhere))
            QFile::remove(path);
    }

    // Where the file of that name went in the trash: in the data folder's, or,
    // for a file on another volume than the user's home, in that volume's.
    QString trashed(const QString &fileName, const QString &fromFolder)
    {
        // The freedesktop.org trash keeps the files themselves in Trash/files below the data
        // folder, here the folder XDG_DATA_HOME was set to.
        const QString inHome = m_dir.filePath(u"Trash/files/"_s + fileName);
        if (QFileInfo::exists(inHome))
            return inHome;
        // The trash of another volume lies at its root and carries the user's number: for user
        // 1000 and a volume mounted at /tmp it is /tmp/.Trash-1000/files.
        const QString onVolume = QStorageInfo(fromFolder).rootPath() + u"/.Trash-"_s +
                                 QString::number(::getuid()) + u"/files/"_s + fileName;
        // An empty string tells the caller that the file is in neither trash.
        if (!QFileInfo::exists(onVolume))
            return {};
        // Noted so that the destructor can delete it from a trash that outlives the test.
        m_elsewhere.append(onVolume);
        return onVolume;
    }

private:
    QTemporaryDir m_dir;
    bool m_hadPrevious;
    QByteArray m_previous;
    // Files that trashed() found in a volume's trash; the destructor deletes them.
    QStringList m_elsewhere;
};

} // namespace

// Qt Test runs the private slots in the order they are declared, and calls init() and cleanup()
// around each test function and each row of its data. Every row thus starts with an empty Info
// folder and an empty CurrentProfile. Functions ending in _data supply the rows that the function
// of the same name fetches by column name.
class TestArticleDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void managerLayout_data();
    void managerLayout();
    void managerTabOrder();
    void editorLayout_data();
    void editorLayout();
    void editorTabOrderAndMarks();
    void keysDoNotStandForButtons();

    void emptyFolder();
    void listsFirst501InNameOrder();
    void preselectsFirstItemHoldingTitle();
    void selectionStaysOnCtrlClick();
    void deleteSelectsNeighbour_data();
    void deleteSelectsNeighbour();
    void cancelAndCloseBoxKeepCurrentProfile();
    void enterOrDoubleClickChooses_data();
    void enterOrDoubleClickChooses();
    void deleteGoesToTheTrash_data();
    void deleteGoesToTheTrash();

    void addAppendsAndSelects_data();
    void addAppendsAndSelects();
    void editFillsBoxesAndSaves_data();
    void editFillsBoxesAndSaves();
    void unchangedEditKeepsValues_data();
    void unchangedEditKeepsValues();
    void cancelAfterEditChangesNothing();
    void unshownBytesSurviveAnEdit();
    void replacingAnotherProfileIsAsked_data();
    void replacingAnotherProfileIsAsked();
    void refusedSaveKeepsInputAndFiles_data();
    void refusedSaveKeepsInputAndFiles();

    void unopenedPasswordIsToldOnEdit();
    void unopenedPasswordIsToldOnSelect_data();
    void unopenedPasswordIsToldOnSelect();

    void addedEditedAndSelectedProfileBecomesCurrent();
    void mainWindowMenuOpensManagerAfresh();

private:
    // Takes the whole file name, extension included: the profile titled "Dogs" is
    // infoPath("Dogs.txt").
    QString infoPath(const QString &fileName) const
    {
        return m_dir->filePath(QStringLiteral("Info/") + fileName);
    }
    // The list still holds "Cats" and "Dogs" with "Dogs" selected, and the
    // two files are on disk, the file of "Dogs" as it was.
    void catsAndDogsUntouched(ArticleManagerDialog &manager, const QByteArray &dogsBefore) const
    {
        // A failed QCOMPARE returns from this helper but not from the test that called it. Callers
        // that loop therefore ask QTest::currentTestFailed() afterwards and stop.
        QCOMPARE(items(manager), (QStringList{QStringLiteral("Cats"), QStringLiteral("Dogs")}));
        QCOMPARE(selected(manager), QStringLiteral("Dogs"));
        // The extra parentheses keep the commas between the braces from being read as separate
        // macro arguments.
        QCOMPARE(filesOnDisk(),
                 (QStringList{QStringLiteral("Cats.txt"), QStringLiteral("Dogs.txt")}));
        QCOMPARE(readBytes(infoPath(QStringLiteral("Dogs.txt"))), dogsBefore);
    }
    QStringList filesOnDisk() const
    {
        // Hidden is needed for the file of an empty title: ".txt" starts with a dot. It would also
        // bring to light a hidden temporary file left by a save. Files leaves out folders, such as
        // the Blocked.txt folder of one test. The sort puts capitals before small letters, so
        // "Eels.txt" comes before "dogs.txt".
        return QDir(m_dir->filePath(QStringLiteral("Info")))
            .entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // The summary is derived from the title too, "Dogs" giving "about Dogs", which lets a test see
    // that more than the title was read. A failed write marks the test as failed but returns from
    // this helper alone.
    static void writeProfiles(const QStringList &titles)
    {
        for (const QString &title : titles)
            QVERIFY(writeProfileFile(profile(title, QStringLiteral("about ") + title)));
    }
    // A profile whose password was sealed under a key this user does not
    // have: copied from another machine, or saved while another key was used.
    void writeProfileWithForeignPassword(const QString &title, bool keyringAnswers = true) const
    {
        // Keys of this user's own, at hand at once: a keyring still being
        // asked would run the dialog helpers' timers before a dialog opens.
        PasswordProtection::setKeyStores(
            keyringAnswers ? std::make_unique<FakeKeyStore>(KeyStore::Outcome::Found,
                                                            PasswordProtection::newKey())
                           : std::make_unique<FakeKeyStore>(KeyStore::Outcome::Unavailable),
            std::make_unique<FakeKeyStore>());
        ArticleProfile stored = profile(title);
        // The sealing key is made on the spot and kept nowhere, so neither of the stores set above
        // can supply it. The store that answers holds another new key.
        stored.password =
            PasswordProtection::seal(QStringLiteral("theirs"), PasswordProtection::newKey());
        QFile file(infoPath(title + QStringLiteral(".txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(ProfileFormat::write(&file, stored, nullptr));
    }
    // Answers the question to replace another profile that the next click
    // asks, noting its text.
    static void answerReplaceQuestion(QMessageBox::StandardButton answer,
                                      QString *question = nullptr)
    {
        // The lambda runs after this function has returned, so it captures by value. What question
        // points to must still exist when the dialog opens; callers use a local that outlives
        // their click.
        whenOpened<QMessageBox>([=](QMessageBox *box) {
            if (question)
                *question = box->text();
            // No has to be the default, so that pressing Enter without reading the question
            // replaces nothing.
            QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
            box->button(answer)->click();
        });
    }
    static std::unique_ptr<ArticleManagerDialog> openManager()
    {
        // Opened with show() and not exec(), so the test keeps control and can click, look at the
        // list and read result() after the dialog has closed.
        auto manager = std::make_unique<ArticleManagerDialog>();
        manager->show();
        // QVERIFY returns without a value and so cannot be used in a function that returns one; a
        // window that does not appear is reported as a warning instead. The wait matters because
        // focus and mouse positions are dependable once the window is on screen.
        if (!QTest::qWaitForWindowExposed(manager.get()))
            qWarning("the article manager was not shown");
        return manager;
    }

    // The program folder of the running test. When init() assigns a new one, the folder of the
    // test before is deleted with all it holds.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestArticleDialogs::initTestCase()
{
    // Keeps whatever is looked up through QStandardPaths out of the user's own data and settings
    // folders. TemporaryDataHome switches this off while it lives.
    QStandardPaths::setTestModeEnabled(true);
}

void TestArticleDialogs::init()
{
    // The folder must exist before setProgramFolder() names it, and Info before a test writes into
    // it, as QFile creates files but not the folders they belong in.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("Info")));
    setProgramFolder(m_dir->path());
    // The manager preselects an item by the title in this global, so a title left from an earlier
    // test would change which item the next one starts with.
    CurrentProfile = ArticleProfile();
}

// Qt Test calls this after a failed test too, which is why the fake stores are dropped here and
// not at the end of the tests that set them.
void TestArticleDialogs::cleanup()
{
    // Back to the system keyring and the user's key file.
    PasswordProtection::setKeyStores(nullptr, nullptr);
}

// Places are given in twips and turned into pixels in managerLayout(), by the same Twips functions
// for all controls.
void TestArticleDialogs::managerLayout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<Twips::Rect>("place");

    QTest::newRow("Label1") << QStringLiteral("Label1") << QStringLiteral("Select An Article")
                            << Twips::Rect{180, 120, 2355, 195};
    // The empty caption is not compared with anything: the list is neither a label nor a button,
    // and the test checks the captions of those two kinds.
    QTest::newRow("List1") << QStringLiteral("List1") << QString()
                           << Twips::Rect{180, 420, 4395, 3180};
    QTest::newRow("Command1") << QStringLiteral("Command1") << QStringLiteral("Add...")
                              << Twips::Rect{180, 3780, 735, 315};
    QTest::newRow("Command2") << QStringLiteral("Command2") << QStringLiteral("Edit...")
                              << Twips::Rect{1080, 3780, 795, 315};
    QTest::newRow("Command3") << QStringLiteral("Command3") << QStringLiteral("Delete")
                              << Twips::Rect{2040, 3780, 735, 315};
    QTest::newRow("Command4") << QStringLiteral("Command4") << QStringLiteral("OK")
                              << Twips::Rect{2940, 3780, 795, 315};
    QTest::newRow("Command5") << QStringLiteral("Command5") << QStringLiteral("Cancel")
                              << Twips::Rect{3900, 3780, 735, 315};
}

void TestArticleDialogs::managerLayout()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(Twips::Rect, place);

    // With an empty folder Label1 shows a hint in place of its caption and the focus starts on
    // Add... and not on the list, so the layout is checked with one profile present.
    writeProfiles({QStringLiteral("Dogs")});
    const auto manager = openManager();
    QCOMPARE(manager->windowTitle(), QStringLiteral("Articles"));
    QCOMPARE(manager->size(), QSize(320, 288));
    // Equal minimum and maximum sizes mean that the user cannot resize the manager, unlike the
    // editor.
    QCOMPARE(manager->minimumSize(), manager->maximumSize());
    QVERIFY(
        !(manager->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(manager->windowFlags() & Qt::WindowCloseButtonHint);
    QCOMPARE(manager->focusWidget(), child<QWidget>(manager.get(), QStringLiteral("List1")));

    QWidget *control = child<QWidget>(manager.get(), name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), Twips::toPixels(place));
    if (auto *label = qobject_cast<QLabel *>(control))
        QCOMPARE(label->text(), caption);
    if (auto *button = qobject_cast<QPushButton *>(control)) {
        QCOMPARE(button->text(), caption);
        // Push buttons in a QDialog are autoDefault unless told otherwise, and Enter would then
        // press one of them. Both properties must be off for Enter to be left to the list.
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }
}

void TestArticleDialogs::managerTabOrder()
{
    writeProfiles({QStringLiteral("Dogs")});
    const auto manager = openManager();
    // List1 stands at both ends to show that the tab chain closes. Seven names mean six presses of
    // Tab, as the first name is where the focus starts.
    const QStringList order{QStringLiteral("List1"),    QStringLiteral("Command1"),
                            QStringLiteral("Command2"), QStringLiteral("Command3"),
                            QStringLiteral("Command4"), QStringLiteral("Command5"),
                            QStringLiteral("List1")};
    QStringList visited{manager->focusWidget()->objectName()};
    for (int step = 1; step < order.size(); ++step) {
        // The key goes to whichever widget has the focus now, not to a fixed one, because each
        // press moves it on.
        QTest::keyClick(manager->focusWidget(), Qt::Key_Tab);
        visited.append(manager->focusWidget()->objectName());
    }
    QCOMPARE(visited, order);
}

void TestArticleDialogs::editorLayout_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QPoint>("labelAt");
    QTest::addColumn<Twips::Rect>("box");
    QTest::addColumn<bool>("severalLines");

    // The label number has a column of its own because it does not follow the field number: Text11
    // is described by Label21, Text12 by Label20 and Text13 by Label11.
    struct Row
    {
        int field;
        int label;
        const char *caption;
        int labelLeft, labelTop;
        Twips::Rect box;
        bool severalLines;
    };
    const Row rows[] = {
        {1, 1, "Title", 120, 180, {900, 120, 5295, 315}, false},
        {2, 2, "Summary", 120, 540, {900, 480, 5295, 675}, true},
        {3, 3, "Article", 120, 1200, {900, 1200, 5295, 975}, true},
        {4, 4, "Key Words", 120, 2280, {1140, 2220, 5055, 315}, false},
        {5, 5, "First Name", 120, 2820, {1140, 2760, 1815, 315}, false},
        {6, 6, "Last Name", 3240, 2820, {4260, 2760, 1935, 345}, false},
        {7, 7, "Full Name", 120, 3180, {1140, 3120, 5055, 315}, false},
        {8, 8, "Website URL", 120, 3540, {1140, 3480, 5055, 285}, false},
        {9, 9, "Email", 120, 3840, {1140, 3780, 5055, 285}, false},
        {10, 10, "Website Title", 120, 4140, {1140, 4080, 5055, 285}, false},
        {11, 21, "Company", 120, 4440, {1140, 4380, 5055, 285}, false},
        {12, 20, "Address Line1", 120, 4740, {1140, 4680, 5055, 285}, false},
        {13, 11, "Address Line2", 120, 5040, {1140, 4980, 5055, 285}, false},
        {14, 12, "City", 120, 5340, {1140, 5280, 1995, 285}, false},
        {15, 13, "State", 3300, 5340, {3960, 5280, 2235, 285}, false},
        {16, 16, "Zip Code", 120, 5640, {1140, 5580, 1995, 285}, false},
        {17, 15, "Country", 3300, 5640, {3960, 5580, 2235, 255}, false},
        {18, 17, "Bio Box", 120, 5940, {1140, 5880, 5055, 795}, true},
        {19, 18, "Username", 120, 6840, {1140, 6780, 1995, 285}, false},
        {20, 19, "Password", 3360, 6840, {4260, 6780, 1935, 255}, false},
    };
    // The label's position is converted to pixels here, while the box stays in twips until
    // editorLayout() converts it. Labels have no size in the table, since their width depends on
    // the font.
    for (const Row &row : rows)
        QTest::addRow("Text%d", row.field)
            << row.field << QStringLiteral("Label%1").arg(row.label)
            << QString::fromLatin1(row.caption)
            << QPoint(Twips::toPixels(row.labelLeft), Twips::toPixels(row.labelTop)) << row.box
            << row.severalLines;
}

void TestArticleDialogs::editorLayout()
{
    QFETCH(int, field);
    QFETCH(QString, label);
    QFETCH(QString, caption);
    QFETCH(QPoint, labelAt);
    QFETCH(Twips::Rect, box);
    QFETCH(bool, severalLines);

    const auto manager = openManager();
    // Capturing by reference is sound here: the handler runs during the click on Command1 below,
    // while the fetched values are still alive.
    whenOpened<ArticleEditorDialog>([&](ArticleEditorDialog *editor) {
        QCOMPARE(editor->windowTitle(), QStringLiteral("Information"));
        QCOMPARE(editor->size(), QSize(425, 525));
        // It opens at that size and can be made larger, or smaller.
        QVERIFY(editor->maximumSize().height() > editor->height());
        QVERIFY(editor->minimumSize().height() < editor->height());
        QVERIFY(!(editor->windowFlags() &
                  (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));

        auto *labelWidget = child<QLabel>(editor, label);
        QVERIFY(labelWidget);
        QCOMPARE(labelWidget->text(), caption);
        QCOMPARE(labelWidget->pos(), labelAt);

        QWidget *boxWidget = child<QWidget>(editor, QStringLiteral("Text%1").arg(field));
        QVERIFY(boxWidget);
        QCOMPARE(boxWidget->geometry(), Twips::toPixels(box));
        // Whatever the platform's font, a label is read in full before its box.
        QVERIFY2(labelWidget->geometry().right() < boxWidget->x(),
                 qPrintable(QString::number(labelWidget->geometry().right())));
        auto *multiLine = qobject_cast<QPlainTextEdit *>(boxWidget);
        // Checks the kind of box in both directions: a one-line field must not be a
        // QPlainTextEdit, and a field of several lines must be one.
        QCOMPARE(multiLine != nullptr, severalLines);
        if (multiLine)
            QCOMPARE(multiLine->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(boxText(editor, field), QString());
        // The editor has to be closed by the handler, or the click on Command1 that opened it
        // would not return.
        click(editor, "Command2");
    });
    click(manager.get(), "Command1");
}

void TestArticleDialogs::editorTabOrderAndMarks()
{
    const auto manager = openManager();
    whenOpened<ArticleEditorDialog>([&](ArticleEditorDialog *editor) {
        const QList<QPair<const char *, Twips::Rect>> buttons = {
            {"Command1", {1680, 7380, 975, 315}}, {"Command2", {3780, 7380, 975, 315}}};
        QCOMPARE(child<QPushButton>(editor, QStringLiteral("Command1"))->text(),
                 QStringLiteral("OK"));
        QCOMPARE(child<QPushButton>(editor, QStringLiteral("Command2"))->text(),
                 QStringLiteral("Cancel"));
        for (const auto &[name, place] : buttons)
            QCOMPARE(child<QWidget>(editor, QString::fromLatin1(name))->geometry(),
                     Twips::toPixels(place));

        QCOMPARE(child<QLineEdit>(editor, QStringLiteral("Text20"))->echoMode(),
                 QLineEdit::Password);

        // Line1 is a dotted blue rule, Line2 a plain one above the buttons.
        QWidget *line1 = child<QWidget>(editor, QStringLiteral("Line1"));
        QCOMPARE(line1->geometry(), QRect(4, 176, 417, 1));
        QCOMPARE(child<QWidget>(editor, QStringLiteral("Line2"))->geometry(),
                 QRect(4, 476, 417, 1));
        // Line1 is a thin widget that paints itself, so its look can be checked by its pixels
        // alone. Row 0 is enough for a rule one pixel high.
        const QImage rule = line1->grab().toImage();
        int blue = 0;
        for (int x = 0; x < rule.width(); ++x)
            blue += rule.pixelColor(x, 0) == QColor(Qt::blue);
        // At a width of 417 this accepts 105 to 311 blue pixels. A solid line would give 417 and a
        // missing one 0, while the exact rhythm of the dots is left open. The bounds come from the
        // image's width, which grows on a screen with a higher pixel ratio.
        QVERIFY2(blue > rule.width() / 4 && blue < rule.width() * 3 / 4,
                 qPrintable(QString::number(blue)));

        // Focus starts on OK; Tab runs through Cancel and Text1 to Text20 and
        // back to OK.
        QStringList order{QStringLiteral("Command1"), QStringLiteral("Command2")};
        // With OK at both ends and Cancel, the 20 fields make 23 names, reached by 22 presses of
        // Tab.
        for (int field = 1; field <= ProfileFieldCount; ++field)
            order.append(QStringLiteral("Text%1").arg(field));
        order.append(QStringLiteral("Command1"));
        QStringList visited{editor->focusWidget()->objectName()};
        for (int step = 1; step < order.size(); ++step) {
            // This also shows that the boxes of several lines pass Tab on: a QPlainTextEdit left
            // at its defaults would take the key as text and hold the focus.
            QTest::keyClick(editor->focusWidget(), Qt::Key_Tab);
            visited.append(editor->focusWidget()->objectName());
        }
        QCOMPARE(visited, order);
        click(editor, "Command2");
    });
    click(manager.get(), "Command1");
}

void TestArticleDialogs::keysDoNotStandForButtons()
{
    writeProfiles({QStringLiteral("Dogs")});
    const auto manager = openManager();
    // QDialog closes on Escape by default; the manager must stay open.
    QTest::keyClick(manager->focusWidget(), Qt::Key_Escape);
    QVERIFY(manager->isVisible());

    whenOpened<ArticleEditorDialog>([&](ArticleEditorDialog *editor) {
        // Gives a press of OK something to leave behind: if a key did act as the button, Cats.txt
        // and a second item would show up in the checks at the end.
        type(editor, 1, QStringLiteral("Cats"));
        // With the focus on OK, Return and Enter have their best chance of pressing it.
        child<QWidget>(editor, QStringLiteral("Command1"))->setFocus();
        for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(editor->focusWidget(), key);
        QVERIFY(editor->isVisible());
        click(editor, "Command2");
    });
    click(manager.get(), "Command1");
    QCOMPARE(filesOnDisk(), QStringList{QStringLiteral("Dogs.txt")});
    QCOMPARE(items(*manager), QStringList{QStringLiteral("Dogs")});
}

// Enter on a profile, or a double click on it, chooses it as OK does; at
// the first start the manager says how to make one.
void TestArticleDialogs::enterOrDoubleClickChooses_data()
{
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << false << int(Qt::Key_Return);
    QTest::newRow("Enter") << false << int(Qt::Key_Enter);
    // The key of this row is not used.
    QTest::newRow("double click") << true << 0;
}

void TestArticleDialogs::enterOrDoubleClickChooses()
{
    QFETCH(bool, doubleClick);
    QFETCH(int, key);

    // This manager has read the folder while it was empty. It stays as it is when profiles are
    // written below, so a second one is opened to see them.
    const auto empty = openManager();
    QCOMPARE(child<QLabel>(empty.get(), u"Label1"_s)->text(),
             u"No profile yet: Add... makes your first one."_s);
    QCOMPARE(empty->focusWidget(), child<QWidget>(empty.get(), u"Command1"_s));

    writeProfiles({u"Cats"_s, u"Dogs"_s});
    CurrentProfile = ArticleProfile();
    const auto manager = openManager();
    auto *list = child<QListWidget>(manager.get(), u"List1"_s);
    QCOMPARE(child<QLabel>(manager.get(), u"Label1"_s)->text(), u"Select An Article"_s);
    // Moves from the preselected Cats to Dogs, so the final check tells the selected profile from
    // merely the first one.
    QTest::keyClick(list, Qt::Key_Down);
    if (doubleClick) {
        // visualItemRect() gives coordinates of the viewport, so the clicks must be sent to the
        // viewport and not to the list around it.
        const QPoint centre = list->visualItemRect(list->item(1)).center();
        // A double click is a click, then a second press that doubles it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
    } else {
        QTest::keyClick(list, Qt::Key(key));
    }
    // Polls for a while instead of looking once, so the dialog may also close in a later turn of
    // the event loop.
    QTRY_VERIFY(!manager->isVisible());
    QCOMPARE(manager->result(), int(QDialog::Accepted));
    QCOMPARE(CurrentProfile.title, u"Dogs"_s);
}

void TestArticleDialogs::emptyFolder()
{
    // Not empty on purpose: OK without a selection must accept the dialog and yet leave every
    // field of this profile alone.
    CurrentProfile = profile(QStringLiteral("Previous"), QStringLiteral("kept"));
    const auto manager = openManager();
    QCOMPARE(items(*manager), QStringList());
    QCOMPARE(selected(*manager), QStringLiteral("<none>"));

    bool editorOpened = false;
    // A watch for dialogs that should not appear. If Edit... or Delete opened a modal dialog, its
    // event loop would run this timer, which notes the dialog and closes it so that the click can
    // return.
    QTimer::singleShot(0, qApp, [&] {
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            editorOpened = true;
            dialog->close();
        }
    });
    click(manager.get(), "Command2");
    click(manager.get(), "Command3");
    // Gives the timer its turn when no dialog opened, while editorOpened, which it refers to,
    // still exists.
    QTest::qWait(0);
    QVERIFY(!editorOpened);

    click(manager.get(), "Command4");
    QVERIFY(!manager->isVisible());
    QCOMPARE(manager->result(), int(QDialog::Accepted));
    QCOMPARE(CurrentProfile, profile(QStringLiteral("Previous"), QStringLiteral("kept")));

    // Add... works on an empty folder.
    const auto again = openManager();
    whenOpened<ArticleEditorDialog>([](ArticleEditorDialog *editor) {
        type(editor, 1, QStringLiteral("First"));
        click(editor, "Command1");
        QVERIFY(!editor->isVisible());
    });
    click(again.get(), "Command1");
    QCOMPARE(items(*again), QStringList{QStringLiteral("First")});
    QCOMPARE(selected(*again), QStringLiteral("First"));
    QCOMPARE(filesOnDisk(), QStringList{QStringLiteral("First.txt")});
}

void TestArticleDialogs::listsFirst501InNameOrder()
{
    QStringList expected;
    // Makes 502 files, one more than is listed. Counting down creates them in the reverse of name
    // order, and prepending builds the expected list in ascending order. Names run "A 000", "a
    // 001", "A 002" and so on: the changing letter case would split the list in two halves if
    // sorting heeded case, and the padding makes name order equal number order.
    for (int i = 501; i >= 0; --i) {
        const QString name = QStringLiteral("%1 %2")
                                 .arg(i % 2 ? QStringLiteral("a") : QStringLiteral("A"))
                                 .arg(i, 3, 10, QLatin1Char('0'));
        QFile file(infoPath(name + QStringLiteral(".txt")));
        // The files stay empty; listing goes by file name and needs no contents.
        QVERIFY(file.open(QIODevice::WriteOnly));
        expected.prepend(name);
    }
    // Drops "a 501", the 502nd name, which is past the limit.
    expected.removeLast();

    const auto manager = openManager();
    QCOMPARE(items(*manager), expected);
    QCOMPARE(selected(*manager), QStringLiteral("A 000"));
}

void TestArticleDialogs::preselectsFirstItemHoldingTitle()
{
    writeProfiles(
        {QStringLiteral("Dogs"), QStringLiteral("Big Dogs"), QStringLiteral("Airedales")});
    // An item matches when its text contains the title, and the first match wins: "Dogs" selects
    // "Big Dogs", which stands above the exact "Dogs". With an empty title, or one that no item
    // holds such as "Birds", the first item is selected.
    const QList<QPair<QString, QString>> cases = {
        {QString(), QStringLiteral("Airedales")},
        {QStringLiteral("Dogs"), QStringLiteral("Big Dogs")},
        {QStringLiteral("Birds"), QStringLiteral("Airedales")},
    };
    for (const auto &[title, expected] : cases) {
        CurrentProfile.title = title;
        const auto manager = openManager();
        QCOMPARE(items(*manager),
                 (QStringList{QStringLiteral("Airedales"), QStringLiteral("Big Dogs"),
                              QStringLiteral("Dogs")}));
        QCOMPARE(selected(*manager), expected);
    }
}

// The buttons act on the selected item, so the user cannot leave the list
// without one.
void TestArticleDialogs::selectionStaysOnCtrlClick()
{
    writeProfiles({QStringLiteral("Cats"), QStringLiteral("Dogs")});
    const auto manager = openManager();
    auto *list = child<QListWidget>(manager.get(), QStringLiteral("List1"));
    const QPoint dogs = list->visualItemRect(list->item(1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, dogs);
    // In a plain single-selection list, Ctrl and a click on the selected item would deselect it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, dogs);
    QCOMPARE(selected(*manager), QStringLiteral("Dogs"));
}

void TestArticleDialogs::deleteSelectsNeighbour_data()
{
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("remaining");
    QTest::addColumn<QString>("selectedAfter");

    const QStringList three{QStringLiteral("Cats"), QStringLiteral("Dogs"), QStringLiteral("Eels")};
    // The item that moves into the freed row is selected, or the one above when the last row went:
    // deleting row 0 of three selects Dogs, now in row 0, and deleting row 2 selects Dogs in row
    // 1. Nothing is selected once the list is empty.
    QTest::newRow("first") << three << 0
                           << QStringList{QStringLiteral("Dogs"), QStringLiteral("Eels")}
                           << QStringLiteral("Dogs");
    QTest::newRow("last") << three << 2
                          << QStringList{QStringLiteral("Cats"), QStringLiteral("Dogs")}
                          << QStringLiteral("Dogs");
    QTest::newRow("only") << QStringList{QStringLiteral("Cats")} << 0 << QStringList()
                          << QStringLiteral("<none>");
}

void TestArticleDialogs::deleteSelectsNeighbour()
{
    QFETCH(QStringList, titles);
    QFETCH(int, row);
    QFETCH(QStringList, remaining);
    QFETCH(QString, selectedAfter);

    // Must be in place before the click on Delete, so that the file goes to a trash of the test's
    // own. With a trash at hand no question is expected, and no handler is set up for one.
    TemporaryDataHome dataHome;
    writeProfiles(titles);
    const auto manager = openManager();
    auto *list = child<QListWidget>(manager.get(), QStringLiteral("List1"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());
    QCOMPARE(selectedRow(*manager), row);

    click(manager.get(), "Command3");
    QCOMPARE(items(*manager), remaining);
    QCOMPARE(selected(*manager), selectedAfter);
    QStringList files;
    for (const QString &title : remaining)
        files.append(title + QStringLiteral(".txt"));
    QCOMPARE(filesOnDisk(), files);
}

void TestArticleDialogs::deleteGoesToTheTrash_data()
{
    QTest::addColumn<bool>("trash");
    // Where there is no trash: the answer to "Delete it for good?".
    QTest::addColumn<QMessageBox::StandardButton>("answer");

    // NoButton is a filler: with a trash the test sets up no answer.
    QTest::newRow("trash") << true << QMessageBox::NoButton;
    QTest::newRow("no trash, kept") << false << QMessageBox::No;
    QTest::newRow("no trash, deleted") << false << QMessageBox::Yes;
}

void TestArticleDialogs::deleteGoesToTheTrash()
{
    QFETCH(bool, trash);
    QFETCH(QMessageBox::StandardButton, answer);

    TemporaryDataHome dataHome(!trash);
    writeProfiles({u"Cats"_s, u"Dogs"_s});
    // Read before the deletion, to compare with the file in the trash or with the one that was
    // kept.
    const QByteArray dogs = readBytes(infoPath(u"Dogs.txt"_s));
    // Selects Dogs on opening, and is not the profile in use.
    CurrentProfile.title = u"Dog"_s;
    // "Dog" is contained in "Dogs" but not in "Cats", so row 1 is preselected although no profile
    // has that exact title.
    const auto manager = openManager();

    QString question;
    if (!trash) {
        whenOpened<QMessageBox>([&](QMessageBox *box) {
            question = box->text();
            QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
            box->button(answer)->click();
        });
    }
    click(manager.get(), "Command3");

    // The profile leaves the list and the folder together, in two cases: it went to the trash, or
    // the user agreed to lose it. With No both keep it.
    const bool gone = trash || answer == QMessageBox::Yes;
    QCOMPARE(items(*manager), gone ? QStringList{u"Cats"_s} : (QStringList{u"Cats"_s, u"Dogs"_s}));
    QCOMPARE(filesOnDisk(),
             gone ? QStringList{u"Cats.txt"_s} : (QStringList{u"Cats.txt"_s, u"Dogs.txt"_s}));
    if (trash) {
        // Restorable, as it was.
        const QString trashed = dataHome.trashed(u"Dogs.txt"_s, m_dir->path());
        QVERIFY2(!trashed.isEmpty(), "the profile is not in the trash");
        QCOMPARE(readBytes(trashed), dogs);
        QCOMPARE(question, QString());
    } else {
        QVERIFY2(question.contains(u"'Dogs'"_s) && question.contains(u"trash"_s),
                 qPrintable(question));
        // readBytes() stands in "<unreadable>" for a file that cannot be read, which is the result
        // expected once the file is gone.
        QCOMPARE(readBytes(infoPath(u"Dogs.txt"_s)), gone ? QByteArray("<unreadable>") : dogs);
    }
}

void TestArticleDialogs::cancelAndCloseBoxKeepCurrentProfile()
{
    writeProfiles({QStringLiteral("Dogs")});
    // No item holds "Previous", so Dogs is preselected. Had either way out taken over the
    // selection, CurrentProfile would now be Dogs.
    CurrentProfile = profile(QStringLiteral("Previous"));
    for (const bool closeBox : {false, true}) {
        const auto manager = openManager();
        if (closeBox)
            manager->close();
        else
            click(manager.get(), "Command5");
        QVERIFY(!manager->isVisible());
        QCOMPARE(manager->result(), int(QDialog::Rejected));
        QCOMPARE(CurrentProfile, profile(QStringLiteral("Previous")));
    }
}

void TestArticleDialogs::addAppendsAndSelects_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("files");
    // Whether the user is asked to replace another profile (and says Yes).
    QTest::addColumn<bool>("asks");

    // The listed column follows the list, where a new profile goes to the end, while files is in
    // name order. That is why Cats comes second in one and first in the other.
    QTest::newRow("new title") << QStringLiteral("Cats")
                               << QStringList{QStringLiteral("Dogs"), QStringLiteral("Cats")}
                               << QStringList{QStringLiteral("Cats.txt"),
                                              QStringLiteral("Dogs.txt")}
                               << false;
    // Replaced, it is listed once.
    QTest::newRow("title already listed")
        << QStringLiteral("Dogs") << QStringList{QStringLiteral("Dogs")}
        << QStringList{QStringLiteral("Dogs.txt")} << true;
    // An empty title is accepted: its file is called ".txt" and its item has no text.
    QTest::newRow("empty title") << QString() << QStringList{QStringLiteral("Dogs"), QString()}
                                 << QStringList{QStringLiteral(".txt"), QStringLiteral("Dogs.txt")}
                                 << false;
}

void TestArticleDialogs::addAppendsAndSelects()
{
    QFETCH(QString, title);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, files);
    QFETCH(bool, asks);

    writeProfiles({QStringLiteral("Dogs")});
    const auto manager = openManager();
    QString question;
    whenOpened<ArticleEditorDialog>([&](ArticleEditorDialog *editor) {
        // EditorMode is a global that must already say how the editor was opened by the time the
        // editor is shown.
        QCOMPARE(EditorMode, ArticleEditorMode::Add);
        type(editor, 1, title);
        // The empty line in the middle must be kept; it is checked again in the saved field.
        type(editor, 2, QStringLiteral("first line\n\nthird line"));
        type(editor, 14, QStringLiteral("Springfield"));
        // Set up from inside the editor's handler, just before the click on OK that brings up the
        // question, so that it meets that question.
        if (asks)
            answerReplaceQuestion(QMessageBox::Yes, &question);
        click(editor, "Command1");
        QVERIFY(!editor->isVisible());
    });
    click(manager.get(), "Command1");
    QCOMPARE(question, asks ? u"A profile named '%1' exists. Replace it?"_s.arg(title) : QString());

    QCOMPARE(items(*manager), listed);
    // Compares the row and not the text, because the row shows that the item is the last one even
    // when its title is empty.
    QCOMPARE(selectedRow(*manager), int(listed.size()) - 1);
    QCOMPARE(filesOnDisk(), files);
    // Indexes count from 0, so field 2 is saved[1], and \n typed in a box is stored as CR LF.
    // Field 9 was not filled in: it must be present in the file with an empty value, as a missing
    // field would not equal an empty string.
    const ProfileFields saved = readProfileFile(title);
    QCOMPARE(saved[1], QStringLiteral("first line\r\n\r\nthird line"));
    QCOMPARE(saved[13], QStringLiteral("Springfield"));
    QCOMPARE(saved[8], QString());
}

void TestArticleDialogs::editFillsBoxesAndSaves_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("asks");

    // An edited profile moves to the end of the list even if its title did not change: Cats, Dogs,
    // Eels becomes Cats, Eels, Dogs. Saving onto its own file asks nothing.
    QTest::newRow("same title") << QStringLiteral("Dogs")
                                << QStringList{QStringLiteral("Cats"), QStringLiteral("Eels"),
                                               QStringLiteral("Dogs")}
                                << QStringList{QStringLiteral("Cats.txt"),
                                               QStringLiteral("Dogs.txt"),
                                               QStringLiteral("Eels.txt")}
                                << false;
    // Renaming must not leave the old file behind, so Dogs.txt is absent from the expected files.
    QTest::newRow("renamed") << QStringLiteral("Wolves")
                             << QStringList{QStringLiteral("Cats"), QStringLiteral("Eels"),
                                            QStringLiteral("Wolves")}
                             << QStringList{QStringLiteral("Cats.txt"), QStringLiteral("Eels.txt"),
                                            QStringLiteral("Wolves.txt")}
                             << false;
    // A title that differs in letter case alone is still the same profile: no question is asked,
    // and one file remains, spelled the new way.
    QTest::newRow("letter case changed")
        << QStringLiteral("dogs")
        << QStringList{QStringLiteral("Cats"), QStringLiteral("Eels"), QStringLiteral("dogs")}
        << QStringList{QStringLiteral("Cats.txt"), QStringLiteral("Eels.txt"),
                       QStringLiteral("dogs.txt")}
        << false;
    // Replaced, the other profile is listed once.
    QTest::newRow("onto another listed profile")
        << QStringLiteral("Cats") << QStringList{QStringLiteral("Eels"), QStringLiteral("Cats")}
        << QStringList{QStringLiteral("Cats.txt"), QStringLiteral("Eels.txt")} << true;
    QTest::newRow("empty title") << QString()
                                 << QStringList{QStringLiteral("Cats"), QStringLiteral("Eels"),
                                                QString()}
                                 << QStringList{QStringLiteral(".txt"), QStringLiteral("Cats.txt"),
                                                QStringLiteral("Eels.txt")}
                                 << false;
}

void TestArticleDialogs::editFillsBoxesAndSaves()
{
    QFETCH(QString, title);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, files);
    QFETCH(bool, asks);

    writeProfiles({QStringLiteral("Cats"), QStringLiteral("Eels")});
    QVERIFY(
        writeProfileFile(profile(QStringLiteral("Dogs"), QStringLiteral("line one\r\nline two"))));
    CurrentProfile.title = QStringLiteral("Dogs");
    const auto manager = openManager();
    QCOMPARE(selected(*manager), QStringLiteral("Dogs"));

    whenOpened<ArticleEditorDialog>([&](ArticleEditorDialog *editor) {
        QCOMPARE(EditorMode, ArticleEditorMode::Edit);
        QCOMPARE(boxText(editor, 1), QStringLiteral("Dogs"));
        // The file holds CR LF here; the box shows it as one line break.
        QCOMPARE(boxText(editor, 2), QStringLiteral("line one\nline two"));
        QCOMPARE(boxText(editor, 9), QStringLiteral("Dogs@example.org"));
        QCOMPARE(boxText(editor, 3), QString());
        type(editor, 1, title);
        type(editor, 3, QStringLiteral("edited"));
        if (asks)
            answerReplaceQuestion(QMessageBox::Yes);
        click(editor, "Command1");
        QVERIFY(!editor->isVisible());
    });
    click(manager.get(), "Command2");

    QCOMPARE(items(*manager), listed);
    QCOMPARE(selectedRow(*manager), int(listed.size()) - 1);
    QCOMPARE(filesOnDisk(), files);
    // Read under the new title. Field 9 was not touched, so it still has the address made from the
    // old title, which shows that a rename carries the other fields along.
    const ProfileFields saved = readProfileFile(title);
    QCOMPARE(saved[0], title);
    QCOMPARE(saved[1], QStringLiteral("line one\r\nline two"));
    QCOMPARE(saved[2], QStringLiteral("edited"));
    QCOMPARE(saved[8], QStringLiteral("Dogs@example.org"));
}

void TestArticleDialogs::unchangedEditKeepsValues_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("value");
    // How the value came in: "file" (the profile file held it), "typed"
    // (typed after Add..., a line break as Shift+Enter) or "pasted".
    QTest::addColumn<QString>("entry");

    // Longer than the 32767 characters a QLineEdit accepts by default, beyond which it would cut
    // the value off.
    const QString long40k = QString(40000, QLatin1Char('k'));
    QTest::newRow("40,000 characters in the key words") << 4 << long40k << u"file"_s;
    QTest::newRow("40,000 characters in the user name") << 19 << long40k << u"file"_s;
    QTest::newRow("40,000 characters pasted") << 7 << long40k << u"pasted"_s;
    // Field 13 is a one-line box, which cannot show a line break as such. The break has to survive
    // even so.
    QTest::newRow("CR LF inside a one-line field") << 13 << u"upper\r\nlower"_s << u"file"_s;
    QTest::newRow("line typed with Shift+Enter")
        << 2 << u"first line\r\nsecond line"_s << u"typed"_s;
    // The counterpart of the row above. In a QPlainTextEdit, Shift+Enter makes a line separator,
    // U+2028, which must be stored as CR LF when it was typed but kept as it is when it came from
    // the file.
    QTest::newRow("line separator from the file") << 2 << u"one\u2028line"_s << u"file"_s;
    // toPlainText() turns a no-break space into an ordinary one, so a save that took the box's
    // plain text as it stands would change these values.
    QTest::newRow("no-break space in the article")
        << 3 << u"Scrivolt\u00a02.5 keeps\u00a0this together"_s << u"file"_s;
    QTest::newRow("no-break space in the bio") << 18 << u"Dr.\u00a0Who"_s << u"file"_s;
}

// OK on an editor opened with Edit... and left as it was writes back what the
// file held, byte for byte; a value typed or pasted is stored as it would be
// from the file.
void TestArticleDialogs::unchangedEditKeepsValues()
{
    QFETCH(int, field);
    QFETCH(QString, value);
    QFETCH(QString, entry);

    ArticleProfile stored = profile(u"Dogs"_s);
    stored.field(field) = value;
    // The file written here is the reference. Typing or pasting the same values must produce the
    // same bytes, and so must opening the profile and pressing OK.
    QVERIFY(writeProfileFile(stored));
    const QString path = infoPath(u"Dogs.txt"_s);
    const QByteArray written = readBytes(path);

    if (entry != u"file"_s) {
        // The file is removed so that the profile can be made again through Add..., without the
        // question about replacing it.
        QVERIFY(QFile::remove(path));
        const auto manager = openManager();
        whenOpened<ArticleEditorDialog>([&](ArticleEditorDialog *editor) {
            // profile() filled in the title and the email, so both are typed as well; without them
            // the new file could not equal the reference.
            type(editor, 1, stored.title);
            type(editor, 9, stored.email);
            if (entry == u"pasted"_s) {
                QApplication::clipboard()->setText(value);
                QWidget *box = child<QWidget>(editor, u"Text%1"_s.arg(field));
                box->setFocus();
                QTest::keySequence(box, QKeySequence::Paste);
            } else {
                // type() splits at \n, so CR LF is reduced to that first. The modifier makes each
                // break a Shift+Return.
                type(editor, field, QString(value).replace(u"\r\n"_s, u"\n"_s), Qt::ShiftModifier);
            }
            click(editor, "Command1");
        });
        click(manager.get(), "Command1");
        QCOMPARE(readBytes(path), written);
    }

    // From here on all three kinds of entry take the same path: the file exists, is opened with
    // Edit... and saved unchanged.
    CurrentProfile.title = u"Dogs"_s;
    const auto manager = openManager();
    whenOpened<ArticleEditorDialog>(
        [&](ArticleEditorDialog *editor) { click(editor, "Command1"); });
    click(manager.get(), "Command2");

    QCOMPARE(readBytes(path), written);
    // Equal bytes alone would not show that the value was in the file to begin with, so it is read
    // back and compared too.
    QCOMPARE(readProfileFile(u"Dogs"_s)[field - 1].value_or(QString()), value);
}

// A profile file holding bytes that are no text in the system code page (a
// lone Latin-1 letter, a broken multi-byte sequence) shows them as U+FFFD.
// OK with nothing changed writes the file back byte for byte, password and
// all; a changed field of that kind is saved only once the user agrees, and
// the fields left as they were keep their bytes.
void TestArticleDialogs::unshownBytesSurviveAnEdit()
{
    // EF BF BD is U+FFFD in UTF-8, so this asks whether the system code page is UTF-8. In a code
    // page such as Latin-1 the bytes used below would be proper text.
    if (TextFile::toSystemCodePage(QString(QChar::ReplacementCharacter)) != "\xef\xbf\xbd")
        QSKIP("the bytes below are no text in UTF-8; this system's code page is another");
    // The stores must be set before protect() seals the password below, as the editor needs the
    // same key to open it. The key is new for this test and never leaves memory.
    PasswordProtection::setKeyStores(
        std::make_unique<FakeKeyStore>(KeyStore::Outcome::Found, PasswordProtection::newKey()),
        std::make_unique<FakeKeyStore>());
    QList<QByteArray> values(ProfileFieldCount);
    values[0] = "Dogs";
    // E9 is a letter in Latin-1, but in UTF-8 it opens a sequence of three bytes, and the space
    // after it cannot continue one. In field 18, C3 announces a second byte that 28, an opening
    // bracket, is not.
    values[1] = "caf\xe9 au lait";
    values[8] = "dogs@example.org";
    values[17] = "line one\r\nbroken \xc3\x28 pair";
    values[19] = PasswordProtection::protect(u"secret"_s, nullptr).value_or(QString()).toLatin1();
    QByteArray bytes;
    // Put together by hand because a QString cannot carry such bytes to the profile writer. Each
    // field takes three lines ending in CR LF: "{" in quotes, the value in quotes, and "}" in
    // quotes.
    for (const QByteArray &value : std::as_const(values))
        bytes += "\"{\"\r\n\"" + value + "\"\r\n\"}\"\r\n";
    const QString path = infoPath(u"Dogs.txt"_s);
    writeBytes(path, bytes);
    CurrentProfile.title = u"Dogs"_s;

    {
        // The inner block destroys this manager before the next one is opened.
        const auto manager = openManager();
        whenOpened<ArticleEditorDialog>([&](ArticleEditorDialog *editor) {
            QCOMPARE(boxText(editor, 2), u"caf\ufffd au lait"_s);
            QCOMPARE(boxText(editor, 20), u"secret"_s);
            click(editor, "Command1");
        });
        click(manager.get(), "Command2");
    }
    // The sealed password is part of the comparison, so it too must be written back exactly as it
    // was stored.
    QCOMPARE(readBytes(path), bytes);

    QString question;
    {
        const auto manager = openManager();
        whenOpened<ArticleEditorDialog>([&](ArticleEditorDialog *editor) {
            type(editor, 2, u"cafe au lait"_s);
            // The first OK is refused with No, and the file must still be untouched while the
            // editor is open. The second handler is set up after that, so each question meets its
            // own answer.
            answerReplaceQuestion(QMessageBox::No, &question);
            click(editor, "Command1");
            QVERIFY(editor->isVisible());
            QCOMPARE(readBytes(path), bytes);
            answerReplaceQuestion(QMessageBox::Yes);
            click(editor, "Command1");
            QVERIFY(!editor->isVisible());
        });
        click(manager.get(), "Command2");
    }
    // The question names the field whose unreadable bytes would be lost, field 2, but not field
    // 18, which holds such bytes too but was not changed.
    QVERIFY2(question.contains(fieldLabel(2)) && !question.contains(fieldLabel(18)),
             qPrintable(question));
    // Only field 2 differs from the first file; the broken pair in field 18 is expected byte for
    // byte.
    values[1] = "cafe au lait";
    QByteArray edited;
    for (const QByteArray &value : std::as_const(values))
        edited += "\"{\"\r\n\"" + value + "\"\r\n\"}\"\r\n";
    QCOMPARE(readBytes(path), edited);
}

void TestArticleDialogs::cancelAfterEditChangesNothing()
{
    writeProfiles({QStringLiteral("Cats"), QStringLiteral("Dogs")});
    const QByteArray before = readBytes(infoPath(QStringLiteral("Dogs.txt")));

    // Cancel and the window's close box must have the same effect. The title is set again in each
    // pass so that Dogs is the item being edited.
    for (const bool closeBox : {false, true}) {
        CurrentProfile.title = QStringLiteral("Dogs");
        const auto manager = openManager();
        whenOpened<ArticleEditorDialog>([&](ArticleEditorDialog *editor) {
            type(editor, 1, QStringLiteral("Wolves"));
            type(editor, 2, QStringLiteral("changed"));
            if (closeBox)
                editor->close();
            else
                click(editor, "Command2");
            QVERIFY(!editor->isVisible());
        });
        click(manager.get(), "Command2");

        catsAndDogsUntouched(*manager, before);
        if (QTest::currentTestFailed())
            return;
    }
}

void TestArticleDialogs::replacingAnotherProfileIsAsked_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("Add...") << u"Command1"_s;
    QTest::newRow("Edit... renaming") << u"Command2"_s;
}

// No keeps the editor open with everything as typed, and no file or item
// changes; Cancel then leaves it all as it was.
void TestArticleDialogs::replacingAnotherProfileIsAsked()
{
    QFETCH(QString, button);

    writeProfiles({u"Cats"_s, u"Dogs"_s});
    const QByteArray cats = readBytes(infoPath(u"Cats.txt"_s));
    const QByteArray dogs = readBytes(infoPath(u"Dogs.txt"_s));
    // Selects Dogs on opening, and is not the profile in use.
    CurrentProfile.title = u"Dog"_s;
    const auto manager = openManager();
    QString question;
    whenOpened<ArticleEditorDialog>([&](ArticleEditorDialog *editor) {
        type(editor, 1, u"Cats"_s);
        type(editor, 3, u"typed\nhere"_s);
        // The title typed belongs to the other listed profile, so OK asks before writing. For
        // Edit... this is a rename of Dogs onto Cats.
        answerReplaceQuestion(QMessageBox::No, &question);
        click(editor, "Command1");

        QVERIFY(editor->isVisible());
        QCOMPARE(boxText(editor, 1), u"Cats"_s);
        QCOMPARE(boxText(editor, 3), u"typed\nhere"_s);
        // Checked while the editor is still open, to show that nothing was written before the
        // answer came.
        QCOMPARE(readBytes(infoPath(u"Cats.txt"_s)), cats);
        click(editor, "Command2");
    });
    // click() takes a C string, while the button's name comes from the data table as a QString.
    QTest::mouseClick(child<QPushButton>(manager.get(), button), Qt::LeftButton);

    QCOMPARE(question, u"A profile named 'Cats' exists. Replace it?"_s);
    catsAndDogsUntouched(*manager, dogs);
    QCOMPARE(readBytes(infoPath(u"Cats.txt"_s)), cats);
}

void TestArticleDialogs::refusedSaveKeepsInputAndFiles_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("reasonHolds");

    // A slash separates folders, so this title cannot name a file in Info. The last column holds a
    // word the message must contain, compared without regard to letter case.
    QTest::newRow("title that is no file name")
        << QStringLiteral("Cats/Dogs") << 2 << QStringLiteral("fine") << QStringLiteral("title");
    // Braces mark where a value starts and ends in the profile file. A value that holds one is
    // refused, wherever in the line it stands.
    QTest::newRow("brace on a line of the summary")
        << QStringLiteral("Wolves") << 2 << QStringLiteral("fine\nnot {fine}")
        << QStringLiteral("Summary");
    QTest::newRow("closing brace in the email")
        << QStringLiteral("Wolves") << 9 << QStringLiteral("a}b@example.org")
        << QStringLiteral("Email");
    // A folder stands where the file would go: the write fails even for root.
    QTest::newRow("write error") << QStringLiteral("Blocked") << 2 << QStringLiteral("fine")
                                 << QStringLiteral("Blocked.txt");
}

void TestArticleDialogs::refusedSaveKeepsInputAndFiles()
{
    QFETCH(QString, title);
    QFETCH(int, field);
    QFETCH(QString, value);
    QFETCH(QString, reasonHolds);

    writeProfiles({QStringLiteral("Cats"), QStringLiteral("Dogs")});
    // Made for all rows, though only the last one runs into it. Being a folder, it appears neither
    // in the manager's list nor in filesOnDisk().
    QVERIFY(QDir(m_dir->filePath(QStringLiteral("Info"))).mkdir(QStringLiteral("Blocked.txt")));
    const QByteArray before = readBytes(infoPath(QStringLiteral("Dogs.txt")));

    // Both ways into the editor: a new profile and the edited "Dogs".
    for (const char *button : {"Command1", "Command2"}) {
        CurrentProfile.title = QStringLiteral("Dogs");
        const auto manager = openManager();
        QString reason;
        whenOpened<ArticleEditorDialog>([&](ArticleEditorDialog *editor) {
            type(editor, 1, title);
            type(editor, field, value);
            type(editor, 19, QStringLiteral("someone"));
            // Set up before the click on OK, whose refusal opens the message. The message is
            // closed inside that click, and the editor is looked at afterwards.
            whenOpened<QMessageBox>([&](QMessageBox *box) {
                reason = box->text();
                box->button(QMessageBox::Ok)->click();
            });
            click(editor, "Command1");

            QVERIFY(editor->isVisible());
            QCOMPARE(boxText(editor, 1), title);
            QCOMPARE(boxText(editor, field), value);
            // Field 19 has nothing to do with the refusal; it shows that the other boxes keep
            // their input as well.
            QCOMPARE(boxText(editor, 19), QStringLiteral("someone"));
            click(editor, "Command2");
        });
        click(manager.get(), button);

        QVERIFY2(reason.contains(reasonHolds, Qt::CaseInsensitive), qPrintable(reason));
        catsAndDogsUntouched(*manager, before);
        if (QTest::currentTestFailed())
            return;
    }
}

// Saving the editor would put whatever its empty Password box holds in place
// of the stored password; the user learns that before typing anything.
void TestArticleDialogs::unopenedPasswordIsToldOnEdit()
{
    writeProfileWithForeignPassword(QStringLiteral("Dogs"));
    // The sealed password in these bytes cannot be opened here, but it may be readable where it
    // was sealed, so Cancel must leave it in the file.
    const QByteArray before = readBytes(infoPath(QStringLiteral("Dogs.txt")));
    const auto manager = openManager();

    QString warning;
    // One click on Edit... brings up two dialogs in turn, first the warning and then the editor,
    // so the second handler is set up from within the first.
    whenOpened<QMessageBox>([&](QMessageBox *box) {
        warning = box->text();
        box->button(QMessageBox::Ok)->click();
        // Scheduled once the warning has closed, so it meets the editor.
        whenOpened<ArticleEditorDialog>([&](ArticleEditorDialog *editor) {
            QCOMPARE(boxText(editor, 1), QStringLiteral("Dogs"));
            QCOMPARE(boxText(editor, 20), QString());
            click(editor, "Command2");
        });
    });
    click(manager.get(), "Command2");

    QVERIFY2(warning.contains(QStringLiteral("password"), Qt::CaseInsensitive),
             qPrintable(warning));
    QCOMPARE(readBytes(infoPath(QStringLiteral("Dogs.txt"))), before);
}

// Pages must not receive the password of the profile chosen before together
// with the log-in name of this one.
void TestArticleDialogs::unopenedPasswordIsToldOnSelect_data()
{
    QTest::addColumn<bool>("keyringAnswers");
    QTest::addColumn<QString>("why");
    // The two rows differ in what the keyring does: in the first it answers with a key that does
    // not fit, in the second it does not answer at all. The user must be told which it was.
    QTest::newRow("sealed elsewhere")
        << true << QStringLiteral("sealed for another user or on another machine");
    QTest::newRow("keyring silent") << false << QStringLiteral("keyring");
}

void TestArticleDialogs::unopenedPasswordIsToldOnSelect()
{
    QFETCH(bool, keyringAnswers);
    QFETCH(QString, why);
    writeProfileWithForeignPassword(QStringLiteral("Dogs"), keyringAnswers);
    // "Cats" is in no item, so Dogs, the sole profile, is preselected. The password stands for
    // what an earlier choice left in memory.
    CurrentProfile.title = QStringLiteral("Cats");
    CurrentProfile.password = QStringLiteral("password of Cats");
    const auto manager = openManager();

    QString warning;
    whenOpened<QMessageBox>([&](QMessageBox *box) {
        warning = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    click(manager.get(), "Command4");

    // Why, in words, and what to do about it.
    QVERIFY2(warning.contains(QStringLiteral("password"), Qt::CaseInsensitive),
             qPrintable(warning));
    QVERIFY2(warning.contains(why) && warning.contains(QStringLiteral("Edit...")),
             qPrintable(warning));
    // The profile is chosen in spite of the warning, with its other fields filled in.
    QCOMPARE(CurrentProfile.title, QStringLiteral("Dogs"));
    QCOMPARE(CurrentProfile.email, QStringLiteral("Dogs@example.org"));
    // Counted as empty, never the password of the profile chosen before.
    QCOMPARE(CurrentProfile.password, QString());
}

// The whole way a user takes: add a profile, edit it, select it.
void TestArticleDialogs::addedEditedAndSelectedProfileBecomesCurrent()
{
    writeProfiles({QStringLiteral("Cats")});
    ArticleProfile expected;
    // Each field gets a value of its own, "value 7" for field 7, so two fields that changed places
    // on the way would be noticed.
    for (int field = 1; field <= ProfileFieldCount; ++field)
        expected.field(field) = QStringLiteral("value %1").arg(field);
    expected.title = QStringLiteral("Dogs");
    expected.summary = QStringLiteral("short\r\nsummary");
    // Values stand between quotes in the file, so quotes inside a value are worth a test.
    expected.password = QStringLiteral("s3cret \"quoted\"");

    ArticleManagerDialog manager;
    // This manager is run with exec() as the program's user meets it, so everything done in it
    // must be arranged beforehand. The handlers are nested in the order in which the dialogs open.
    whenOpened<ArticleManagerDialog>([&](ArticleManagerDialog *opened) {
        whenOpened<ArticleEditorDialog>([&](ArticleEditorDialog *editor) {
            for (int field = 1; field <= ProfileFieldCount; ++field)
                type(editor, field,
                     QString(expected.field(field))
                         .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
            // Saved first as "Dog", so that the edit that follows includes a rename to "Dogs".
            type(editor, 1, QStringLiteral("Dog"));
            click(editor, "Command1");
        });
        click(opened, "Command1");
        QCOMPARE(selected(*opened), QStringLiteral("Dog"));

        whenOpened<ArticleEditorDialog>([&](ArticleEditorDialog *editor) {
            // The password typed a moment ago comes back from the file, which shows that it was
            // sealed and opened again without loss, quotes included.
            QCOMPARE(boxText(editor, 20), expected.password);
            type(editor, 1, expected.title);
            click(editor, "Command1");
        });
        click(opened, "Command2");
        QCOMPARE(items(*opened), (QStringList{QStringLiteral("Cats"), QStringLiteral("Dogs")}));
        click(opened, "Command4");
    });
    QCOMPARE(manager.exec(), int(QDialog::Accepted));
    // Compares the whole profile, so all the values typed must have passed through two saves and a
    // load.
    QCOMPARE(CurrentProfile, expected);
    QCOMPARE(filesOnDisk(), (QStringList{QStringLiteral("Cats.txt"), QStringLiteral("Dogs.txt")}));

    // The next opening preselects it.
    const auto again = openManager();
    QCOMPARE(selected(*again), QStringLiteral("Dogs"));
}

void TestArticleDialogs::mainWindowMenuOpensManagerAfresh()
{
    writeProfiles({QStringLiteral("Cats"), QStringLiteral("Dogs")});
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QAction *select = window.findChild<QAction *>(QStringLiteral("mnuConDetail"));
    QVERIFY(select);

    // Set up before trigger(), which returns after the manager has closed. CurrentProfile is empty
    // at this point, hence the first item is preselected.
    whenOpened<ArticleManagerDialog>([&](ArticleManagerDialog *manager) {
        QCOMPARE(selected(*manager), QStringLiteral("Cats"));
        auto *list = child<QListWidget>(manager, QStringLiteral("List1"));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(1)).center());
        click(manager, "Command4");
    });
    select->trigger();
    QCOMPARE(CurrentProfile.title, QStringLiteral("Dogs"));
    QCOMPARE(CurrentProfile.summary, QStringLiteral("about Dogs"));

    // Each opening reads the folder anew.
    QVERIFY(QFile::remove(infoPath(QStringLiteral("Cats.txt"))));
    // Without this flag the test could pass with no manager opened at all, as the checks inside
    // the handler would then not run.
    bool opened = false;
    whenOpened<ArticleManagerDialog>([&](ArticleManagerDialog *manager) {
        opened = true;
        QCOMPARE(items(*manager), QStringList{QStringLiteral("Dogs")});
        QCOMPARE(selected(*manager), QStringLiteral("Dogs"));
        click(manager, "Command5");
    });
    select->trigger();
    QVERIFY(opened);
    // Cancel in the second opening leaves the choice made in the first.
    QCOMPARE(CurrentProfile.title, QStringLiteral("Dogs"));
}

// Makes a QApplication, which widgets need, and runs the slots. The class with Q_OBJECT is defined
// in this .cpp file and not in a header, so the code that moc generates for it has to be included
// after it.
QTEST_MAIN(TestArticleDialogs)
#include "test_article_dialogs.moc"
