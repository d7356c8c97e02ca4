#pragma once

#include "platform/fixed_dialog.h"

#include <memory>

class QLabel;
class QListWidget;
class QPushButton;

namespace Scrivolt {

class ListWidgetBox;

// "Articles": lists the profiles of the Info folder and lets the user add,
// edit, delete and select one. Built afresh at each opening, so the list is
// read from the folder every time.
class Form2 : public FixedDialog
{
    Q_OBJECT

public:
    explicit Form2(QWidget *parent = nullptr);
    ~Form2() override;

private:
    void Form_Load();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();

    QLabel *Label1;
    QListWidget *List1;
    QPushButton *Command1;
    QPushButton *Command2;
    QPushButton *Command3;
    QPushButton *Command4;
    QPushButton *Command5;
    std::unique_ptr<ListWidgetBox> m_listBox;
};

} // namespace Scrivolt
