#pragma once

#include "platform/widgets/fixed_dialog.h"

#include <QStringList>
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
// appends them to addedlinks.txt as typed, nothing completed. Lines that the
// site list would refuse to open (javascript:, file: and the like) are left
// out, and the user is told which.
// Neither button is a default or cancel button, so Enter starts a new line
// and Esc does not throw away what was typed.
class AddLinksDialog final : public FixedDialog
{
    Q_OBJECT

public:
    // Appends the lines of the typed text that the site list opens to the
    // links file and names in `refused` the lines it left out; false, with
    // error set, when the file could not be written.
    using LinksWriter =
        std::function<bool(QStringView text, QStringList *refused, QString *error)>;

    explicit AddLinksDialog(LinksWriter writeLinks, QWidget *parent = nullptr);
    ~AddLinksDialog() override;

private:
    void onOkClicked();
    void onCancelClicked();
    static QString refusedLinksMessage(const QStringList &refused);

    LinksWriter m_writeLinks;
    QLabel *instructionLabel;
    QPlainTextEdit *linksBox;
    QPushButton *okButton;
    QPushButton *cancelButton;
};

} // namespace Scrivolt
