#include "profiles/profile_save.h"

#include "platform/list_box.h"
#include "profiles/profile_file.h"

#include <QFileInfo>

namespace Scrivolt {

namespace {
void appendAndSelect(ListBox &list, const QString &title)
{
    list.addItem(title);
    list.setSelectedIndex(list.count() - 1);
}
// The items, other than the edited one, of the profile whose file was just
// written. Keeps editedIndex on the edited item.
void removeReplacedItems(ListBox &list, const QString &title, int &editedIndex)
{
    for (int index = list.count() - 1; index >= 0; --index) {
        if (index == editedIndex || !isSameProfileFile(list.itemText(index), title))
            continue;
        list.removeItem(index);
        if (index < editedIndex)
            --editedIndex;
    }
}

} // namespace

bool replacesAnotherProfile(ArticleEditorMode mode, const QString &title, const ListBox &list)
{
    // A folder of that name is no profile; saving fails and says so.
    const QFileInfo file(profileFilePath(title));
    if (!file.isFile() && !file.isSymLink())
        return false;
    if (mode == ArticleEditorMode::Add || list.selectedIndex() < 0)
        return true;
    return !isSameProfileFile(list.selectedText(), title);
}

bool saveEditedProfile(ArticleEditorMode mode, const ArticleProfile &profile, ListBox &list,
                       QString *error, const ProfileFormat::ProfileAsRead *asRead)
{
    if (const std::optional<QString> reason = checkProfileForSave(profile)) {
        if (error)
            *error = *reason;
        return false;
    }

    // Noted before anything is written: the profile as it was when the
    // editor opened.
    int editedIndex = mode == ArticleEditorMode::Edit ? list.selectedIndex() : -1;
    const QString editedName = list.selectedText();

    if (!writeProfileFile(profile, error, asRead))
        return false;

    removeReplacedItems(list, profile.title, editedIndex);
    if (mode == ArticleEditorMode::Add) {
        appendAndSelect(list, profile.title);
        return true;
    }

    if (list.count() == 0)
        return true;

    if (editedIndex >= 0) {
        // The new file is whole on disk by now. Deleting the old name when it
        // denotes that same file (an unchanged title, or one changed only in
        // case on a file system that ignores case) would throw the profile
        // away, so only a different file goes. A file that will not go is
        // passed over: the profile is listed again at the next opening.
        if (!isSameProfileFile(editedName, profile.title))
            deleteProfileFile(editedName);
        list.removeItem(editedIndex);
    }
    appendAndSelect(list, profile.title);
    return true;
}

} // namespace Scrivolt
