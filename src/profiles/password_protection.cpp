#include "profiles/password_protection.h"

#include "platform/key_file_store.h"
#include "platform/keychain_key_store.h"
#include "platform/notices.h"
#include "platform/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QList>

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
        Notices::post(tr("%1 The key that protects the passwords of your profiles is kept in "
                         "%2, which only you can read.")
                          .arg(why, fallback->place()));
    }

    void use(const QByteArray &key)
    {
        sealingKey = key;
        openingKeys = {key};
    }

    // Finds the user's keys. With create, makes a key where there is none
    // yet; without, a user who never stored a password is left alone.
    bool resolve(bool create, QString *error)
    {
        if (resolved)
            return true;
        ensureStores();
        if (!keyringAnswer)
            keyringAnswer = keyring->load();
        const KeyStore::Lookup inFile = fallback->load();

        switch (keyringAnswer->outcome) {
        case KeyStore::Outcome::Found:
            use(keyringAnswer->key);
            // A key kept in the file while the keyring was away still opens
            // the passwords sealed under it then.
            if (inFile.outcome == KeyStore::Outcome::Found && inFile.key != sealingKey)
                openingKeys.append(inFile.key);
            resolved = true;
            return true;

        case KeyStore::Outcome::Missing:
            if (inFile.outcome == KeyStore::Outcome::Found) {
                // The keyring has come back: the key moves into it.
                use(inFile.key);
                if (keyring->save(inFile.key, nullptr)) {
                    keyringAnswer = KeyStore::Lookup{KeyStore::Outcome::Found, inFile.key, {}};
                    fallback->erase(nullptr);
                }
                resolved = true;
                return true;
            }
            if (!create)
                return false;
            return createKey(keyringAnswer->reason, error);

        case KeyStore::Outcome::Unavailable:
            if (inFile.outcome == KeyStore::Outcome::Found) {
                use(inFile.key);
                resolved = true;
                return true;
            }
            if (!create || inFile.outcome == KeyStore::Outcome::Unavailable) {
                if (error)
                    *error = inFile.outcome == KeyStore::Outcome::Unavailable
                                 ? inFile.reason
                                 : keyringAnswer->reason;
                return false;
            }
            return createKey(keyringAnswer->reason, error);
        }
        return false;
    }

    bool createKey(const QString &keyringReason, QString *error)
    {
        QByteArray key = newKey();
        QString keyringFailure = keyringReason;
        if (keyringAnswer->outcome == KeyStore::Outcome::Missing
            && keyring->save(key, &keyringFailure)) {
            keyringAnswer = KeyStore::Lookup{KeyStore::Outcome::Found, key, {}};
            use(key);
            resolved = true;
            return true;
        }
        QString fileFailure;
        if (!fallback->save(key, &fileFailure)) {
            wipe(key);
            if (error)
                *error = QStringList{keyringFailure, fileFailure}.join(QLatin1Char(' '));
            return false;
        }
        use(key);
        resolved = true;
        tellAboutFile(keyringFailure);
        return true;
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
    const auto decoded = QByteArray::fromBase64Encoding(
        sealed.sliced(Prefix.size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() < NonceSize + TagSize)
        return std::nullopt;
    const auto *nonce = reinterpret_cast<const unsigned char *>(decoded.decoded.constData());
    const qsizetype cipherSize = decoded.decoded.size() - NonceSize;
    QByteArray plain(cipherSize - TagSize, Qt::Uninitialized);
    unsigned long long plainSize = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char *>(plain.data()), &plainSize, nullptr,
            nonce + NonceSize, static_cast<unsigned long long>(cipherSize),
            reinterpret_cast<const unsigned char *>(Purpose.data()),
            static_cast<unsigned long long>(Purpose.size()), nonce,
            reinterpret_cast<const unsigned char *>(key.data()))
        != 0)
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

void preload()
{
    // Only a profile that holds a sealed password needs the key; looking at
    // the files keeps the keyring closed for everyone else.
    const QDir info(programFile(QStringLiteral("Info")));
    const QByteArray marker = '"' + QByteArray(Prefix.data(), Prefix.size());
    // QDir::Hidden: the profile with the empty title is the file ".txt".
    const QStringList names =
        info.entryList({QStringLiteral("*.txt")}, QDir::Files | QDir::Hidden);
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

void setKeyStores(std::unique_ptr<KeyStore> keyring, std::unique_ptr<KeyStore> fallback)
{
    Keys &k = keys();
    k.forget();
    k.keyring = std::move(keyring);
    k.fallback = std::move(fallback);
    k.toldAboutFile = false;
}

} // namespace Scrivolt::PasswordProtection
