#pragma once

#include <QString>

// The desktop's trash, from where the user can restore what was put in it.
namespace Scrivolt::Trash {

// Moves the file (a link itself, not what it points to) to the desktop's
// trash. False where there is no trash for it or the trash refused it; the
// file then stays where it was, and error says why.
bool moveToTrash(const QString &path, QString *error);

} // namespace Scrivolt::Trash
