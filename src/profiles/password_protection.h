#pragma once

#include <QString>

#include <optional>

// The stored form of a profile's password.
namespace Scrivolt::PasswordProtection {

// The text stored for a password: the empty text for an empty password,
// otherwise its protected form. Nothing when it cannot be protected; the
// reason then never holds the password.
std::optional<QString> protect(const QString &password, QString *error);

// The password behind a stored text: a text in the protected form that opens
// gives the password, one that does not open gives nothing, any other text is
// the password itself.
std::optional<QString> unprotect(const QString &stored);

} // namespace Scrivolt::PasswordProtection
