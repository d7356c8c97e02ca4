#pragma once

#include "sites/submissions/submission_log.h"

#include <QListWidget>

#include <functional>
#include <memory>

class QAction;
class QMenu;

namespace Scrivolt {

class ListBox;
class ListWidgetBox;

// The site list (List1): the built-in keys and the added links, each site
// that has a submission for the current profile marked with a check, and a
// context menu for what the author does with one site. A selection from code
// never counts as the user's; the user's selections, and a click on the
// item already selected, are reported as siteChosen().
class SiteList final : public QListWidget
{
    Q_OBJECT

public:
    // The time of the submission that marks an item (a QDateTime), or no
    // value for an item without a mark.
    static constexpr int SubmittedRole = Qt::UserRole + 1;

    // Finds the address that a row opens.
    using AddressFinder = std::function<QString(int row)>;

    explicit SiteList(QWidget *parent = nullptr);
    ~SiteList() override;

    // The list as the site catalogue fills and changes it.
    ListBox &box();

    void setAddressFinder(AddressFinder finder) { m_findAddress = std::move(finder); }
    // The items from this row on are the user's added links; those above it
    // come with the program and cannot be edited or removed.
    void setFirstAddedLinkRow(int row) { m_firstAddedLinkRow = row; }
    bool isAddedLink(int row) const { return row >= m_firstAddedLinkRow && row < count(); }
    // Of the added links with the same text, which one the row is (0 for
    // the first): how the row is found among the lines of addedlinks.txt.
    int occurrenceOfText(int row) const;

    // Marks the items whose text, as the record holds it (recordedSiteText),
    // has a submission. The marks stay with the texts: call again after the
    // items have been rebuilt.
    void setMarks(const SubmissionMarks &marks);
    bool isMarked(int row) const;
    // Gives each item its tooltip again, its address and the date of its
    // mark: after the items have been rebuilt.
    void itemsChanged() { applyMarks(); }
    int markedCount() const;

    // The address behind the row's text.
    QString addressOf(int row) const;

    // The context menu, while it is open.
    QMenu *contextMenu() const { return m_menu; }

Q_SIGNALS:
    void siteChosen();
    void markRequested(int row, Scrivolt::Submission::Action action);
    void editLinkRequested(int row);
    void removeLinkRequested(int row);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void showContextMenu(const QPoint &position);
    void applyMarks();

    std::unique_ptr<ListWidgetBox> m_box;
    AddressFinder m_findAddress;
    SubmissionMarks m_marks;
    QIcon m_checkIcon;
    QIcon m_noIcon;
    QMenu *m_menu = nullptr;
    int m_firstAddedLinkRow = 0;
    int m_rowBeforePress = -1;
};

} // namespace Scrivolt
