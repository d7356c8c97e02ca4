#include "support/add_links_dialog.h"

#include "app/site_catalogue.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace Scrivolt {

Form3::Form3(QWidget *parent)
    : FixedDialog(parent, Form3Geometry::ClientWidth, Form3Geometry::ClientHeight)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(tr("Add Links"));
    // The control sizes are made for an 8 point dialog font.
    QFont dialogFont = font();
    dialogFont.setPointSizeF(8);
    setFont(dialogFont);

    Label1 = new QLabel(tr("Add links in the field, 1 link/1 line. \"http://\" is needed."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Twips::place(Label1, Form3Geometry::Label1);
    // The instruction has one line of fixed width; with a wide system font
    // it gets a smaller size rather than losing its end.
    QFont labelFont = Label1->font();
    while (QFontMetrics(labelFont).horizontalAdvance(Label1->text()) > Label1->width() &&
           labelFont.pointSizeF() > 6)
        labelFont.setPointSizeF(labelFont.pointSizeF() - 0.5);
    Label1->setFont(labelFont);

    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    // One address per line: long ones scroll rather than wrap.
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setTabChangesFocus(true);
    Twips::place(Text1, Form3Geometry::Text1);

    Command1 = addButton(QStringLiteral("Command1"), tr("OK"), Form3Geometry::Command1);
    Command2 = addButton(QStringLiteral("Command2"), tr("Cancel"), Form3Geometry::Command2);

    setTabOrder(Text1, Command1);
    setTabOrder(Command1, Command2);
    Text1->setFocus();

    connect(Command1, &QPushButton::clicked, this, &Form3::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form3::Command2_Click);
}

Form3::~Form3() = default;

void Form3::Command1_Click()
{
    QString error;
    if (!writeAddedLinks(Text1->toPlainText(), &error)) {
        // The typed links stay in the box so the user can try again.
        QMessageBox::warning(
            this, windowTitle(),
            tr("The links could not be added to addedlinks.txt.\n\n%1").arg(error));
        return;
    }
    accept();
}

void Form3::Command2_Click()
{
    reject();
}

} // namespace Scrivolt
