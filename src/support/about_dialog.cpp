#include "support/about_dialog.h"

#include "platform/shell.h"
#include "support/built_in_settings.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace Scrivolt {

namespace {

// Takes a fractional size because the dialog uses sizes such as 8.25 and 15.75 points, which an
// integer point size could not hold.
QFont dialogFont(const QString &family, qreal pointSize)
{
    QFont font(family);
    font.setPointSizeF(pointSize);
    return font;
}

// A white line two pixels wide under a grey one pixel wide: a separator that
// looks cut into the dialog.
class EtchedLine final : public QWidget
{
public:
    explicit EtchedLine(QWidget *parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Both rows are painted white, then the upper one grey, which leaves row 0 grey and row 1
        // white. In the other order the white would cover the grey.
        painter.fillRect(0, 0, width(), 2, Qt::white);
        painter.fillRect(0, 0, width(), 1, QColor(128, 128, 128));
    }
};

} // namespace

frmF2::frmF2(QWidget *parent) : QDialog(parent)
{
    using namespace FrmF2Geometry;

    setObjectName(QStringLiteral("frmF2"));
    setWindowTitle(tr("About Scrivolt"));
    Twips::setFixedClientSize(this, ClientWidth, ClientHeight);
    const QFont plainFont = dialogFont(QStringLiteral("Arial"), 8.25);
    setFont(plainFont);

    lblTitle = new QLabel(QStringLiteral("Scrivolt"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = dialogFont(QStringLiteral("Times New Roman"), 15.75);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    Twips::place(lblTitle, FrmF2Geometry::lblTitle);

    Label2 = new QLabel(QStringLiteral("Version 2.5"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(dialogFont(QStringLiteral("Arial"), 9));
    Twips::place(Label2, FrmF2Geometry::Label2);

    Line1 = new EtchedLine(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Twips::place(Line1, {Line1Left, Line1Top, Line1Right - Line1Left, 2 * Twips::PerPixel});

    Label1 = new QLabel(BuiltInSettings::HomePageDisplay, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont linkFont = plainFont;
    linkFont.setUnderline(true);
    Label1->setFont(linkFont);
    QPalette linkPalette = Label1->palette();
    linkPalette.setColor(QPalette::WindowText, linkPalette.color(QPalette::Highlight));
    Label1->setPalette(linkPalette);
    Label1->setCursor(Qt::PointingHandCursor);
    Label1->setToolTip(BuiltInSettings::HomePageAddress);
    Label1->installEventFilter(this);
    Twips::place(Label1, FrmF2Geometry::Label1);

    lblDisclaimer = new QLabel(BuiltInSettings::NoticeText, this);
    lblDisclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    Twips::place(lblDisclaimer, FrmF2Geometry::lblDisclaimer);

    for (QLabel *label : {lblTitle, Label2, lblDisclaimer}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(palette);
    }

    cmdOK = new QPushButton(tr("O K"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Enter presses it as the default button; Esc reaches it through the
    // dialog's own rejection.
    cmdOK->setDefault(true);
    Twips::place(cmdOK, FrmF2Geometry::cmdOK);
    cmdOK->setFocus();

    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

frmF2::~frmF2() = default;

bool frmF2::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Label1 && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton &&
            Label1->rect().contains(mouse->position().toPoint())) {
            Label1_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmF2::Label1_Click()
{
    Shell::open(this, QUrl(BuiltInSettings::HomePageAddress));
}

} // namespace Scrivolt
