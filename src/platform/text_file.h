#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFileDevice>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>

class QIODevice;
class QSaveFile;

// The text files of the program folder: 8-bit text in the system code page,
// no byte-order mark, every line written ending in CR LF.
namespace Scrivolt::TextFile {

inline constexpr QByteArrayView LineEnd = "\r\n";

// What a LF that no CR comes before is: an ordinary character (a profile's
// value may hold one), or a line end of its own (the site files, edited with
// any editor, where an address never holds one).
enum class LoneLineFeed
{
    IsCharacter,
    EndsLine
};

// Splits bytes into lines. A line ends at CR LF or at a CR that no LF
// follows, and, where asked, at a LF on its own. The last line needs no line
// end, and a line end at the very end of the data adds no empty line.
QList<QByteArray> splitLines(QByteArrayView bytes,
                             LoneLineFeed loneLineFeed = LoneLineFeed::IsCharacter);

QString fromSystemCodePage(QByteArrayView bytes);
QByteArray toSystemCodePage(QStringView text);

// Reads the whole device or file. On failure returns false and says why.
// readFile() reads a plain file alone: it never waits on a pipe or reads a
// device, and says so (notPlainFile()).
bool readAll(QIODevice *device, QByteArray *bytes, QString *error);
bool readFile(const QString &path, QByteArray *bytes, QString *error);
QString notPlainFile();

// Writes all of bytes to the device. On failure returns false and says why:
// the device's own reason, or, where a write was taken only in part and the
// device names no reason, that the disk took only part of the data.
bool writeWhole(QIODevice *device, QByteArrayView bytes, QString *error);

// Writes a file's whole content to the device it is handed. On failure
// returns false and says why.
using ContentWriter = std::function<bool(QIODevice *device, QString *error)>;

// Replaces the file at path as a whole with what `write` puts on a save file
// beside it, and only once all of it is on the disk (see commitWhole). Where
// the save file cannot be opened, `write` fails or the content cannot be put
// in place, the old file stays untouched, nothing is left beside it, and
// error gives the reason alone, for the caller to put in its own words.
// Permissions, where given, are the new file's from before any byte of it is
// written, where the file system keeps them.
bool saveWhole(const QString &path, const ContentWriter &write, QString *error,
               std::optional<QFileDevice::Permissions> permissions = std::nullopt);

// Replaces the file as a whole: the old file stays untouched unless the new
// content has been written completely.
bool replaceFile(const QString &path, QByteArrayView bytes, QString *error);

// Writes a file's bytes followed by lines, as appendLines() leaves the file:
// a last line without its line end gets one first.
bool writeAppended(QIODevice *device, QByteArrayView bytes, QByteArrayView lines, QString *error);

// Adds lines after the last line of the file, creating it when missing. A
// last line that has no line end (a file cut short, or edited by hand) gets
// one first, so the new lines never join onto it. The file is written anew
// as a whole, so that a crash or a full disk part-way leaves either the old
// file or the whole new one, never half a line; the old lines stay byte for
// byte.
bool appendLines(const QString &path, QByteArrayView lines, QString *error);

// Puts a save file in place of the old one, but only once everything written
// to it is on the disk; otherwise discards it and says why. QSaveFile's own
// commit() reports success when the last buffered part of the data is
// refused as the file closes (a full disk), and then replaces the old file
// with the cut-short one.
bool commitWhole(QSaveFile &file, QString *error);

// The files in folder that a replacement of one of its files, cut short
// between writing the new file and putting it in place, may have left: the
// whole new file under the name it is written to first, the target's name,
// a dot and six letters drawn from A-Z and a-z. A person may give a file such
// a name too ("Dogs.txt.Backup"), so nothing here is ever removed; the
// caller shows them. Only a plain file (no link) that `fits` the target,
// whose bytes differ from the target's and that is no older than the target
// counts: a copy the author keeps of a file, or an older version kept by
// hand, is not named. Only targets whose names end in targetEnd are looked
// at. Gives the file names, sorted.
using FitsTarget = std::function<bool(const QString &target, QByteArrayView bytes)>;
QStringList unfinishedReplacements(const QString &folder, const QString &targetEnd,
                                   const FitsTarget &fits);

} // namespace Scrivolt::TextFile
