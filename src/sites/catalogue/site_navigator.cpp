#include "sites/catalogue/site_navigator.h"

#include <algorithm>

namespace Scrivolt {

void SiteNavigator::opened(int row)
{
    m_current = row;
    m_opened = true;
}

std::optional<int> SiteNavigator::next(int selected, int count) const
{
    const int row = m_opened ? m_current + 1 : (selected >= 0 ? selected : m_current);
    if (row < 0 || row >= count)
        return std::nullopt;
    return row;
}

std::optional<int> SiteNavigator::nextNotSubmitted(int selected, int count,
                                                    const IsMarked &isMarked) const
{
    const int from = selected >= 0 ? selected : m_current;
    for (int row = std::max(m_opened ? from + 1 : from, 0); row < count; ++row) {
        if (!isMarked || !isMarked(row))
            return row;
    }
    return std::nullopt;
}

void SiteNavigator::listRebuilt(int count)
{
    if (m_current >= count)
        m_current = std::max(count - 1, 0);
}

void SiteNavigator::rowRemoved(int row)
{
    if (row < m_current)
        --m_current;
}

} // namespace Scrivolt
