#pragma once

#include "platform/twips.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace Scrivolt {

// Where the About dialog's controls sit, in twips.
namespace AboutDialogGeometry {
inline constexpr int ClientWidth = 4470;
inline constexpr int ClientHeight = 1830;
inline constexpr Twips::Rect titleLabel{300, 180, 3285, 360};
inline constexpr Twips::Rect versionLabel{2760, 600, 1095, 255};
inline constexpr Twips::Rect engineLabel{300, 870, 4080, 195};
inline constexpr Twips::Rect homePageLink{180, 1200, 2175, 195};
inline constexpr Twips::Rect disclaimerLabel{180, 1440, 2535, 195};
inline constexpr Twips::Rect okButton{3060, 1320, 1260, 345};
// The etched separator runs from Line1Left to Line1Right at Line1Top.
inline constexpr int Line1Left = 90;
inline constexpr int Line1Right = 4380;
inline constexpr int Line1Top = 1080;
} // namespace AboutDialogGeometry

// The About dialog: the product name, the version, the Qt and browser
// engine in use, the home page as a link that opens in the user's web
// browser, and the notice line.
class AboutDialog final : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget *parent = nullptr);
    ~AboutDialog() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onHomePageLinkClicked();

    QLabel *titleLabel;
    QLabel *versionLabel;
    QLabel *engineLabel;
    QLabel *homePageLink;
    QLabel *disclaimerLabel;
    QWidget *separator;
    QPushButton *okButton;
};

} // namespace Scrivolt
