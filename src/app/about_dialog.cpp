/*
 * Builds a fixed-size dialog entirely in its constructor, placing each control from twip
 * rectangles in the header. The controls are children of the dialog, which deletes them with
 * itself. Clicks leave by two paths: the OK button's signal accepts the dialog, while the home
 * page label, which has no click signal, is watched through the event filter, which opens the
 * address.
 */
#include "app/about_dialog.h"

#include "platform/widgets/widget_twips.h"
#include "platform/widgets/shell.h"
#include "app/built_in_settings.h"
#include "app/engine_versions.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace Scrivolt {

namespace {

QFont dialogFont(const QString &family, qreal pointSize)
{
    QFont font(family);
    // Set as a real number because sizes such as 8.25 and 15.75 would lose their fraction in the
    // integer point size.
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
        painter.fillRect(0, 0, width(), 2, Qt::white);
        // Painted second, so grey covers the upper of the two white rows and leaves the lower one
        // white.
        painter.fillRect(0, 0, width(), 1, QColor(128, 128, 128));
    }
};

} // namespace

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent)
{
    using namespace AboutDialogGeometry;

    setObjectName(QStringLiteral("frmF2"));
    setWindowTitle(tr("About Scrivolt"));
    Twips::setFixedClientSize(this, ClientWidth, ClientHeight);
    const QFont plainFont = dialogFont(QStringLiteral("Arial"), 8.25);
    // Children without a font of their own, such as the engine label and the button, inherit this
    // one.
    setFont(plainFont);

    titleLabel = new QLabel(QStringLiteral("Scrivolt"), this);
    titleLabel->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = dialogFont(QStringLiteral("Times New Roman"), 15.75);
    titleFont.setBold(true);
    titleLabel->setFont(titleFont);
    // The qualifier is needed: inside the class the plain name means the label pointer, which
    // hides the rectangle of the same name.
    Twips::place(titleLabel, AboutDialogGeometry::titleLabel);

    versionLabel = new QLabel(QStringLiteral("Version 2.5"), this);
    versionLabel->setObjectName(QStringLiteral("Label2"));
    versionLabel->setFont(dialogFont(QStringLiteral("Arial"), 9));
    Twips::place(versionLabel, AboutDialogGeometry::versionLabel);

    // Which engine runs the sites' pages: an editor's own code may need a
    // newer one than the system gives.
    engineLabel = new QLabel(engineVersions(), this);
    engineLabel->setObjectName(QStringLiteral("lblEngine"));
    // The label ends at 870 + 195 = 1065 twips, just above the separator at 1080, so it has no
    // room for a second line.
    Twips::place(engineLabel, AboutDialogGeometry::engineLabel);

    separator = new EtchedLine(this);
    separator->setObjectName(QStringLiteral("Line1"));
    // The width is 4380 - 90 = 4290 twips; the height must stay two pixels to show both painted
    // rows.
    Twips::place(separator, {Line1Left, Line1Top, Line1Right - Line1Left, 2 * Twips::PerPixel});

    homePageLink = new QLabel(BuiltInSettings::HomePageDisplay, this);
    homePageLink->setObjectName(QStringLiteral("Label1"));
    QFont linkFont = plainFont;
    linkFont.setUnderline(true);
    homePageLink->setFont(linkFont);
    QPalette linkPalette = homePageLink->palette();
    linkPalette.setColor(QPalette::WindowText, linkPalette.color(QPalette::Highlight));
    homePageLink->setPalette(linkPalette);
    homePageLink->setCursor(Qt::PointingHandCursor);
    homePageLink->setToolTip(BuiltInSettings::HomePageAddress);
    homePageLink->installEventFilter(this);
    Twips::place(homePageLink, AboutDialogGeometry::homePageLink);

    disclaimerLabel = new QLabel(BuiltInSettings::NoticeText, this);
    disclaimerLabel->setObjectName(QStringLiteral("lblDisclaimer"));
    Twips::place(disclaimerLabel, AboutDialogGeometry::disclaimerLabel);

    // The home page link is left out, or it would lose its highlight colour.
    for (QLabel *label : {titleLabel, versionLabel, engineLabel, disclaimerLabel}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(palette);
    }

    okButton = new QPushButton(tr("O K"), this);
    okButton->setObjectName(QStringLiteral("cmdOK"));
    // Read out as the word its spaced letters spell.
    okButton->setAccessibleName(tr("OK"));
    // Enter presses it as the default button; Esc reaches it through the
    // dialog's own rejection.
    okButton->setDefault(true);
    Twips::place(okButton, AboutDialogGeometry::okButton);
    okButton->setFocus();

    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
}

AboutDialog::~AboutDialog() = default;

bool AboutDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == homePageLink && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The label pressed also receives a release made elsewhere, so dragging off the link
        // before letting go opens nothing. The position is relative to the label, as is its
        // rectangle.
        if (mouse->button() == Qt::LeftButton &&
            homePageLink->rect().contains(mouse->position().toPoint())) {
            onHomePageLinkClicked();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void AboutDialog::onHomePageLinkClicked()
{
    Shell::openOrTell(this, QUrl(BuiltInSettings::HomePageAddress));
}

} // namespace Scrivolt
