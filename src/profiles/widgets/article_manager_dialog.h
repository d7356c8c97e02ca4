#pragma once

#include "platform/widgets/fixed_dialog.h"

#include <memory>

class QLabel;
class QListWidget;
class QPushButton;

namespace Scrivolt {

class ListWidgetBox;

// "Articles": lists the profiles of the Info folder and lets the user add,
// edit, delete and select one. Built afresh at each opening, so the list is
// read from the folder every time.
class ArticleManagerDialog : public FixedDialog
{
    Q_OBJECT

public:
    explicit ArticleManagerDialog(QWidget *parent = nullptr);
    ~ArticleManagerDialog() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadProfileList();
    // Says which files named like a profile are no plain file, and so are
    // not listed.
    void tellProfilesNotPlainFiles(QStringList files);
    void onAddClicked();
    void onEditClicked();
    void onDeleteClicked();
    void onOkClicked();
    void onCancelClicked();

    QLabel *promptLabel;
    QListWidget *profileList;
    QPushButton *addProfileButton;
    QPushButton *editProfileButton;
    QPushButton *deleteProfileButton;
    QPushButton *okButton;
    QPushButton *cancelButton;
    std::unique_ptr<ListWidgetBox> m_listBox;
};

} // namespace Scrivolt
