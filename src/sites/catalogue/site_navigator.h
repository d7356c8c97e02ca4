#pragma once

#include <functional>
#include <optional>

namespace Scrivolt {

// Where the author stands in the site list, and where "Next" and "Next Not
// Submitted" go from there. It knows rows alone, never the browser: the
// window opens the row it is given and reports every row it opened.
class SiteNavigator
{
public:
    // Whether the site of a row has a submission of the profile in use.
    using IsMarked = std::function<bool(int row)>;

    // The row of the current site (CurrentSiteIndex).
    int current() const { return m_current; }
    // Whether a site has been opened in this run; until then the current
    // site is only the one marked at start-up.
    bool siteOpened() const { return m_opened; }

    // The author opened the site of the row, by choosing it or by a step.
    void opened(int row);

    // The row "Next" opens in a list of `count` rows with `selected` marked
    // (-1 for none). Before any site was opened, the one marked, or the
    // current one when none is; then the one after the current site. None
    // past the last row.
    std::optional<int> next(int selected, int count) const;

    // The first row without a mark from where "Next" would go: the
    // selected row's successor, the selected row itself before any site
    // was opened. None when every row there has a mark.
    std::optional<int> nextNotSubmitted(int selected, int count, const IsMarked &isMarked) const;

    // The list was rebuilt with `count` rows; the current site stays a row
    // of it.
    void listRebuilt(int count);
    // The row was removed from the list; the current site keeps its place
    // among the rows that stay.
    void rowRemoved(int row);

private:
    int m_current = 0;
    bool m_opened = false;
};

} // namespace Scrivolt
