#include "platform/widgets/screen_fit.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace Scrivolt::ScreenFit {

namespace {
constexpr char FitsItself[] = "scrivoltFitsItself";

QMargins ownFrameMargins(const QWidget *window)
{
    if (!window->testAttribute(Qt::WA_WState_Created))
        return {};
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}
class WindowFitter final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            const Qt::WindowType type = widget->windowType();
            if (widget->isWindow() && (type == Qt::Window || type == Qt::Dialog) &&
                !widget->property(FitsItself).toBool())
                fitToScreen(widget);
        }
        return false;
    }
};
} // namespace

void keepWindowsOnScreen()
{
    static QPointer<WindowFitter> fitter;
    if (fitter || !qApp)
        return;
    fitter = new WindowFitter(qApp);
    qApp->installEventFilter(fitter);
}

void fitsItself(QWidget *window)
{
    window->setProperty(FitsItself, true);
}

QRect availableArea(const QWidget *window)
{
    QScreen *screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QMargins frameMargins(const QWidget *window)
{
    const QMargins own = ownFrameMargins(window);
    if (!own.isNull())
        return own;
    if (const QWidget *parent = window->parentWidget())
        return ownFrameMargins(parent->window());
    return {};
}

QSize largestClientSize(const QWidget *window)
{
    const QRect area = availableArea(window);
    if (area.isEmpty())
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return area.size().shrunkBy(frameMargins(window)).expandedTo(QSize(1, 1));
}

void fitToScreen(QWidget *window)
{
    const QRect area = availableArea(window);
    if (area.isEmpty())
        return;
    const QMargins margins = frameMargins(window);
    const QSize size =
        window->size().boundedTo(largestClientSize(window)).expandedTo(window->minimumSize());
    if (size != window->size())
        window->resize(size);
    // The frame's top left corner, kept inside the area; where the window
    // cannot shrink to fit, its top left stays on the screen.
    const QSize frame = size.grownBy(margins);
    const QPoint at = window->frameGeometry().topLeft();
    const QPoint inside(std::max(area.left(), std::min(at.x(), area.right() + 1 - frame.width())),
                        std::max(area.top(), std::min(at.y(), area.bottom() + 1 - frame.height())));
    if (inside != at)
        window->move(inside);
}

} // namespace Scrivolt::ScreenFit
