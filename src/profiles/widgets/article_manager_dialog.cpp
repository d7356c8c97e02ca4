#include "profiles/widgets/article_manager_dialog.h"

#include "profiles/password_protection.h"

#include "platform/widgets/list_widget_box.h"
#include "platform/notices.h"
#include "platform/text_file.h"
#include "platform/widgets/widget_twips.h"
#include "profiles/widgets/article_editor_dialog.h"
#include "profiles/editor_mode.h"
#include "profiles/password_protection.h"
#include "profiles/profile_file.h"
#include "profiles/profile_folder.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

namespace Scrivolt {

ArticleManagerDialog::ArticleManagerDialog(QWidget *parent) : FixedDialog(parent, 4800, 4320)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(tr("Articles"));

    promptLabel = new QLabel(tr("Select An Article"), this);
    promptLabel->setObjectName(QStringLiteral("Label1"));
    Twips::place(promptLabel, {180, 120, 2355, 195});

    profileList = new QListWidget(this);
    profileList->setObjectName(QStringLiteral("List1"));
    profileList->setSelectionMode(QAbstractItemView::SingleSelection);
    profileList->setSortingEnabled(false);
    Twips::place(profileList, {180, 420, 4395, 3180});
    // A list takes no name from its label: a screen reader is told it here.
    promptLabel->setBuddy(profileList);
    profileList->setAccessibleName(promptLabel->text());
    m_listBox = std::make_unique<ListWidgetBox>(profileList);

    addProfileButton = addButton(QStringLiteral("Command1"), tr("Add..."), {180, 3780, 735, 315});
    editProfileButton =
        addButton(QStringLiteral("Command2"), tr("Edit..."), {1080, 3780, 795, 315});
    deleteProfileButton =
        addButton(QStringLiteral("Command3"), tr("Delete"), {2040, 3780, 735, 315});
    okButton = addButton(QStringLiteral("Command4"), tr("OK"), {2940, 3780, 795, 315});
    cancelButton = addButton(QStringLiteral("Command5"), tr("Cancel"), {3900, 3780, 735, 315});

    setTabOrder(profileList, addProfileButton);
    setTabOrder(addProfileButton, editProfileButton);
    setTabOrder(editProfileButton, deleteProfileButton);
    setTabOrder(deleteProfileButton, okButton);
    setTabOrder(okButton, cancelButton);

    connect(addProfileButton, &QPushButton::clicked, this, &ArticleManagerDialog::onAddClicked);
    connect(editProfileButton, &QPushButton::clicked, this, &ArticleManagerDialog::onEditClicked);
    connect(deleteProfileButton, &QPushButton::clicked, this,
            &ArticleManagerDialog::onDeleteClicked);
    connect(okButton, &QPushButton::clicked, this, &ArticleManagerDialog::onOkClicked);
    connect(cancelButton, &QPushButton::clicked, this, &ArticleManagerDialog::onCancelClicked);

    // Once an item is selected one stays selected, as the buttons act on it:
    // a Ctrl+click on the selected item would otherwise leave none.
    connect(profileList, &QListWidget::itemSelectionChanged, this, [this] {
        if (profileList->selectedItems().isEmpty() && profileList->currentRow() >= 0)
            m_listBox->setSelectedIndex(profileList->currentRow());
    });

    // Enter on a profile, or a double click, chooses it as OK does.
    profileList->installEventFilter(this);
    connect(profileList, &QListWidget::itemDoubleClicked, this,
            &ArticleManagerDialog::onOkClicked);

    loadProfileList();
    profileList->setFocus();
    // At the first start there is no profile yet: the way to make one.
    if (profileList->count() == 0) {
        promptLabel->setText(tr("No profile yet: Add... makes your first one."));
        promptLabel->resize(profileList->width(), promptLabel->height());
        addProfileButton->setFocus();
    }
}

bool ArticleManagerDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == profileList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_listBox->selectedIndex() >= 0) {
            onOkClicked();
            return true;
        }
    }
    return FixedDialog::eventFilter(watched, event);
}

ArticleManagerDialog::~ArticleManagerDialog() = default;

void ArticleManagerDialog::loadProfileList()
{
    ProfileListing listing = listProfiles();
    for (const QString &name : std::as_const(listing.names))
        m_listBox->addItem(name);
    m_listBox->setSelectedIndex(preselectedProfileIndex(listing.names, CurrentProfile.title));
    tellProfilesNotPlainFiles(std::move(listing.notPlainFiles));
}

void ArticleManagerDialog::tellProfilesNotPlainFiles(QStringList files)
{
    if (files.isEmpty())
        return;
    for (QString &file : files)
        file.prepend(QStringLiteral("Info/"));
    Notices::post(files.size() == 1
                      ? tr("The profile %1 could not be read (%2); it is not listed.")
                            .arg(files.first(), TextFile::notPlainFile())
                      : tr("The profiles %1 could not be read (%2); they are not listed.")
                            .arg(files.join(QLatin1StringView(", ")), TextFile::notPlainFile()));
}

