#pragma once

#include <QByteArray>
#include <QString>

namespace Scrivolt {

// A place that keeps the key protecting the passwords of the article
// profiles: the system keyring, or a file of the user's own.
class KeyStore
{
public:
    enum class Outcome {
        Found,       // the key is in key
        Missing,     // the store answered and holds no key yet
        Unavailable, // the store did not answer, or its key is damaged; see reason
    };

    struct Lookup
    {
        Outcome outcome = Outcome::Unavailable;
        QByteArray key;
        QString reason;
    };

    virtual ~KeyStore() = default;

    // Starts fetching the key, so that a later load() need not wait for it.
    virtual void prefetch() {}

    virtual Lookup load() = 0;
    // On failure returns false and says why.
    virtual bool save(const QByteArray &key, QString *error) = 0;
    virtual bool erase(QString *error) = 0;

    // Where the key is kept, in words the user understands.
    virtual QString place() const = 0;
};

} // namespace Scrivolt
