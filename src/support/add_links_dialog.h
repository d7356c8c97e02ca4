#pragma once

#include "platform/fixed_dialog.h"

#include <QStringView>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace Scrivolt {

// Where the Add Links dialog's controls sit, in twips.
namespace AddLinksDialogGeometry {
inline constexpr int ClientWidth = 5265;
inline constexpr int ClientHeight = 4080;
inline constexpr Twips::Rect instructionLabel{120, 180, 4695, 255};
inline constexpr Twips::Rect linksBox{120, 540, 4995, 2835};
inline constexpr Twips::Rect okButton{1140, 3600, 1215, 315};
inline constexpr Twips::Rect cancelButton{2940, 3600, 1215, 315};
} // namespace AddLinksDialogGeometry

// The Add Links dialog: the user types addresses, one per line, and OK
// appends them to addedlinks.txt as typed. Nothing is checked or completed.
// Neither button is a default or cancel button, so Enter starts a new line
// and Esc does not throw away what was typed.
class AddLinksDialog final : public FixedDialog
{
    Q_OBJECT

public:
    // Appends the typed text to the links file; false, with error set, when
    // it could not.
    using LinksWriter = std::function<bool(QStringView text, QString *error)>;

    explicit AddLinksDialog(LinksWriter writeLinks, QWidget *parent = nullptr);
    ~AddLinksDialog() override;

private:
    void onOkClicked();
    void onCancelClicked();

    LinksWriter m_writeLinks;
    QLabel *instructionLabel;
    QPlainTextEdit *linksBox;
    QPushButton *okButton;
    QPushButton *cancelButton;
};

} // namespace Scrivolt
