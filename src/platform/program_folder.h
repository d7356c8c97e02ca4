#pragma once

#include <QString>

namespace Scrivolt {

// The folder that holds the program: every file Scrivolt reads or writes
// lives below it under a fixed relative name.
QString programFolder();

// Points the program at another folder; tests use it to run on a temporary
// program folder.
void setProgramFolder(const QString &folder);

// The full path of a fixed relative name inside the program folder, such as
// "art.txt" or "Info/". The name is appended literally.
QString programFile(const QString &relativeName);

} // namespace Scrivolt
