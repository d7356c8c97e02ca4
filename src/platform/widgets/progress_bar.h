#pragma once

class QProgressBar;

namespace Scrivolt {

// A download progress bar as the main window drives it. An assignment the
// bar cannot take is refused: it returns false and the property keeps its
// previous value.
class ProgressBar
{
public:
    virtual ~ProgressBar() = default;

    virtual float max() const = 0;
    virtual float value() const = 0;
    virtual bool setMax(float max) = 0;
    virtual bool setValue(float value) = 0;
    // Repaints the bar at once.
    virtual void refresh() = 0;
};

// ProgressBar over a QProgressBar. It refuses a maximum that is not above the
// minimum, a value outside minimum to maximum, and any figure that is not
// finite or does not fit the widget's integers. A new maximum below the value
// brings the value down with it.
class ProgressBarWidget final : public ProgressBar
{
public:
    explicit ProgressBarWidget(QProgressBar *bar);

    float max() const override;
    float value() const override;
    bool setMax(float max) override;
    bool setValue(float value) override;
    void refresh() override;

private:
    QProgressBar *m_bar;
};

} // namespace Scrivolt