// Add...
void ArticleManagerDialog::onAddClicked()
{
    EditorMode = ArticleEditorMode::Add;
    ArticleEditorDialog editor(*m_listBox, this);
    editor.exec();
}

// Edit...
void ArticleManagerDialog::onEditClicked()
{
    if (m_listBox->selectedIndex() < 0)
        return;
    const QString name = m_listBox->selectedText();
    const ProfileFormat::ProfileAsRead asRead = readProfileWithBytes(name);
    const ProfileFields &fields = asRead.fields;
    // An editor opened empty on a profile that could not be read would, on
    // OK, put whatever is typed in its place and delete its file. The user
    // is told instead, and the file stays as it is, to be repaired.
    if (const std::optional<QString> reason = nothingReadReason(name, fields)) {
        QMessageBox::warning(this, windowTitle(),
                             *reason + QLatin1String("\n\n") +
                                 tr("The profile was not opened; its file is left as it is."));
        return;
    }
    // OK would store whatever the empty Password box then holds in place of
    // the password that could not be opened.
    if (passwordLeftSealed(name, fields))
        QMessageBox::warning(this, windowTitle(),
                             tr("The password stored in this profile could not be opened, so "
                                "the Password box is empty. OK saves the profile with what the "
                                "box then holds; Cancel keeps the file as it is.") +
                                 QLatin1String("\n\n") + PasswordProtection::whyNotOpened());
    EditorMode = ArticleEditorMode::Edit;
    ArticleEditorDialog editor(*m_listBox, this);
    editor.fillBoxes(asRead);
    editor.exec();
}

// Delete: the file goes to the desktop's trash, from where it can be
// restored; where there is no trash, only once the user confirms.
void ArticleManagerDialog::onDeleteClicked()
{
    const int index = m_listBox->selectedIndex();
    if (index < 0)
        return;
    const QString name = m_listBox->itemText(index);
    // The pages being filled come from the profile in use: it goes only
    // when the author says so, and then no profile is in use.
    const bool inUse = !CurrentProfile.isEmpty() && CurrentProfile.title == name;
    if (inUse &&
        QMessageBox::question(this, windowTitle(),
                              tr("'%1' is the profile in use. Delete it? No profile is in use "
                                 "then, and pages are not filled until you choose one.")
                                  .arg(name),
                              QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No) != QMessageBox::Yes)
        return;
    const QFileInfo file(profileFilePath(name));
    QString noTrash;
    if ((file.exists() || file.isSymLink()) && !trashProfileFile(name, &noTrash)) {
        const QMessageBox::StandardButton answer = QMessageBox::question(
            this, windowTitle(),
            tr("The profile '%1' cannot be moved to the trash: %2\n\nDelete it for good?")
                .arg(name, noTrash),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return;
        // A file that will not go keeps its item: the list shows what is on disk.
        QString notDeleted;
        if (!deleteProfileFile(name, &notDeleted)) {
            QMessageBox::warning(this, windowTitle(),
                                 notDeleted + QLatin1String("\n\n") +
                                     tr("The profile '%1' is kept.").arg(name));
            return;
        }
    }
    if (inUse)
        CurrentProfile = ArticleProfile();
    m_listBox->removeItem(index);
    m_listBox->setSelectedIndex(selectionAfterRemoval(index, m_listBox->count()));
}

// OK
void ArticleManagerDialog::onOkClicked()
{
    if (m_listBox->selectedIndex() >= 0) {
        const QString name = m_listBox->selectedText();
        const ProfileFields fields = readProfileFile(name);
        // Pages would go on being filled from the profile chosen before; the
        // user must not take it for the one just selected.
        if (const std::optional<QString> reason = nothingReadReason(name, fields)) {
            QMessageBox::warning(this, windowTitle(),
                                 *reason + QLatin1String("\n\n") +
                                     tr("The profile in use stays as it was."));
        } else {
            ProfileFields chosen = fields;
            // The password of the profile chosen before belongs to another
            // log-in; kept, it would reach pages with this profile's user
            // name. A password that does not open counts as an empty one.
            const bool sealedShut = passwordLeftSealed(name, fields);
            if (sealedShut)
                chosen[19] = QString();
            applyFields(CurrentProfile, chosen);
            if (sealedShut)
                QMessageBox::warning(this, windowTitle(),
                                     tr("The password stored in this profile could not be "
                                        "opened; pages get an empty password from it.") +
                                         QLatin1String("\n\n") +
                                         PasswordProtection::whyNotOpened());
        }
    }
    accept();
}

// Cancel
void ArticleManagerDialog::onCancelClicked()
{
    reject();
}

} // namespace Scrivolt
