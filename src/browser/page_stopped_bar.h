#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace Scrivolt {

class BrowserPage;

// The line that says the page on display stopped working (its renderer
// crashed, was killed, or hung asking without end), with Reload beside it.
// It shows until the next page starts loading.
class PageStoppedBar final : public QWidget
{
    Q_OBJECT

public:
    explicit PageStoppedBar(QWidget *parent = nullptr);

    // Follows the page the view shows from now on.
    void followPage(BrowserPage *page);

private:
    QLabel *m_label = nullptr;
    QPushButton *m_reload = nullptr;
    QPointer<BrowserPage> m_page;
};

} // namespace Scrivolt
