// The real window and dialogs on a small screen: each fits the part of the
// screen left to windows, and every button can be reached. The screen is
// 1366 by 768 pixels unless SCRIVOLT_TEST_SCREEN gives another size
// ("800x600"); QT_SCALE_FACTOR sets the scale.

#include "app/main_window.h"
#include "common/dialog_driver.h"
#include "common/file_bytes.h"
#include "platform/program_folder.h"
#include "profiles/widgets/article_editor_dialog.h"
#include "profiles/widgets/article_manager_dialog.h"
#include "profiles/article_profile.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <memory>

using namespace Scrivolt;
using namespace Qt::StringLiterals;

namespace {

QString rectText(const QRect &rect)
{
    return u"%1,%2 %3x%4"_s.arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// The window's frame lies inside the part of its screen left to windows.
void verifyOnScreen(QWidget *window)
{
    const QRect area = window->screen()->availableGeometry();
    QVERIFY2(area.contains(window->frameGeometry()),
             qPrintable(u"%1: frame %2, screen %3"_s.arg(window->objectName(),
                                                         rectText(window->frameGeometry()),
                                                         rectText(area))));
}

// The part of a window that shows its controls: all of it but the dialog's
// own scroll bars.
QRect viewOf(QWidget *window)
{
    QRect view = window->rect();
    for (QScrollBar *bar : window->findChildren<QScrollBar *>(Qt::FindDirectChildrenOnly)) {
        if (!bar->isVisible())
            continue;
        if (bar->orientation() == Qt::Vertical)
            view.setRight(bar->x() - 1);
        else
            view.setBottom(bar->y() - 1);
    }
    return view;
}

// Where a control shows inside its window, cut to what its scrolling parents
// let show of it.
QRect shownPart(QWidget *control)
{
    QWidget *window = control->window();
    QRect shown(control->mapTo(window, QPoint()), control->size());
    for (QWidget *parent = control->parentWidget(); parent && parent != window;
         parent = parent->parentWidget())
        shown &= QRect(parent->mapTo(window, QPoint()), parent->size());
    return shown & viewOf(window);
}

bool wholeInView(QWidget *control)
{
    return shownPart(control).size() == control->size();
}

// As much of the control shows as the area it scrolls in, or the window,
// has room for.
bool shownAsFarAsThereIsRoom(QWidget *control)
{
    QSize room = viewOf(control->window()).size();
    for (QWidget *parent = control->parentWidget(); parent; parent = parent->parentWidget()) {
        if (parent->objectName() == u"qt_scrollarea_viewport") {
            room = parent->size();
            break;
        }
    }
    const QSize shown = shownPart(control).size();
    return shown == control->size().boundedTo(room);
}

// Goes round the dialog with Tab: each control that takes the focus shows
// when it has it, whole where there is room for it; returns the buttons
// reached.
QStringList tabRound(QWidget *dialog)
{
    QStringList reached;
    if (!dialog->focusWidget())
        QTest::keyClick(dialog, Qt::Key_Tab);
    QWidget *first = dialog->focusWidget();
    if (!first)
        return reached;
    QWidget *focused = first;
    for (int step = 0; step < 60; ++step) {
        const bool isButton = qobject_cast<QAbstractButton *>(focused) != nullptr;
        if (isButton)
            reached.append(focused->objectName());
        if (!shownAsFarAsThereIsRoom(focused)) {
            qWarning("%s is out of view at %s", qPrintable(focused->objectName()),
                     qPrintable(rectText(shownPart(focused))));
            return {};
        }
        QTest::keyClick(focused, Qt::Key_Tab);
        focused = dialog->focusWidget();
        if (!focused || focused == first)
            break;
    }
    reached.sort();
    return reached;
}

QStringList enabledButtons(QWidget *dialog)
{
    QStringList names;
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->isEnabled() && button->isVisible() && button->focusPolicy() != Qt::NoFocus)
            names.append(button->objectName());
    }
    names.sort();
    return names;
}

} // namespace

class TestScreenFit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void mainWindowFitsTheScreen();
    void dialogsFitTheScreen_data();
    void dialogsFitTheScreen();
    void profileEditorGrowsWithItsArticle();

private:
    void openWindow();

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<MainWindow> m_window;
};

void TestScreenFit::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    setProgramFolder(m_folder->path());
    writeBytes(programFile(u"scrivolthelp.html"_s), "<html><body>start</body></html>");
    writeBytes(programFile(u"addedlinks.txt"_s), "http://127.0.0.1:9/added\r\n");
    QVERIFY(QDir().mkpath(programFile(u"Info"_s)));
}

void TestScreenFit::cleanup()
{
    m_window.reset();
    CurrentProfile = ArticleProfile();
}

