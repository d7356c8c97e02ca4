#include "app/add_links_dialog.h"

#include "platform/widgets/widget_twips.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

namespace Scrivolt {

AddLinksDialog::AddLinksDialog(LinksWriter writeLinks, QWidget *parent)
    : FixedDialog(parent, AddLinksDialogGeometry::ClientWidth,
                  AddLinksDialogGeometry::ClientHeight),
      m_writeLinks(std::move(writeLinks))
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(tr("Add Links"));
    // The control sizes are made for an 8 point dialog font.
    QFont dialogFont = font();
    dialogFont.setPointSizeF(8);
    setFont(dialogFont);

    instructionLabel =
        new QLabel(tr("Add links in the field, 1 link/1 line. \"http://\" is needed."), this);
    instructionLabel->setObjectName(QStringLiteral("Label1"));
    Twips::place(instructionLabel, AddLinksDialogGeometry::instructionLabel);
    // The instruction has one line of fixed width; with a wide system font
    // it gets a smaller size rather than losing its end.
    QFont labelFont = instructionLabel->font();
    while (QFontMetrics(labelFont).horizontalAdvance(instructionLabel->text()) >
               instructionLabel->width() &&
           labelFont.pointSizeF() > 6)
        labelFont.setPointSizeF(labelFont.pointSizeF() - 0.5);
    instructionLabel->setFont(labelFont);

    linksBox = new QPlainTextEdit(this);
    linksBox->setObjectName(QStringLiteral("Text1"));
    // One address per line: long ones scroll rather than wrap.
    linksBox->setLineWrapMode(QPlainTextEdit::NoWrap);
    linksBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    linksBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    linksBox->setTabChangesFocus(true);
    Twips::place(linksBox, AddLinksDialogGeometry::linksBox);
    instructionLabel->setBuddy(linksBox);
    linksBox->setAccessibleName(tr("Links"));
    linksBox->setAccessibleDescription(instructionLabel->text());

    okButton = addButton(QStringLiteral("Command1"), tr("OK"), AddLinksDialogGeometry::okButton);
    cancelButton =
        addButton(QStringLiteral("Command2"), tr("Cancel"), AddLinksDialogGeometry::cancelButton);

    setTabOrder(linksBox, okButton);
    setTabOrder(okButton, cancelButton);
    linksBox->setFocus();

    connect(okButton, &QPushButton::clicked, this, &AddLinksDialog::onOkClicked);
    connect(cancelButton, &QPushButton::clicked, this, &AddLinksDialog::onCancelClicked);
}

AddLinksDialog::~AddLinksDialog() = default;

void AddLinksDialog::onOkClicked()
{
    QString error;
    QStringList refused;
    if (!m_writeLinks(linksBox->toPlainText(), &refused, &error)) {
        // The typed links stay in the box so the user can try again.
        QMessageBox::warning(
            this, windowTitle(),
            tr("The links could not be added to addedlinks.txt.\n\n%1").arg(error));
        return;
    }
    if (!refused.isEmpty()) {
        // The lines are shown as typed, never taken for markup.
        QMessageBox told(QMessageBox::Information, windowTitle(),
                         refusedLinksMessage(refused), QMessageBox::Ok, this);
        told.setTextFormat(Qt::PlainText);
        told.exec();
    }
    accept();
}

QString AddLinksDialog::refusedLinksMessage(const QStringList &refused)
{
    // A long paste may hold many; the box names the first few.
    constexpr qsizetype Named = 10;
    constexpr qsizetype NamedLength = 80;
    QStringList named;
    for (const QString &line : refused.first(std::min(refused.size(), Named)))
        named.append(line.size() > NamedLength ? line.first(NamedLength) + QChar(0x2026) : line);
    QString message =
        tr("These lines were not added: the site list opens web addresses alone, starting "
           "with http:// or https://.") +
        QLatin1String("\n\n") + named.join(QLatin1Char('\n'));
    if (refused.size() > Named)
        message += QLatin1Char('\n') + tr("and %n more.", nullptr, int(refused.size() - Named));
    return message;
}

void AddLinksDialog::onCancelClicked()
{
    reject();
}

} // namespace Scrivolt
