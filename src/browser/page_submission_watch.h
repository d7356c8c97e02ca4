#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>

namespace Scrivolt {

class BrowserPage;

// Tells when a form of the page on display is sent: one of the top page, or
// of a frame of the top page's origin, by POST or GET. The browser reports
// every form navigation; for one of a frame, the page's own watch, in the
// program's script world, must have seen a form of that origin sent there,
// so that a frame of another origin (an advertisement's search box) never
// counts.
class PageSubmissionWatch final : public QObject
{
    Q_OBJECT

public:
    explicit PageSubmissionWatch(BrowserPage *page, QObject *parent = nullptr);

Q_SIGNALS:
    // page: the address of the top page the form was sent from.
    void formSent(const QUrl &page, const QUrl &target);
    // What the page's watch noted of the boxes the author changed in the
    // forms sent from a filled page (see sentControls()).
    void controlsSent(const QUrl &page, const QUrl &target, const QByteArray &watchAnswer);

private:
    void onFormSubmitted(const QUrl &target, bool topFrame);

    QPointer<BrowserPage> m_page;
};

} // namespace Scrivolt
