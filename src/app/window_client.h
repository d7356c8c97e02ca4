#pragma once

#include "app/layout/main_window_layout.h"

#include <QWidget>

class QProgressBar;
class QPushButton;
class QWebEngineView;

namespace Scrivolt {

class SiteList;

// The window's client area: the browser, the site list, the progress bar,
// "Next" and "Add Links", laid out in twips as the client's size changes,
// and the edge between the browser and the list that the author drags.
class WindowClient final : public QWidget
{
    Q_OBJECT

public:
    explicit WindowClient(QWidget *parent = nullptr);

    QWebEngineView *browser() const { return m_browser; }
    SiteList *siteList() const { return m_siteList; }
    QProgressBar *progressBar() const { return m_progressBar; }
    QPushButton *nextButton() const { return m_nextButton; }
    QPushButton *addLinksButton() const { return m_addLinksButton; }

    // The list's width in twips; a width set applies from the next layout.
    int listWidth() const { return m_controls.siteList.width; }
    void setListWidth(int twips) { m_controls.siteList.width = twips; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layOut();
    // The author drags the edge between the browser and the list.
    void moveListEdge(int pixels);
    void placeControls();

    QWebEngineView *m_browser = nullptr;
    SiteList *m_siteList = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QPushButton *m_nextButton = nullptr;
    QPushButton *m_addLinksButton = nullptr;
    QWidget *m_listEdge = nullptr;
    int m_listEdgeGrab = 0;
    MainWindowControls m_controls = MainWindowStartGeometry;
};

} // namespace Scrivolt
