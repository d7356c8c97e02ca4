#include "profiles/password_protection.h"

#include "platform/key_file_store.h"
#include "platform/keychain_key_store.h"
#include "platform/notices.h"
#include "platform/program_folder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QLockFile>
#include <QStandardPaths>

#include <sodium.h>

namespace Scrivolt::PasswordProtection {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("PasswordProtection", text);
}

// Binds a sealed text to its purpose: a value sealed for anything else does
// not open as a password.
constexpr QByteArrayView Purpose = "Scrivolt profile password v1";
constexpr qsizetype NonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr qsizetype TagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
static_assert(KeySize == crypto_aead_xchacha20poly1305_ietf_KEYBYTES);

void initialiseSodium()
{
    [[maybe_unused]] static const bool ready = [] {
        if (sodium_init() < 0)
            qFatal("The cryptography library could not start.");
        return true;
    }();
}

// Erases a buffer that held a password or a key.
void wipe(QByteArray &bytes)
{
    if (!bytes.isEmpty())
        sodium_memzero(bytes.data(), static_cast<size_t>(bytes.size()));
    bytes.clear();
}

struct Keys
{
    std::unique_ptr<KeyStore> keyring;
    std::unique_ptr<KeyStore> fallback;
    // What the keyring said, asked once per run: a keyring that did not
    // answer is not waited for again at every file.
    std::optional<KeyStore::Lookup> keyringAnswer;
    QByteArray sealingKey;
    QList<QByteArray> openingKeys;
    bool resolved = false;
    bool toldAboutFile = false;

    ~Keys() { forget(); }

    void forget()
    {
        wipe(sealingKey);
        for (QByteArray &key : openingKeys)
            wipe(key);
        openingKeys.clear();
        if (keyringAnswer)
            wipe(keyringAnswer->key);
        keyringAnswer.reset();
        resolved = false;
    }

    void ensureStores()
    {
        if (!keyring)
            keyring = std::make_unique<KeychainKeyStore>();
        if (!fallback)
            fallback = std::make_unique<KeyFileStore>();
    }

    void tellAboutFile(const QString &why)
    {
        if (toldAboutFile)
            return;
        toldAboutFile = true;
        // The raw reason is for the curious; the sentence says what it means.
        QString place = fallback->place();
        const QString home = QDir::toNativeSeparators(QDir::homePath());
        if (place.startsWith(home + QDir::separator()))
            place = QLatin1Char('~') + place.mid(home.size());
        Notices::post(tr("No keyring answered: your password key is in %1, readable by you "
                         "alone.")
                          .arg(place),
                      why);
    }

    void use(const QByteArray &key)
    {
        sealingKey = key;
        openingKeys = {key};
    }

    // Seals with key; a different key found in the file still opens the
    // passwords sealed under it while the keyring was away.
    void adopt(const QByteArray &key, const KeyStore::Lookup &inFile)
    {
        use(key);
        if (inFile.outcome == KeyStore::Outcome::Found && inFile.key != key)
            openingKeys.append(inFile.key);
        resolved = true;
    }

    // Finds the user's keys. With create, makes a key where there is none
    // yet; without, a user who never stored a password is left alone.
    bool resolve(bool create, QString *error)
    {
        if (resolved)
            return true;
        ensureStores();
        KeyStore::Lookup answer = keyringAnswer ? *keyringAnswer : keyring->load();
        // A keyring without a key is asked again: another copy of the
        // program may have stored one since the first answer.
        if (answer.outcome == KeyStore::Outcome::Missing)
            answer = keyring->reload();
        keyringAnswer = answer;
        const KeyStore::Lookup inFile = fallback->load();

        switch (answer.outcome) {
        case KeyStore::Outcome::Found:
            adopt(answer.key, inFile);
            // A move into the keyring whose last step, deleting the file,
            // did not happen then.
            if (inFile.outcome == KeyStore::Outcome::Found && inFile.key == answer.key)
                fallback->erase(nullptr);
            return true;

        case KeyStore::Outcome::Missing:
            // The file's key moves into the keyring, or a new key is made.
            if (inFile.outcome != KeyStore::Outcome::Found && !create)
                return false;
            return settleKey(true, error);

        case KeyStore::Outcome::Unavailable:
            if (inFile.outcome == KeyStore::Outcome::Found) {
                adopt(inFile.key, inFile);
                tellAboutFile(answer.reason);
                return true;
            }
            if (!create || inFile.outcome == KeyStore::Outcome::Unavailable) {
                if (error)
                    *error = inFile.outcome == KeyStore::Outcome::Unavailable ? inFile.reason
                                                                              : answer.reason;
                return false;
            }
            // A keyring that did not answer is not waited for again.
            return settleKey(false, error);
        }
        return false;
    }

