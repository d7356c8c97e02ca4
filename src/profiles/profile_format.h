#pragma once

#include "profiles/article_profile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

class QIODevice;

// The bytes of a profile file. Three lines per field, in field order: an
// opening line "{" in double quotes, the value in double quotes (its CR LF
// pairs written as they are, nothing escaped), and a closing line "}" in
// double quotes; every line in the system code page and ending in CR LF.
// These routines see the values as stored: field 20 holds the protected form
// of the password, never the password itself.
namespace Scrivolt::ProfileFormat {

// The bytes each field's value was read from (index 0 holds field 1), where
// its record stood between double quotes, as every record written here does.
// A value the system code page cannot show as it is (bytes that are no text
// in it) reads with U+FFFD in their place; written back from its text, it
// would lose them, so a value left as it was goes back as these bytes.
using ProfileValueBytes = std::array<std::optional<QByteArray>, ProfileFieldCount>;

// A profile file's values together with the bytes they were read from.
struct ProfileAsRead
{
    ProfileFields fields;
    ProfileValueBytes bytes;
};

// Writes the twenty stored values. On failure returns false and says why.
bool write(QIODevice *device, const ArticleProfile &stored, QString *error,
           const ProfileValueBytes &kept = {});

// The file's bytes for the twenty stored values; a field whose bytes are
// kept is written with them in place of its text.
QByteArray encode(const ArticleProfile &stored, const ProfileValueBytes &kept = {});

// Splits the bytes of a profile file into records and gives each field the
// record of its number less its first and last character, or no value where
// that record is missing or shorter than two characters.
ProfileFields read(QByteArrayView bytes);
ProfileAsRead readWithBytes(QByteArrayView bytes);

// Whether the text read from the bytes is the whole of them: written from
// the text, the same bytes come back.
bool showsAsItIs(const QString &text, QByteArrayView bytes);

// Whether a value comes back as written: a line of it holding a brace would
// be taken for an opening or closing line.
bool readsBack(QStringView value);

} // namespace Scrivolt::ProfileFormat
