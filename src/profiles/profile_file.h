#pragma once

#include "profiles/article_profile.h"
#include "profiles/profile_format.h"

#include <QString>

#include <optional>

// Profile files: one per article in the program folder's "Info" folder,
// named after the title with ".txt".
namespace Scrivolt {

// The path of the profile file of a name: the program folder, "Info/", the
// name as it stands and ".txt".
QString profileFilePath(const QString &name);

// Why a profile cannot be saved as it is (a title that cannot be a file name,
// a line of a value holding a brace, naming the field), or nothing when it can.
std::optional<QString> checkProfileForSave(const ArticleProfile &profile);

// Writes the profile to the file of its title, replacing it as a whole: the
// previous file stays intact unless the new one was written completely.
// The password is sealed first, and the content is what ProfileFormat::write
// puts on the save file (see TextFile::saveWhole).
// Given the profile as it was read (see readProfileWithBytes), each field
// whose text is still the one read goes back as the bytes it was read from,
// and a password left as it was keeps its sealed form.
// On failure returns false and says why in error (never with the password).
bool writeProfileFile(const ArticleProfile &profile, QString *error = nullptr,
                      const ProfileFormat::ProfileAsRead *asRead = nullptr);

// Reads the profile file of a name. A file that cannot be read gives no
// value for any field.
ProfileFields readProfileFile(const QString &name);
// The same, with the bytes each value was read from; the password field's
// bytes are its sealed form.
ProfileFormat::ProfileAsRead readProfileWithBytes(const QString &name);

// Why reading the profile of a name gave no value for any field, in words
// for the user: its file is gone, cannot be read, or holds nothing in the
// profile layout (saved without CR LF line ends, for instance). Nothing when
// at least one field has a value.
std::optional<QString> nothingReadReason(const QString &name, const ProfileFields &fields);

// Whether the profile file of a name holds a sealed password that none of the
// user's keys opens (sealed on another machine, or the keyring did not
// answer), so that the fields read give the password no value.
bool passwordLeftSealed(const QString &name, const ProfileFields &fields);

// Deletes the profile file of a name, taken literally. Never reaches outside
// the Info folder.
bool deleteProfileFile(const QString &name, QString *error = nullptr);

// Moves the profile file of a name, taken literally, to the desktop's trash,
// from where the user can restore it. False where there is no trash for it,
// saying why; the file then stays as it is.
bool trashProfileFile(const QString &name, QString *error = nullptr);

// Whether two profile names denote the same file on this file system (the
// same name, or names differing in letter case on a case-insensitive one).
bool isSameProfileFile(const QString &first, const QString &second);

} // namespace Scrivolt
