#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <memory>
#include <optional>

namespace Scrivolt {
class KeyStore;
}

// The stored form of a profile's password. A non-empty password is sealed
// (XChaCha20-Poly1305) under a random 256-bit key of the user's own, and
// stored as a version prefix followed by base64: text without braces, CR or
// LF, so it always reads back from a profile file. The key lives in the
// system keyring, or where no keyring answers, in a file that only the user
// can read; it is created the first time a password is sealed. A key once
// stored is never replaced: passwords sealed under it would be lost.
namespace Scrivolt::PasswordProtection {

inline constexpr QLatin1StringView Prefix("scrivolt-sealed-v1:");
inline constexpr qsizetype KeySize = 32;

// The text stored for a password: the empty text for an empty password
// (nothing to protect, and no keyring to ask), otherwise its sealed form.
// Nothing when no key can be had; the reason then never holds the password.
std::optional<QString> protect(const QString &password, QString *error);

// The password behind a stored text: a sealed text that one of the user's
// keys opens gives the password; one that none opens (sealed by another
// user, or on another machine) gives nothing; any other text is the
// password itself.
std::optional<QString> unprotect(const QString &stored);

// Starts fetching the key from the keyring when a profile holds a sealed
// password, so that the key is normally at hand before it is needed. Users
// without stored passwords are never asked to unlock their keyring.
void preload();

// Why a sealed password that unprotect() gave nothing for did not open, and
// what the user can do, in words for the user.
QString whyNotOpened();

// The lock file, in the user's application-data folder, that one copy of
// the program at a time holds while it puts a key in place. Empty where
// there is no such folder.
QString keyLockPath();

// The stores that keep the key, the keyring first. Forgets the keys found so
// far. Without a call, the system keyring and the user's key file are used.
void setKeyStores(std::unique_ptr<KeyStore> keyring, std::unique_ptr<KeyStore> fallback);

// The sealing itself.
QByteArray newKey();
QString seal(QStringView password, QByteArrayView key);
std::optional<QString> open(QStringView sealed, QByteArrayView key);
bool isSealed(QStringView stored);

} // namespace Scrivolt::PasswordProtection
