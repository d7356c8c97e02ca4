#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

// Adding at the end of a file that other copies of Scrivolt add to at the
// same moment, and that a person may keep open or edit meanwhile: the file
// is never written anew, only grown, under a lock that every copy takes.
namespace Scrivolt::LockedAppend {

// What the file held when the lock was taken.
struct Existing
{
    qint64 size = 0;  // 0 for a file made by this call or found empty
    QByteArray start; // its first bytes, up to the length asked for
    char last = '\n'; // its last byte; LF where it is empty or cannot be read
};

// Writes what goes at the end of the file, given what the file holds. On
// failure returns false and says why.
using AdditionWriter = std::function<bool(const Existing &file, QIODevice *device, QString *error)>;

// Adds what `write` gives at the end of the file at path, making the file
// when it is missing, under an exclusive lock on it. Only a plain file is
// taken, and the call never waits for a pipe's reader. The addition lands
// whole or not at all: where `write` fails, or the disk refuses part of it,
// whatever reached the file is taken back and a file this call made is
// removed again. startLength bytes of the file's beginning are read for
// `write`. On failure returns false and gives the reason alone, for the
// caller to put in its own words.
bool append(const QString &path, qint64 startLength, const AdditionWriter &write, QString *error);

} // namespace Scrivolt::LockedAppend
