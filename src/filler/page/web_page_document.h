#pragma once

#include "filler/page_document.h"

#include <QPointer>

#include <functional>

class QJsonObject;
class QJsonValue;

class QWebEnginePage;

namespace Scrivolt {

// Runs one request of the page protocol (page_protocol.h) in the page's
// program world and hands over the answer: an object, or undefined where the
// page could not answer (it went away, or its document could not run the
// function).
void callPageFunction(QWebEnginePage *page, const QJsonObject &request,
                      const std::function<void(const QJsonValue &answer)> &done);

// The page shown by an embedded browser. Requests run as one fixed page
// function in the program's own script world, with all data passed to it as
// JSON; nothing the page's own scripts do can reach into them.
class WebPageDocument final : public PageDocument
{
public:
    explicit WebPageDocument(QWebEnginePage *page);

    // Has every later document of the page's top frame build the page
    // function as it is created; a document without it builds it on its
    // first request.
    static void preparePage(QWebEnginePage *page);

    void readElements(const QStringList &tags, ReadScope scope, ElementsCallback done) override;
    void assignValues(const PageAssignments &assignments, AssignCallback done) override;
    void checkEditors(EditorCheckCallback done) override;
    void stopWatching() override;
    void undoFill(UndoCallback done) override;

private:
    QPointer<QWebEnginePage> m_page;
    // Ties a write to the read it follows, so a write meant for an earlier
    // read (or another run's read) changes nothing.
    QString m_token;
};

} // namespace Scrivolt