    // Puts a key where there is none: the file's key into the keyring, else a
    // new key into the keyring, else into the file. A keyring has no "write
    // only where none is", and a key replaced after passwords were sealed
    // under it loses them for good. So every copy of the program does this
    // only while it holds a lock of the user's own, asks the stores again
    // under it, writes only where still nothing is, reads the key back and
    // seals with what it reads, whoever wrote it; and the key file goes only
    // once the keyring gives its key back.
    bool settleKey(bool askKeyring, QString *error)
    {
        QLockFile lock(keyLockPath());
        if (!takeLock(lock, error))
            return false;

        const KeyStore::Lookup inFile = fallback->load();
        const KeyStore::Lookup inKeyring = askKeyring ? keyring->reload() : *keyringAnswer;
        keyringAnswer = inKeyring;
        if (inKeyring.outcome == KeyStore::Outcome::Found) {
            adopt(inKeyring.key, inFile);
            return true;
        }
        if (inFile.outcome == KeyStore::Outcome::Unavailable &&
            inKeyring.outcome != KeyStore::Outcome::Missing) {
            if (error)
                *error = inFile.reason;
            return false;
        }

        const bool fromFile = inFile.outcome == KeyStore::Outcome::Found;
        QByteArray key = fromFile ? inFile.key : newKey();
        QString keyringFailure = inKeyring.reason;
        if (inKeyring.outcome == KeyStore::Outcome::Missing) {
            if (keyring->save(key, &keyringFailure)) {
                const KeyStore::Lookup stored = keyring->reload();
                keyringAnswer = stored;
                if (stored.outcome == KeyStore::Outcome::Found) {
                    adopt(stored.key, inFile);
                    if (fromFile && stored.key == inFile.key)
                        fallback->erase(nullptr);
                    wipe(key);
                    return true;
                }
                keyringFailure = stored.reason.isEmpty()
                                     ? tr("The key written to the system keyring did not read "
                                          "back.")
                                     : stored.reason;
            }
        }

        // No keyring takes the key: it stays in, or goes to, the file. The
        // key that was offered to the keyring is the one, so that should the
        // keyring have kept it after all, both places hold the same key.
        if (fromFile) {
            adopt(inFile.key, inFile);
            wipe(key);
            return true;
        }
        QString fileFailure;
        if (inFile.outcome == KeyStore::Outcome::Unavailable ||
            !fallback->save(key, &fileFailure)) {
            wipe(key);
            if (error)
                *error =
                    QStringList{keyringFailure, inFile.outcome == KeyStore::Outcome::Unavailable
                                                    ? inFile.reason
                                                    : fileFailure}
                        .join(QLatin1Char(' '));
            return false;
        }
        const KeyStore::Lookup saved = fallback->load();
        wipe(key);
        if (saved.outcome != KeyStore::Outcome::Found) {
            if (error)
                *error = QStringList{keyringFailure, saved.reason}.join(QLatin1Char(' '));
            return false;
        }
        adopt(saved.key, saved);
        tellAboutFile(keyringFailure);
        return true;
    }

    static bool namesNobody(const QLockFile &lock)
    {
        qint64 pid = 0;
        QString host;
        QString application;
        if (lock.getLockInfo(&pid, &host, &application))
            return false;
        const QFileInfo file(lock.fileName());
        constexpr qint64 WritingMilliseconds = 10 * 1000;
        return file.exists() &&
               file.lastModified().msecsTo(QDateTime::currentDateTime()) > WritingMilliseconds;
    }

    static bool takeLock(QLockFile &lock, QString *error)
    {
        // Where the lock cannot be made at all (no folder for it), the key
        // is still read back after it is written.
        if (lock.fileName().isEmpty())
            return true;
        // Another copy holds it only while it asks the keyring, which may
        // first ask the user to unlock it; a lock is taken as left behind
        // only when the copy that took it has ended, however old it is. A
        // copy killed between making the lock file and writing who holds it
        // leaves one that names nobody: that one is left behind once it is
        // older than the writing of a few bytes takes.
        lock.setStaleLockTime(0);
        if (lock.tryLock(0))
            return true;
        if (lock.error() == QLockFile::LockFailedError && namesNobody(lock))
            lock.removeStaleLockFile();
        constexpr int WaitMilliseconds = 60 * 1000;
        if (lock.tryLock(WaitMilliseconds))
            return true;
        if (lock.error() != QLockFile::LockFailedError)
            return true;
        if (error)
            *error = tr("Another copy of Scrivolt is putting the key in place; try again when "
                        "it is done.");
        return false;
    }
};

Keys &keys()
{
    static Keys k;
    return k;
}

} // namespace

QByteArray newKey()
{
    initialiseSodium();
    QByteArray key(KeySize, Qt::Uninitialized);
    randombytes_buf(key.data(), static_cast<size_t>(key.size()));
    return key;
}

