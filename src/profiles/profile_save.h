#pragma once

#include "profiles/article_profile.h"
#include "profiles/editor_mode.h"
#include "profiles/profile_format.h"

#include <QString>

namespace Scrivolt {

class ListBox;

// Saves the profile typed in the article editor and brings the manager's
// list up to date.
//
// Add: writes the profile's file (replacing one of the same name), appends
// the title to the list and selects it.
// Edit: writes the profile's file first; only then deletes the file of the
// profile that was selected when the editor opened, and only when it is a
// different file from the one just written, so that a renamed profile is
// never on disk nowhere. The edited item leaves the list and the title is
// appended and selected.
// Either way, the item of another profile whose file was replaced leaves the
// list, so that no profile is listed twice.
//
// A profile that cannot be saved (see checkProfileForSave) or whose file
// cannot be written changes nothing on disk or in the list; the reason goes
// to error and false is returned.
//
// asRead, where given, is the edited profile as read from its file: the
// fields left as they were go back to the file byte for byte.
bool saveEditedProfile(ArticleEditorMode mode, const ArticleProfile &profile, ListBox &list,
                       QString *error = nullptr,
                       const ProfileFormat::ProfileAsRead *asRead = nullptr);

// Whether saving a profile of this title would replace the file of another
// profile than the one being edited: for Add, any profile of that file; for
// Edit, one that is not the profile selected in the list (a title changed
// only in letter case on a file system that ignores case names the same
// profile). The user is asked first.
bool replacesAnotherProfile(ArticleEditorMode mode, const QString &title, const ListBox &list);

} // namespace Scrivolt
