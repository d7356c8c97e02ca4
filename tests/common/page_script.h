#pragma once

// Running a script in a real page from a test, and waiting for its answer.

#include <QEventLoop>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <memory>
#include <optional>

// Runs the script in the page's given world and waits (20 s at most) for
// what it returns, in a real event loop that ends as soon as the answer is
// there. A page that never answers gives an invalid value and a warning; its
// late answer then lands in a result nobody reads any more.
inline QVariant evaluate(QWebEnginePage *page, const QString &script,
                         quint32 world = QWebEngineScript::ApplicationWorld)
{
    auto result = std::make_shared<std::optional<QVariant>>();
    QEventLoop loop;
    page->runJavaScript(script, world, [result, waiting = QPointer(&loop)](const QVariant &value) {
        *result = value;
        if (waiting)
            waiting->quit();
    });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    if (!result->has_value())
        loop.exec();
    if (!result->has_value())
        qWarning("the page did not answer: %s", qPrintable(script.left(200)));
    return result->value_or(QVariant());
}
