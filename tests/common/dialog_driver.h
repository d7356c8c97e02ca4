#pragma once

// Helpers for tests that drive the real windows and their modal dialogs.

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <functional>

// Runs f on the modal dialog that the next call opens, from inside the
// dialog's own event loop. A failed check closes the dialog, so the test
// ends instead of waiting for a click that never comes.
template<typename Dialog> void whenOpened(std::function<void(Dialog *)> f)
{
    QTimer::singleShot(0, qApp, [f] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        QVERIFY2(dialog, "the expected dialog did not open");
        f(dialog);
        if (QTest::currentTestFailed() && dialog->isVisible())
            dialog->done(QDialog::Rejected);
    });
}

// As whenOpened, for a dialog that opens later on its own (a page's
// download asks where to save it): runs f on the first modal dialog of the
// type to open within the time, from inside its own event loop.
template<typename Dialog> void whenShown(std::function<void(Dialog *)> f, int timeout = 20000)
{
    auto *poll = new QTimer(qApp);
    auto *waited = new QElapsedTimer;
    waited->start();
    QObject::connect(poll, &QTimer::timeout, qApp, [poll, waited, f, timeout] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog && waited->elapsed() < timeout)
            return;
        poll->stop();
        poll->deleteLater();
        delete waited;
        QVERIFY2(dialog, "the expected dialog did not open");
        f(dialog);
        if (QTest::currentTestFailed() && dialog->isVisible())
            static_cast<QDialog *>(dialog)->done(QDialog::Rejected);
    });
    poll->start(5);
}

// The control of a window or dialog with the given object name.
template<typename T = QWidget> T *child(QWidget *parent, const QString &name)
{
    T *found = parent->findChild<T *>(name);
    if (!found)
        qWarning("no control named %s", qPrintable(name));
    return found;
}
