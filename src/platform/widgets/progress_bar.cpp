#include "platform/widgets/progress_bar.h"

#include <QProgressBar>

#include <climits>
#include <cmath>

namespace Scrivolt {

namespace {
bool fitsInt(float number)
{
    return std::isfinite(number) && number >= float(INT_MIN) && number < float(INT_MAX);
}
} // namespace

ProgressBarWidget::ProgressBarWidget(QProgressBar *bar) : m_bar(bar) {}

float ProgressBarWidget::max() const
{
    return float(m_bar->maximum());
}

float ProgressBarWidget::value() const
{
    return float(m_bar->value());
}

bool ProgressBarWidget::setMax(float max)
{
    if (!fitsInt(max))
        return false;
    const int newMax = int(std::lround(max));
    if (newMax <= m_bar->minimum())
        return false;
    if (m_bar->value() > newMax)
        m_bar->setValue(newMax);
    m_bar->setMaximum(newMax);
    return true;
}

bool ProgressBarWidget::setValue(float value)
{
    if (!fitsInt(value) || value < float(m_bar->minimum()) || value > float(m_bar->maximum()))
        return false;
    m_bar->setValue(int(std::lround(value)));
    return true;
}

void ProgressBarWidget::refresh()
{
    m_bar->repaint();
}

} // namespace Scrivolt
