#include "app/link_editing.h"

#include "platform/list_box.h"
#include "platform/program_folder.h"
#include "sites/catalogue/added_links_file.h"
#include "sites/catalogue/site_catalogue.h"
#include "sites/catalogue/widgets/site_list.h"
#include "app/add_links_dialog.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace Scrivolt {

LinkEditing::LinkEditing(SiteList *list, QWidget *window)
    : QObject(window), m_list(list), m_window(window)
{
    connect(m_list, &SiteList::editLinkRequested, this, &LinkEditing::editLink);
    connect(m_list, &SiteList::removeLinkRequested, this, &LinkEditing::removeLink);
}

void LinkEditing::addLinks()
{
    {
        AddLinksDialog dialog(&addTypedLinks, m_window);
        dialog.exec();
    }
    Q_EMIT linksChanged();
}

void LinkEditing::editLink(int row)
{
    const QString text = m_list->box().itemText(row);
    QInputDialog dialog(m_window);
    dialog.setWindowTitle(tr("Edit Link"));
    dialog.setLabelText(tr("Address:"));
    dialog.setTextValue(text);
    // Wide enough to show the whole address, and room to make it longer, as
    // far as the screen allows.
    if (auto *box = dialog.findChild<QLineEdit *>()) {
        const QFontMetrics metrics = box->fontMetrics();
        const int wanted =
            std::max(metrics.horizontalAdvance(text) + metrics.averageCharWidth() * 4,
                     metrics.averageCharWidth() * 60);
        QScreen *screen = m_window->screen();
        const int screenWidth = screen ? screen->availableGeometry().width() * 9 / 10 : wanted;
        box->setMinimumWidth(std::min(wanted, screenWidth));
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString edited = dialog.textValue();
    if (edited == text)
        return;
    if (edited.trimmed().isEmpty()) {
        QMessageBox::warning(m_window, tr("Edit Link"),
                             tr("The address is empty; the link stays as it was."));
        return;
    }
    QString error;
    if (!AddedLinksFile::changeLine(programFile(QStringLiteral("addedlinks.txt")), text,
                                    m_list->occurrenceOfText(row), edited, &error))
        QMessageBox::warning(m_window, tr("Edit Link"), error);
    Q_EMIT linksChanged();
}

void LinkEditing::removeLink(int row)
{
    const QString text = m_list->box().itemText(row);
    const auto answer = QMessageBox::question(
        m_window, tr("Remove Link"), tr("Remove the link '%1' from the site list?").arg(text),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    QString error;
    if (!AddedLinksFile::changeLine(programFile(QStringLiteral("addedlinks.txt")), text,
                                    m_list->occurrenceOfText(row), std::nullopt, &error)) {
        QMessageBox::warning(m_window, tr("Remove Link"), error);
        return;
    }
    Q_EMIT linkRemoved(row);
    Q_EMIT linksChanged();
}

} // namespace Scrivolt
