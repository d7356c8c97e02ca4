#include "platform/widgets/widget_twips.h"

#include <QWidget>

namespace Scrivolt::Twips {

void place(QWidget *widget, const Rect &rect)
{
    widget->setGeometry(toPixels(rect));
}

void setClientSize(QWidget *window, int width, int height)
{
    window->resize(toPixels(width), toPixels(height));
}

void setFixedClientSize(QWidget *window, int width, int height)
{
    window->setFixedSize(toPixels(width), toPixels(height));
}

} // namespace Scrivolt::Twips
