#pragma once

// Drives the real program as its user does: a program folder of its own, the
// main window and its dialogs found by their names, keys typed and buttons
// clicked, and the page in the browser read back from the program's own
// script world, where the page's scripts cannot change what a test sees.

#include "app/main_window.h"
#include "platform/program_folder.h"
#include "profiles/article_profile.h"

#include "common/dialog_driver.h"
#include "common/file_bytes.h"
#include "common/page_script.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <functional>
#include <memory>
#include <optional>

namespace E2e {

inline void click(QWidget *parent, const QString &button)
{
    if (auto *found = child<QPushButton>(parent, button))
        QTest::mouseClick(found, Qt::LeftButton);
}

// Types into a box as the user does, replacing what it held; a line break
// is typed as Return.
inline void typeInto(QWidget *box, const QString &text)
{
    if (auto *line = qobject_cast<QLineEdit *>(box))
        line->clear();
    else if (auto *lines = qobject_cast<QPlainTextEdit *>(box))
        lines->clear();
    box->setFocus();
    const QStringList parts = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, parts.at(i));
    }
}

// Puts a long text into a box as a paste does, in one go.
inline void pasteInto(QWidget *box, const QString &text)
{
    box->setFocus();
    if (auto *line = qobject_cast<QLineEdit *>(box)) {
        line->clear();
        line->insert(text);
    } else if (auto *lines = qobject_cast<QPlainTextEdit *>(box)) {
        lines->clear();
        lines->insertPlainText(text);
    }
}

// Runs the event loop until the predicate holds or the time is up. It has
// to be a real event loop: the browser works in many small steps, and
// polling with a pause between them (as QTRY_* and qWaitFor do) drags every
// page out to a second or more.
template<typename Predicate> bool waitUntil(Predicate predicate, int timeout = 20000)
{
    if (predicate())
        return true;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (predicate())
            loop.quit();
    });
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    poll.start();
    loop.exec();
    return predicate();
}

// What the element that a selector finds holds, from the program's world;
// null when there is no such element.
inline QVariant valueIn(QWebEnginePage *page, const QString &selector)
{
    return evaluate(page, QStringLiteral("(function (e) { return e ? ('value' in e ? e.value : "
                                         "e.getAttribute('value')) : null; })"
                                         "(document.querySelector('%1'))")
                              .arg(selector));
}

// The real main window and the controls a user reaches.
struct ProgramWindow
{
    std::unique_ptr<Scrivolt::MainWindow> window;
    QWebEngineView *browser = nullptr;
    QListWidget *list = nullptr;
    QPushButton *next = nullptr;
    QPushButton *addLinks = nullptr;

    // Starts the program on the current program folder and waits for the
    // start page.
    void open()
    {
        window = std::make_unique<Scrivolt::MainWindow>();
        browser = child<QWebEngineView>(window.get(), QStringLiteral("WebBrowser1"));
        list = child<QListWidget>(window.get(), QStringLiteral("List1"));
        next = child<QPushButton>(window.get(), QStringLiteral("Command1"));
        addLinks = child<QPushButton>(window.get(), QStringLiteral("Command2"));
        QVERIFY(browser && list && next && addLinks);
        QSignalSpy loaded(browser, &QWebEngineView::loadFinished);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(waitUntil([&] { return loaded.count() > 0; }));
    }

    // Ends the program as its user does, by closing the window, and starts
    // it again on the same program folder: only what the files keep is
    // there.
    void restart()
    {
        window->close();
        window.reset();
        Scrivolt::CurrentProfile = Scrivolt::ArticleProfile();
        open();
    }

    // What the status line says of the page on display.
    QString pageLine() const
    {
        auto *label = window->findChild<QLabel *>(QStringLiteral("pageLabel"));
        return label ? label->text() : QString();
    }

    QWebEnginePage *page() const { return browser->page(); }

    void clickItem(int row)
    {
        QListWidgetItem *item = list->item(row);
        QVERIFY2(item, "no such row");
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(item).center());
    }

    void trigger(const QString &action)
    {
        if (auto *found = window->findChild<QAction *>(action))
            found->trigger();
        else
            QFAIL(qPrintable(QStringLiteral("no menu item ") + action));
    }

    // Whether the browser shows the page at url, loaded in full, within the time.
    bool showsLoaded(const QUrl &url, int timeout = 20000)
    {
        return waitUntil(
            [&] {
                if (browser->url() != url)
                    return false;
                const QVariant state =
                    evaluate(page(), QStringLiteral("location.href + ' ' + document.readyState"));
                return state.toString() == url.toString() + QStringLiteral(" complete");
            },
            timeout);
    }
};

} // namespace E2e

// QTRY_COMPARE in a real event loop (see waitUntil): waits for the values
// to agree, then compares them so that a failure shows both.
#define E2E_TRY_COMPARE(actual, expected, timeout)                                                 \
    do {                                                                                           \
        (void)E2e::waitUntil([&] { return (actual) == (expected); }, timeout);                     \
        QCOMPARE(actual, expected);                                                                \
    } while (false)
