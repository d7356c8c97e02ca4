#pragma once

#include "profiles/article_profile.h"
#include "profiles/profile_format.h"

#include "platform/widgets/fixed_dialog.h"

#include <QStringList>

#include <array>
#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;
class QWidget;

namespace Scrivolt {

class ListBox;

// "Information": the twenty boxes of one article profile. The article manager
// opens it, empty for a new profile or filled from the selected one, and its
// OK saves the profile and brings the manager's list up to date. A profile
// that cannot be saved keeps the editor open with everything as typed.
// It can be resized: the article's box grows with it, and on a small screen
// the boxes scroll above OK and Cancel.
class ArticleEditorDialog : public FixedDialog
{
    Q_OBJECT

public:
    explicit ArticleEditorDialog(ListBox &managerList, QWidget *parent = nullptr);
    ~ArticleEditorDialog() override;

    // Puts each value read from a profile file into the box of its field; a
    // field without a value leaves its box empty.
    void fillBoxes(const ProfileFields &fields);
    // The same for a profile being edited; OK then writes the fields left as
    // they were back as the bytes they were read from.
    void fillBoxes(const ProfileFormat::ProfileAsRead &asRead);
    // The profile as typed, field k from Text k.
    ArticleProfile typedProfile() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    // The fields scroll in an area of their own, above OK and Cancel.
    void bringIntoView(QWidget *focused) override;

private:
    void layOut();
    void onOkClicked();
    void onCancelClicked();

    // The labels of the fields that were changed but could not be shown as
    // they are in the file: saving them loses the bytes shown as U+FFFD.
    QStringList changedUnshownFields(const ArticleProfile &typed) const;
    QString boxText(int number) const;
    void setBoxText(int number, const QString &text);

    ListBox &m_managerList;
    std::optional<ProfileFormat::ProfileAsRead> m_asRead;
    // Text1 to Text20: single-line boxes are QLineEdit, the boxes of the
    // fields that hold several lines are QPlainTextEdit.
    std::array<QWidget *, ProfileFieldCount> m_boxes{};
    QScrollArea *m_fields = nullptr;
    QWidget *m_line2 = nullptr;
    QPushButton *okButton;
    QPushButton *cancelButton;
};

} // namespace Scrivolt
