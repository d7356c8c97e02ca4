#pragma once

#include <QByteArray>
#include <QString>

namespace Scrivolt {

// A place that keeps the key protecting the passwords of the article
// profiles: the system keyring, or a file of the user's own.
class KeyStore
{
public:
    enum class Outcome
    {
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

    // What the store holds; may be the answer of a fetch started earlier.
    virtual Lookup load() = 0;
    // What the store holds now, asked afresh: another copy of the program may
    // have stored a key since the last answer.
    virtual Lookup reload() { return load(); }
    // Writes the key, replacing any key stored before: a store knows no
    // "only where none is". Callers write only where reload() found no key,
    // and take what reload() then gives as the key. On failure returns false
    // and says why.
    virtual bool save(const QByteArray &key, QString *error) = 0;
    virtual bool erase(QString *error) = 0;

    // Where the key is kept, in words the user understands.
    virtual QString place() const = 0;
};

} // namespace Scrivolt
