#include "app/site_steps.h"

#include "platform/list_box.h"
#include "platform/notices.h"
#include "sites/catalogue/widgets/site_list.h"

#include <QPushButton>

namespace Scrivolt {

SiteSteps::SiteSteps(SiteList *list, QPushButton *nextButton, QObject *parent)
    : QObject(parent), m_list(list), m_box(list->box()), m_nextButton(nextButton)
{
    connect(m_list, &SiteList::siteChosen, this, [this] { openSiteAt(m_box.selectedIndex()); });
    connect(m_nextButton, &QPushButton::clicked, this, &SiteSteps::next);
}

void SiteSteps::openSiteAt(int row)
{
    m_navigator.opened(row);
    if (m_box.selectedIndex() != row)
        m_box.setSelectedIndex(row);
    updateNextButton();
    Q_EMIT siteOpened(row);
}

void SiteSteps::next()
{
    // On the last item there is nowhere to go; the button is disabled then,
    // and the current site stays the last one.
    if (const std::optional<int> row = m_navigator.next(m_box.selectedIndex(), m_box.count()))
        openSiteAt(*row);
}

void SiteSteps::nextNotSubmitted(const QString &profileTitle)
{
    // From the selected site, or where "Next" stands when nothing is selected.
    const int selected = m_box.selectedIndex();
    const std::optional<int> next = m_navigator.nextNotSubmitted(
        selected, m_box.count(), [this](int row) { return m_list->isMarked(row); });
    if (!next) {
        const int from = selected >= 0 ? selected : m_navigator.current();
        Notices::post(m_navigator.siteOpened()
                          ? tr("Every site below '%1' has a submission of '%2'.")
                                .arg(m_box.itemText(from), profileTitle)
                          : tr("Every site from '%1' on has a submission of '%2'.")
                                .arg(m_box.itemText(from), profileTitle));
        return;
    }
    openSiteAt(*next);
}

void SiteSteps::listFilled()
{
    m_list->itemsChanged();
    updateNextButton();
}

void SiteSteps::listRebuilt()
{
    m_box.setSelectedIndex(-1);
    m_list->itemsChanged();
    // The list shrinks when a link is removed or addedlinks.txt has gone;
    // the current site must still be an item of it.
    m_navigator.listRebuilt(m_box.count());
    updateNextButton();
}

void SiteSteps::updateNextButton()
{
    m_nextButton->setEnabled(m_navigator.next(m_box.selectedIndex(), m_box.count()).has_value());
}

} // namespace Scrivolt
