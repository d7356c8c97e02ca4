#pragma once

#include "sites/catalogue/site_navigator.h"

#include <QObject>

class QPushButton;

namespace Scrivolt {

class ListBox;
class SiteList;

// The author's steps through the site list: the site chosen in the list,
// Next and Next Not Submitted. It keeps the current site, selects the row
// each step opens and enables Next where there is a site to go to; opening
// the row's page is the window's, on siteOpened().
class SiteSteps final : public QObject
{
    Q_OBJECT

public:
    SiteSteps(SiteList *list, QPushButton *nextButton, QObject *parent = nullptr);

    // The row of the current site.
    int current() const { return m_navigator.current(); }

    // Makes the row the current site, selected, and opens it.
    void openSiteAt(int row);
    // What "Next" does: the site after the current one, or the one marked
    // before any site was opened.
    void next();
    // The first site without a submission of the profile titled
    // `profileTitle` from where "Next" would go; a notice where none is.
    void nextNotSubmitted(const QString &profileTitle);

    // After the list was filled at start-up, its first site marked.
    void listFilled();
    // After the list was rebuilt from the files: nothing selected, and the
    // current site still an item of it.
    void listRebuilt();
    // The row was removed: "Next" goes on from the same site.
    void rowRemoved(int row) { m_navigator.rowRemoved(row); }

Q_SIGNALS:
    void siteOpened(int row);

private:
    void updateNextButton();

    SiteList *m_list;
    ListBox &m_box;
    QPushButton *m_nextButton;
    SiteNavigator m_navigator; // CurrentSiteIndex, and where Next goes
};

} // namespace Scrivolt
