/*
 * Lists what was learned on one site and lets the author remove lessons from it. reload() reads
 * the memory file, fills the tree and m_shown side by side, and sets the heading and buttons from
 * the result. Both forget handlers pass an edit to change(), which runs it through
 * SiteMemory::update() and then calls reload(), so the list is taken from the file again after
 * each attempt. A row finds its lesson by an index into m_shown, so the two must be rebuilt
 * together.
 */
#include "sites/memory/widgets/site_memory_dialog.h"

#include "profiles/article_profile.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>

namespace Scrivolt {

SiteMemoryDialog::SiteMemoryDialog(const QString &site, const QString &path, QWidget *parent)
    : QDialog(parent), m_site(site), m_path(path)
{
    setObjectName(QStringLiteral("SiteMemory"));
    setWindowTitle(tr("Site Memory"));
    auto *rows = new QVBoxLayout(this);
    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("heading"));
    // The heading carries the site's name and error texts; with QLabel's automatic format,
    // anything in them that looks like markup would be rendered as such.
    m_heading->setTextFormat(Qt::PlainText);
    m_heading->setWordWrap(true);
    rows->addWidget(m_heading);

    m_boxes = new QTreeWidget(this);
    m_boxes->setObjectName(QStringLiteral("boxes"));
    m_boxes->setAccessibleName(tr("Learned boxes"));
    m_boxes->setRootIsDecorated(false);
    m_boxes->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_boxes->setHeaderLabels({tr("Box"), tr("Takes"), tr("For"), tr("Learned On")});
    m_boxes->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    rows->addWidget(m_boxes, 1);

    auto *buttons = new QDialogButtonBox(this);
    m_forget = buttons->addButton(tr("Forget"), QDialogButtonBox::ActionRole);
    m_forget->setObjectName(QStringLiteral("forgetButton"));
    m_forgetAll = buttons->addButton(tr("Forget All"), QDialogButtonBox::ActionRole);
    m_forgetAll->setObjectName(QStringLiteral("forgetAllButton"));
    QPushButton *close = buttons->addButton(QDialogButtonBox::Close);
    close->setObjectName(QStringLiteral("closeButton"));
    rows->addWidget(buttons);
    connect(m_forget, &QPushButton::clicked, this, &SiteMemoryDialog::onForgetClicked);
    connect(m_forgetAll, &QPushButton::clicked, this, &SiteMemoryDialog::onForgetAllClicked);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_boxes, &QTreeWidget::itemSelectionChanged, this,
            [this] { m_forget->setEnabled(!m_boxes->selectedItems().isEmpty()); });

    resize(560, 320);
    // This comes last because reload() uses the heading, the tree and both forget buttons, whose
    // pointers are unset until created above.
    reload();
}

QString SiteMemoryDialog::takesText(const LearnedBox &box)
{
    switch (box.takes) {
    case LearnedBox::Takes::Field:
        return fieldLabel(box.field);
    case LearnedBox::Takes::Empty:
        return tr("left empty");
    case LearnedBox::Takes::Text:
        return box.value;
    case LearnedBox::Takes::Password:
        // The same dots for every password: not even its length shows.
        return QString(8, QChar(0x2022));
    case LearnedBox::Takes::Choice:
        // An option "us" shown as "United States" is listed by that text; with no text noted, the
        // list falls back to "us".
        return box.shown.isEmpty() ? box.value : box.shown;
    }
    return {};
}

QString SiteMemoryDialog::boxText(const LearnedBox &box)
{
    // The site's log-in goes into the boxes of every form that ask for it.
    if (const int field = SiteMemory::logInField(box))
        return tr("%1, on every form").arg(fieldLabel(field));
    return box.label.isEmpty() ? box.control : box.label;
}

QString SiteMemoryDialog::pageText(const LearnedBox &box)
{
    if (!box.page.isEmpty())
        return box.page;
    // A line of an earlier version, which noted no page.
    return tr("(not noted)");
}

void SiteMemoryDialog::reload()
{
    m_boxes->clear();
    m_shown.clear();
    QList<LearnedBox> boxes;
    QString error;
    // The result is held until the heading is chosen below. A missing file counts as read, with no
    // boxes.
    const bool read = SiteMemory::read(m_path, &boxes, &error);
    for (const LearnedBox &box : std::as_const(boxes)) {
        // The file holds the boxes of other sites too. Forget All uses the same test, so it covers
        // whatever is listed here.
        if (!SiteMemory::holdsOn(box.site, m_site))
            continue;
        // Given the tree as parent, the item joins it as the next row and belongs to it; clear()
        // deletes it.
        auto *item = new QTreeWidgetItem(m_boxes);
        item->setText(0, boxText(box));
        item->setToolTip(0, box.form + QLatin1Char(' ') + box.control);
        item->setText(1, takesText(box));
        item->setText(2, box.isKeptValue() ? box.author : tr("every profile"));
        item->setText(3, pageText(box));
        // The index is taken before the append: the first row stores 0 and its lesson becomes
        // m_shown[0]. Appending first would point each row one past its lesson.
        item->setData(0, Qt::UserRole, int(m_shown.size()));
        m_shown.append(box);
    }
    // The order matters: a failed read can leave m_shown empty as well, and testing for that first
    // would hide the error behind "nothing learned yet".
    if (m_site.isEmpty())
        m_heading->setText(tr("The page in view belongs to no site."));
    else if (!read)
        m_heading->setText(error);
    else if (m_shown.isEmpty())
        m_heading->setText(tr("Scrivolt has learned nothing on %1 yet: what you correct on a "
                              "page it filled is learned when you send the form.")
                               .arg(m_site));
    else
        m_heading->setText(
            tr("What you corrected on %1, filled so on every later visit:").arg(m_site));
    m_forget->setEnabled(false);
    m_forgetAll->setEnabled(!m_shown.isEmpty());
}

void SiteMemoryDialog::change(const std::function<void(QList<LearnedBox> &)> &edit)
{
    QString error;
    // The edit works on the list as the file holds it now, which another copy may have changed
    // since reload(). It must find lessons by content, never by an index into m_shown.
    if (!SiteMemory::update(m_path, edit, &error))
        QMessageBox::warning(this, windowTitle(), error);
    // Reloading after a failure too keeps the list at what the file holds, not at what the edit
    // meant to do.
    reload();
}

void SiteMemoryDialog::onForgetClicked()
{
    QList<LearnedBox> forgotten;
    for (const QTreeWidgetItem *item : m_boxes->selectedItems())
        forgotten.append(m_shown.value(item->data(0, Qt::UserRole).toInt()));
    change([&forgotten](QList<LearnedBox> &boxes) {
        // Lessons match only when all their fields are equal. If a box was listed with "A" and has
        // since been learned anew as "B", the "B" lesson stays and appears after the reload.
        boxes.removeIf([&](const LearnedBox &box) { return forgotten.contains(box); });
    });
}

void SiteMemoryDialog::onForgetAllClicked()
{
    // No is the default button, so pressing Enter straight away forgets nothing.
    const auto answer = QMessageBox::question(
        this, tr("Forget All"),
        tr("Forget everything Scrivolt learned on %1, the user names and passwords of your own "
           "among it?")
            .arg(m_site),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // This goes by site and not by m_shown, so lessons learned on the site since the list was read
    // go too, while those of other sites stay.
    change([this](QList<LearnedBox> &boxes) {
        boxes.removeIf(
            [this](const LearnedBox &box) { return SiteMemory::holdsOn(box.site, m_site); });
    });
}

} // namespace Scrivolt
