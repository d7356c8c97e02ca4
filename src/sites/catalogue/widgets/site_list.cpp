#include "sites/catalogue/widgets/site_list.h"

#include "platform/widgets/list_widget_box.h"
#include "platform/notices.h"
#include "platform/widgets/shell.h"
#include "sites/catalogue/site_catalogue.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

using namespace Qt::StringLiterals;

namespace Scrivolt {

namespace {

constexpr int MarkSide = 12;

QIcon checkIcon(qreal pixelRatio)
{
    QPixmap pixmap(QSize(MarkSide, MarkSide) * pixelRatio);
    pixmap.setDevicePixelRatio(pixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x1e, 0x8e, 0x3e), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath check;
    check.moveTo(2, 6.5);
    check.lineTo(5, 9.5);
    check.lineTo(10.5, 2.5);
    painter.drawPath(check);
    return QIcon(pixmap);
}

// Unmarked items keep the room of a mark, so that every text starts at
// the same place.
QIcon emptyIcon()
{
    QPixmap pixmap(MarkSide, MarkSide);
    pixmap.fill(Qt::transparent);
    return QIcon(pixmap);
}

} // namespace

SiteList::SiteList(QWidget *parent)
    : QListWidget(parent), m_box(std::make_unique<ListWidgetBox>(this))
{
    setObjectName(u"List1"_s);
    setAccessibleName(tr("Sites"));
    QFont listFont(u"Verdana"_s);
    listFont.setPointSize(9);
    setFont(listFont);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(MarkSide, MarkSide));
    m_checkIcon = checkIcon(devicePixelRatioF());
    m_noIcon = emptyIcon();

    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (m_box->selectedIndex() >= 0)
            Q_EMIT siteChosen();
    });
    // A click on the item that is already selected changes no selection, yet
    // it is how the user opens the item marked at start-up.
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const int clicked = row(item);
        if (clicked == m_rowBeforePress && clicked == m_box->selectedIndex())
            Q_EMIT siteChosen();
        m_rowBeforePress = -1;
    });

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &SiteList::showContextMenu);
}

SiteList::~SiteList() = default;

ListBox &SiteList::box()
{
    return *m_box;
}

void SiteList::mousePressEvent(QMouseEvent *event)
{
    // The right button opens the context menu for the item under it; it
    // must not select it, which would open the site.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    m_rowBeforePress = m_box->selectedIndex();
    QListWidget::mousePressEvent(event);
}

int SiteList::occurrenceOfText(int row) const
{
    const QString text = m_box->itemText(row);
    int occurrence = 0;
    for (int before = m_firstAddedLinkRow; before < row; ++before) {
        if (m_box->itemText(before) == text)
            ++occurrence;
    }
    return occurrence;
}

void SiteList::setMarks(const SubmissionMarks &marks)
{
    m_marks = marks;
    applyMarks();
}

void SiteList::applyMarks()
{
    for (int index = 0; index < count(); ++index) {
        QListWidgetItem *entry = item(index);
        const auto mark = m_marks.constFind(recordedSiteText(entry->text()));
        // Where the item goes, so that a key and a link alike can be told
        // apart before they are opened.
        const QString address = addressOf(index);
        const QString where = address.isEmpty() ? tr("No address") : address;
        if (mark == m_marks.cend()) {
            entry->setIcon(m_noIcon);
            entry->setToolTip(where);
            entry->setData(SubmittedRole, {});
            // A screen reader tells an unmarked site from a marked one by
            // what it says, as the eye does by the check.
            entry->setData(Qt::AccessibleDescriptionRole, tr("Not submitted"));
            continue;
        }
        entry->setIcon(m_checkIcon);
        const QString submitted = tr("Submitted on %1").arg(mark->toString(u"yyyy-MM-dd HH:mm"_s));
        entry->setToolTip(where + u'\n' + submitted);
        entry->setData(Qt::AccessibleDescriptionRole, submitted);
        entry->setData(SubmittedRole, *mark);
    }
}

bool SiteList::isMarked(int row) const
{
    const QListWidgetItem *entry = item(row);
    return entry && m_marks.contains(recordedSiteText(entry->text()));
}

int SiteList::markedCount() const
{
    int marked = 0;
    for (int index = 0; index < count(); ++index)
        marked += isMarked(index) ? 1 : 0;
    return marked;
}

QString SiteList::addressOf(int row) const
{
    return m_findAddress && row >= 0 && row < count() ? m_findAddress(row) : QString();
}

void SiteList::showContextMenu(const QPoint &position)
{
    const QListWidgetItem *entry = itemAt(position);
    if (!entry)
        return;
    const int row = this->row(entry);
    delete m_menu;
    m_menu = new QMenu(this);
    m_menu->setObjectName(u"siteListMenu"_s);
    m_menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_menu, &QObject::destroyed, this, [this, menu = m_menu] {
        if (m_menu == menu)
            m_menu = nullptr;
    });
    const auto addItem = [this](const char *name, const QString &text, auto handler) {
        QAction *action = m_menu->addAction(text);
        action->setObjectName(QLatin1StringView(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };

    const bool marked = isMarked(row);
    addItem("mnuListMarkSubmitted", tr("Mark as Submitted"), [this, row] {
        Q_EMIT markRequested(row, Submission::Action::Marked);
    })->setEnabled(!marked);
    addItem("mnuListClearMark", tr("Clear Mark"), [this, row] {
        Q_EMIT markRequested(row, Submission::Action::Cleared);
    })->setEnabled(marked);
    m_menu->addSeparator();

    const QString address = addressOf(row);
    addItem("mnuListCopyAddress", tr("Copy Address"), [address] {
        QGuiApplication::clipboard()->setText(address);
    })->setEnabled(!address.isEmpty());
    addItem("mnuListOpenOutside", tr("Open in System Browser"), [this, address] {
        // What the list would not open is handed to no other program either.
        if (const std::optional<QString> refusal = siteAddressRefusal(address)) {
            Notices::post(*refusal);
            return;
        }
        Shell::openOrTell(window(), QUrl::fromUserInput(address));
    })->setEnabled(!address.isEmpty());

    if (isAddedLink(row)) {
        m_menu->addSeparator();
        addItem("mnuListEditLink", tr("Edit Link..."),
                [this, row] { Q_EMIT editLinkRequested(row); });
        addItem("mnuListRemoveLink", tr("Remove Link"),
                [this, row] { Q_EMIT removeLinkRequested(row); });
    }
    // Not exec(): the menu leaves the event loop alone, and the actions run
    // once it has closed.
    m_menu->popup(viewport()->mapToGlobal(position));
}

} // namespace Scrivolt
