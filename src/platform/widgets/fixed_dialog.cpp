#include "platform/widgets/fixed_dialog.h"

#include "platform/widgets/widget_twips.h"
#include "platform/widgets/screen_fit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>

namespace Scrivolt {

FixedDialog::FixedDialog(QWidget *parent, int clientWidth, int clientHeight)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
{
    Twips::setFixedClientSize(this, clientWidth, clientHeight);
    m_clientSize = size();
    ScreenFit::fitsItself(this);
    m_focusFollowed = connect(qApp, &QApplication::focusChanged, this,
                              [this](QWidget *, QWidget *now) { bringIntoView(now); });
}

FixedDialog::~FixedDialog()
{
    // The controls go after this, and the focus with them.
    disconnect(m_focusFollowed);
}

void FixedDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FixedDialog::showEvent(QShowEvent *event)
{
    // A dialog that sizes itself is only kept inside the screen.
    if (minimumSize() == maximumSize())
        fitClientToScreen();
    ScreenFit::fitToScreen(this);
    QDialog::showEvent(event);
}

void FixedDialog::fitClientToScreen()
{
    const QSize room = ScreenFit::largestClientSize(this);
    if (m_across || (m_clientSize.width() <= room.width() && m_clientSize.height() <= room.height()))
        return;

    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    bool across = m_clientSize.width() > room.width();
    bool down = m_clientSize.height() > room.height();
    // One bar takes room that the other direction may then lack.
    across = across || (down && m_clientSize.width() > room.width() - bar);
    down = down || (across && m_clientSize.height() > room.height() - bar);
    const QSize shown = m_clientSize.boundedTo(room);
    const QSize view(shown.width() - (down ? bar : 0), shown.height() - (across ? bar : 0));

    for (QObject *object : children()) {
        if (auto *control = qobject_cast<QWidget *>(object); control && !control->isWindow())
            m_places.insert(control, control->pos());
    }
    m_across = new QScrollBar(Qt::Horizontal, this);
    m_across->setObjectName(QStringLiteral("dialogScrollAcross"));
    m_down = new QScrollBar(Qt::Vertical, this);
    m_down->setObjectName(QStringLiteral("dialogScrollDown"));
    for (QScrollBar *scrollBar : {m_across, m_down})
        scrollBar->setFocusPolicy(Qt::NoFocus);
    m_across->setRange(0, std::max(0, m_clientSize.width() - view.width()));
    m_across->setPageStep(view.width());
    m_across->setSingleStep(std::max(1, view.width() / 10));
    m_across->setGeometry(0, view.height(), view.width(), bar);
    m_across->setVisible(across);
    m_down->setRange(0, std::max(0, m_clientSize.height() - view.height()));
    m_down->setPageStep(view.height());
    m_down->setSingleStep(std::max(1, view.height() / 10));
    m_down->setGeometry(view.width(), 0, bar, view.height());
    m_down->setVisible(down);
    setFixedSize(shown);

    connect(m_across, &QScrollBar::valueChanged, this, &FixedDialog::scrollControls);
    connect(m_down, &QScrollBar::valueChanged, this, &FixedDialog::scrollControls);
    bringIntoView(focusWidget());
}

void FixedDialog::scrollControls()
{
    const QPoint offset(m_across->value(), m_down->value());
    for (auto place = m_places.cbegin(); place != m_places.cend(); ++place)
        place.key()->move(place.value() - offset);
}

void FixedDialog::bringIntoView(QWidget *focused)
{
    if (!focused || !m_down || focused->window() != this)
        return;
    // The control of the dialog's own that holds the focus.
    QWidget *control = focused;
    while (control->parentWidget() && control->parentWidget() != this)
        control = control->parentWidget();
    if (!m_places.contains(control))
        return;
    const QRect place(m_places.value(control), control->size());
    const QSize view(m_down->isVisible() ? m_down->x() : width(),
                     m_across->isVisible() ? m_across->y() : height());
    scrollIntoView(m_across, place.left(), place.width(), view.width());
    scrollIntoView(m_down, place.top(), place.height(), view.height());
}

void FixedDialog::scrollIntoView(QScrollBar *bar, int start, int length, int room)
{
    if (length >= room || start < bar->value())
        bar->setValue(start);
    else if (start + length > bar->value() + room)
        bar->setValue(start + length - room);
}

bool FixedDialog::focusNextPrevChild(bool next)
{
    const bool moved = QDialog::focusNextPrevChild(next);
    bringIntoView(focusWidget());
    return moved;
}

void FixedDialog::wheelEvent(QWheelEvent *event)
{
    if (m_down && m_down->isVisible()) {
        QApplication::sendEvent(m_down, event);
        return;
    }
    QDialog::wheelEvent(event);
}

QPushButton *FixedDialog::addButton(const QString &objectName, const QString &caption,
                                    const Twips::Rect &place)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    button->setDefault(false);
    Twips::place(button, place);
    return button;
}

} // namespace Scrivolt
