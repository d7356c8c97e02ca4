#pragma once

#include "platform/fixed_dialog.h"


class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace Scrivolt {

// Where the Add Links dialog's controls sit, in twips.
namespace Form3Geometry {
inline constexpr int ClientWidth = 5265;
inline constexpr int ClientHeight = 4080;
inline constexpr Twips::Rect Label1{120, 180, 4695, 255};
inline constexpr Twips::Rect Text1{120, 540, 4995, 2835};
inline constexpr Twips::Rect Command1{1140, 3600, 1215, 315};
inline constexpr Twips::Rect Command2{2940, 3600, 1215, 315};
} // namespace Form3Geometry

// The Add Links dialog: the user types addresses, one per line, and OK
// appends them to addedlinks.txt as typed. Nothing is checked or completed.
// Neither button is a default or cancel button, so Enter starts a new line
// and Esc does not throw away what was typed.
class Form3 final : public FixedDialog
{
    Q_OBJECT

public:
    explicit Form3(QWidget *parent = nullptr);
    ~Form3() override;

private:
    void Command1_Click();
    void Command2_Click();

    QLabel *Label1;
    QPlainTextEdit *Text1;
    QPushButton *Command1;
    QPushButton *Command2;
};

} // namespace Scrivolt
