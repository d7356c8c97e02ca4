#pragma once

#include "profiles/article_profile.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

class QIODevice;

// The bytes of a profile file. Three lines per field, in field order: an
// opening line "{" in double quotes, the value in double quotes (its CR LF
// pairs written as they are, nothing escaped), and a closing line "}" in
// double quotes; every line in the system code page and ending in CR LF.
// These routines see the values as stored: field 20 holds the protected form
// of the password, never the password itself.
namespace Scrivolt::ProfileFormat {

// Writes the twenty stored values. On failure returns false and says why.
bool write(QIODevice *device, const ArticleProfile &stored, QString *error);

// The file's bytes for the twenty stored values.
QByteArray encode(const ArticleProfile &stored);

// Splits the bytes of a profile file into records and gives each field the
// record of its number less its first and last character, or no value where
// that record is missing or shorter than two characters.
ProfileFields read(QByteArrayView bytes);

// Whether a value comes back as written: a line of it holding a brace would
// be taken for an opening or closing line.
bool readsBack(QStringView value);

} // namespace Scrivolt::ProfileFormat
