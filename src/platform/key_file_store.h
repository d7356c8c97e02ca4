#pragma once

#include "platform/key_store.h"

namespace Scrivolt {

// Keeps the key in a file that only the user can read, in the user's own
// application-data folder: never beside the program, so that copying the
// profiles does not carry the key along.
class KeyFileStore : public KeyStore
{
public:
    // The file in the user's application-data folder.
    KeyFileStore();
    explicit KeyFileStore(QString path);

    static QString defaultPath();

    Lookup load() override;
    bool save(const QByteArray &key, QString *error) override;
    bool erase(QString *error) override;
    QString place() const override;

    QString path() const { return m_path; }

private:
    QString m_path;
};

} // namespace Scrivolt
