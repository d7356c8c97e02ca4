#pragma once

#include "platform/key_store.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <optional>

namespace QKeychain {
class Job;
}

namespace Scrivolt {

// Keeps the key in the system keyring: the Secret Service on Linux, the
// Keychain on macOS, the Credential Manager on Windows.
class KeychainKeyStore : public KeyStore
{
public:
    // How long a call waits for the keyring before taking it as not
    // answering. A locked keyring may first ask the user to unlock it.
    static constexpr std::chrono::milliseconds DefaultWait = std::chrono::seconds(30);

    explicit KeychainKeyStore(QString service = QStringLiteral("Scrivolt"),
                              std::chrono::milliseconds wait = DefaultWait);
    ~KeychainKeyStore() override;

    void prefetch() override;
    Lookup load() override;
    Lookup reload() override;
    bool save(const QByteArray &key, QString *error) override;
    bool erase(QString *error) override;
    QString place() const override;

private:
    // Whether done() holds, waiting for the job's answer as long as allowed.
    bool waitFor(QKeychain::Job *job, const std::function<bool()> &done);
    // Runs a write or delete job on the key's entry to its end.
    bool runToEnd(QKeychain::Job *job, bool missingIsFine, QString *error);

    QString m_service;
    std::chrono::milliseconds m_wait;
    QObject m_context; // receives the answers of jobs that outlive a call
    QPointer<QKeychain::Job> m_pending;
    std::optional<Lookup> m_fetched;
};

} // namespace Scrivolt
