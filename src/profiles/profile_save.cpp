#include "profiles/profile_save.h"

#include "platform/list_box.h"
#include "profiles/profile_file.h"

namespace Scrivolt {

namespace {
void appendAndSelect(ListBox &list, const QString &title)
{
    list.addItem(title);
    list.setSelectedIndex(list.count() - 1);
}
} // namespace

bool saveEditedProfile(ArticleEditorMode mode, const ArticleProfile &profile, ListBox &list,
                       QString *error)
{
    if (const std::optional<QString> reason = checkProfileForSave(profile)) {
        if (error)
            *error = *reason;
        return false;
    }

    // Noted before anything is written: the profile as it was when the
    // editor opened.
    const int editedIndex = list.selectedIndex();
    const QString editedName = list.selectedText();

    if (!WriteProfileFile(profile, error))
        return false;

    if (mode == ArticleEditorMode::Add) {
        appendAndSelect(list, profile.Title);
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
        if (!isSameProfileFile(editedName, profile.Title))
            deleteProfileFile(editedName);
        list.removeItem(editedIndex);
    }
    appendAndSelect(list, profile.Title);
    return true;
}

} // namespace Scrivolt
