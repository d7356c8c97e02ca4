#pragma once

#include "profiles/article_profile.h"

#include "platform/fixed_dialog.h"

#include <array>

class QLabel;
class QPushButton;
class QWidget;

namespace Scrivolt {

class ListBox;

// "Information": the twenty boxes of one article profile. The article manager
// opens it, empty for a new profile or filled from the selected one, and its
// OK saves the profile and brings the manager's list up to date. A profile
// that cannot be saved keeps the editor open with everything as typed.
class ArticleEditorDialog : public FixedDialog
{
    Q_OBJECT

public:
    explicit ArticleEditorDialog(ListBox &managerList, QWidget *parent = nullptr);
    ~ArticleEditorDialog() override;

    // Puts each value read from a profile file into the box of its field; a
    // field without a value leaves its box empty.
    void fillBoxes(const ProfileFields &fields);
    // The profile as typed, field k from Text k.
    ArticleProfile typedProfile() const;

private:
    void onOkClicked();
    void onCancelClicked();

    QString boxText(int number) const;
    void setBoxText(int number, const QString &text);

    ListBox &m_managerList;
    // Text1 to Text20: single-line boxes are QLineEdit, the boxes of the
    // fields that hold several lines are QPlainTextEdit.
    std::array<QWidget *, ProfileFieldCount> m_boxes{};
    QPushButton *okButton;
    QPushButton *cancelButton;
};

} // namespace Scrivolt