void TestScreenFit::openWindow()
{
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestScreenFit::mainWindowFitsTheScreen()
{
    openWindow();
    qInfo("screen %s for windows, the main window's frame %s",
          qPrintable(rectText(m_window->screen()->availableGeometry())),
          qPrintable(rectText(m_window->frameGeometry())));
    // Narrower than the smallest window whose layout shows the list, the
    // browser and the buttons side by side, at twice the size of a phone's.
    if (m_window->screen()->availableGeometry().width() < m_window->minimumWidth())
        QSKIP("the screen is narrower than the window's smallest size");
    verifyOnScreen(m_window.get());
    // Its layout has run at the size it got.
    QWidget *client = m_window->centralWidget();
    const QStringList controls{u"List1"_s, u"ProgressBar1"_s, u"Command1"_s, u"Command2"_s};
    QTRY_VERIFY(client->rect().contains(m_window->findChild<QWidget *>(u"Command1"_s)->geometry()));
    for (const QString &name : controls) {
        QWidget *control = m_window->findChild<QWidget *>(name);
        QVERIFY2(control->isVisible() && wholeInView(control) &&
                     client->rect().contains(control->geometry()),
                 qPrintable(name + u" at "_s + rectText(control->geometry())));
    }
    QVERIFY(wholeInView(m_window->statusBar()));
}

void TestScreenFit::dialogsFitTheScreen_data()
{
    QTest::addColumn<QString>("opener");
    QTest::newRow("article manager") << u"mnuConDetail"_s;
    QTest::newRow("profile editor") << u"Command1 of mnuConDetail"_s;
    QTest::newRow("add links") << u"Command2"_s;
    QTest::newRow("about") << u"mnuRunAbout"_s;
    QTest::newRow("site memory") << u"mnuConSiteMemory"_s;
}

void TestScreenFit::dialogsFitTheScreen()
{
    QFETCH(QString, opener);
    openWindow();

    bool checked = false;
    const auto check = [&checked](QDialog *dialog) {
        verifyOnScreen(dialog);
        // The author types into the dialog on top.
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QCOMPARE(tabRound(dialog), enabledButtons(dialog));
        checked = true;
        dialog->reject();
    };
    if (opener.endsWith(u" of mnuConDetail"_s)) {
        whenOpened<ArticleManagerDialog>([&](ArticleManagerDialog *manager) {
            whenOpened<QDialog>(check);
            QTest::mouseClick(child<QPushButton>(manager, opener.section(u' ', 0, 0)),
                              Qt::LeftButton);
            manager->reject();
        });
        m_window->findChild<QAction *>(u"mnuConDetail"_s)->trigger();
    } else {
        whenOpened<QDialog>(check);
        if (auto *button = m_window->findChild<QPushButton *>(opener))
            QTest::mouseClick(button, Qt::LeftButton);
        else
            m_window->findChild<QAction *>(opener)->trigger();
    }
    QVERIFY(checked);
}

void TestScreenFit::profileEditorGrowsWithItsArticle()
{
    openWindow();
    bool checked = false;
    whenOpened<ArticleManagerDialog>([&](ArticleManagerDialog *manager) {
        whenOpened<ArticleEditorDialog>([&](ArticleEditorDialog *editor) {
            QVERIFY(editor->minimumSize() != editor->maximumSize());
            auto *article = child<QPlainTextEdit>(editor, u"Text3"_s);
            auto *keyWords = child<QWidget>(editor, u"Text4"_s);
            auto *firstName = child<QWidget>(editor, u"Text5"_s);
            auto *ok = child<QWidget>(editor, u"Command1"_s);
            // From a size that shows every box, taller and wider.
            editor->resize(editor->minimumSize().expandedTo(QSize(425, 525)));
            QTRY_COMPARE(editor->size(), QSize(425, 525));
            const QRect articleBefore = article->geometry();
            const QRect keyWordsBefore = keyWords->geometry();
            const QRect firstNameBefore = firstName->geometry();
            const int okFromBottom = editor->height() - ok->geometry().top();
            editor->resize(525, 725);
            QTRY_COMPARE(editor->size(), QSize(525, 725));
            QCOMPARE(article->geometry(), articleBefore.adjusted(0, 0, 100, 200));
            QCOMPARE(keyWords->geometry(), keyWordsBefore.adjusted(0, 200, 100, 200));
            QCOMPARE(firstName->geometry(), firstNameBefore.translated(0, 200));
            QCOMPARE(editor->height() - ok->geometry().top(), okFromBottom);
            QVERIFY(wholeInView(ok));
            // The article shows more lines than the four it had room for.
            QVERIFY(article->height() / article->fontMetrics().lineSpacing() > 8);
            // Made short, the boxes scroll up and down, not across.
            auto *fields = child<QScrollArea>(editor, u"fields"_s);
            editor->resize(425, 300);
            QTRY_COMPARE(editor->size(), QSize(425, 300));
            QTRY_VERIFY(fields->verticalScrollBar()->isVisible());
            QVERIFY(!fields->horizontalScrollBar()->isVisible());
            // Made small, the boxes scroll above OK and Cancel.
            editor->resize(editor->minimumSize());
            QTRY_COMPARE(editor->size(), editor->minimumSize());
            QVERIFY(wholeInView(ok));
            QVERIFY(wholeInView(child<QWidget>(editor, u"Command2"_s)));
            checked = true;
            editor->reject();
        });
        QTest::mouseClick(child<QPushButton>(manager, u"Command1"_s), Qt::LeftButton);
        manager->reject();
    });
    m_window->findChild<QAction *>(u"mnuConDetail"_s)->trigger();
    QVERIFY(checked);
}

int main(int argc, char **argv)
{
    // The offscreen platform takes its screens from a file.
    QByteArray screen = qgetenv("SCRIVOLT_TEST_SCREEN");
    if (screen.isEmpty())
        screen = "1366x768";
    const QList<QByteArray> sides = screen.split('x');
    if (sides.size() != 2) {
        std::fprintf(stderr, "SCRIVOLT_TEST_SCREEN is not a size such as 1366x768\n");
        return 2;
    }
    QTemporaryFile config;
    if (!config.open())
        return 2;
    config.write(QByteArray("{\"windowFrameMargins\": true, \"screens\": [{\"name\": \"small\", \"x\": 0, "
                 "\"y\": 0, \"width\": " +
                 sides[0] + ", \"height\": " + sides[1] +
                 ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96}]}"));
    config.close();
    qputenv("QT_QPA_PLATFORM",
            QByteArray("offscreen:configfile=" + QFile::encodeName(config.fileName())));

    QApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    TestScreenFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_screen_fit.moc"