bool isSealed(QStringView stored)
{
    return stored.startsWith(Prefix);
}

QString seal(QStringView password, QByteArrayView key)
{
    Q_ASSERT(key.size() == KeySize);
    initialiseSodium();
    QByteArray plain = password.toUtf8();
    QByteArray sealed(NonceSize + plain.size() + TagSize, Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(sealed.data());
    randombytes_buf(nonce, NonceSize);
    unsigned long long sealedSize = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        nonce + NonceSize, &sealedSize, reinterpret_cast<const unsigned char *>(plain.constData()),
        static_cast<unsigned long long>(plain.size()),
        reinterpret_cast<const unsigned char *>(Purpose.data()),
        static_cast<unsigned long long>(Purpose.size()), nullptr, nonce,
        reinterpret_cast<const unsigned char *>(key.data()));
    wipe(plain);
    return Prefix + QString::fromLatin1(sealed.toBase64());
}

std::optional<QString> open(QStringView sealed, QByteArrayView key)
{
    if (!isSealed(sealed) || key.size() != KeySize)
        return std::nullopt;
    initialiseSodium();
    const auto decoded = QByteArray::fromBase64Encoding(sealed.sliced(Prefix.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() < NonceSize + TagSize)
        return std::nullopt;
    const auto *nonce = reinterpret_cast<const unsigned char *>(decoded.decoded.constData());
    const qsizetype cipherSize = decoded.decoded.size() - NonceSize;
    QByteArray plain(cipherSize - TagSize, Qt::Uninitialized);
    unsigned long long plainSize = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char *>(plain.data()), &plainSize, nullptr, nonce + NonceSize,
            static_cast<unsigned long long>(cipherSize),
            reinterpret_cast<const unsigned char *>(Purpose.data()),
            static_cast<unsigned long long>(Purpose.size()), nonce,
            reinterpret_cast<const unsigned char *>(key.data())) != 0)
        return std::nullopt;
    QString password = QString::fromUtf8(plain);
    wipe(plain);
    return password;
}

std::optional<QString> protect(const QString &password, QString *error)
{
    if (password.isEmpty())
        return QString();
    Keys &k = keys();
    QString reason;
    if (!k.resolve(true, &reason)) {
        if (error)
            *error = reason.isEmpty() ? tr("No key to protect it could be had.") : reason;
        return std::nullopt;
    }
    return seal(password, k.sealingKey);
}

std::optional<QString> unprotect(const QString &stored)
{
    if (!isSealed(stored))
        return stored;
    Keys &k = keys();
    if (!k.resolve(false, nullptr))
        return std::nullopt;
    for (const QByteArray &key : std::as_const(k.openingKeys)) {
        if (auto password = open(stored, key))
            return password;
    }
    return std::nullopt;
}

QString whyNotOpened()
{
    const Keys &k = keys();
    if (k.keyringAnswer && k.keyringAnswer->outcome == KeyStore::Outcome::Unavailable)
        return tr("The system keyring, which holds the key to your passwords, did not answer. "
                  "Start or unlock it, then start Scrivolt again; or type the password anew "
                  "with Edit... and save the profile.");
    return tr("It was sealed for another user or on another machine, and your key does not "
              "open it. Type the password anew with Edit... and save the profile.");
}

void preload()
{
    // Only a profile that holds a sealed password needs the key; looking at
    // the files keeps the keyring closed for everyone else.
    const QDir info(programFile(QStringLiteral("Info")));
    const QByteArray marker = '"' + QByteArray(Prefix.data(), Prefix.size());
    // QDir::Hidden: the profile with the empty title is the file ".txt".
    const QStringList names = info.entryList({QStringLiteral("*.txt")}, QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        // The password is the last field of the file, so its end is enough;
        // a sealed password missed here is still fetched when it is needed.
        constexpr qint64 TailSize = 4096;
        QFile file(info.filePath(name));
        if (!file.open(QIODevice::ReadOnly) || !file.seek(qMax<qint64>(0, file.size() - TailSize)))
            continue;
        if (file.read(TailSize).contains(marker)) {
            Keys &k = keys();
            k.ensureStores();
            k.keyring->prefetch();
            return;
        }
    }
}

QString keyLockPath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty())
        return {};
    if (!QFileInfo(folder).isDir() && QDir().mkpath(folder))
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
    return folder + QStringLiteral("/profile-password-key.lock");
}

void setKeyStores(std::unique_ptr<KeyStore> keyring, std::unique_ptr<KeyStore> fallback)
{
    Keys &k = keys();
    k.forget();
    k.keyring = std::move(keyring);
    k.fallback = std::move(fallback);
    k.toldAboutFile = false;
}

} // namespace Scrivolt::PasswordProtection
