#pragma once

#include "platform/key_store.h"

// A keyring or key file held in memory, that answers as a test tells it to.
class FakeKeyStore final : public Scrivolt::KeyStore
{
public:
    explicit FakeKeyStore(Outcome outcome = Outcome::Missing, QByteArray key = {})
        : outcome(outcome), key(std::move(key))
    {
    }

    void prefetch() override { ++prefetches; }

    Lookup load() override
    {
        ++loads;
        if (outcome == Outcome::Unavailable)
            return {outcome, {}, QStringLiteral("The fake store does not answer.")};
        return {outcome, outcome == Outcome::Found ? key : QByteArray(), {}};
    }

    bool save(const QByteArray &newKey, QString *error) override
    {
        if (outcome == Outcome::Unavailable || !saves) {
            if (error)
                *error = QStringLiteral("The fake store takes no key.");
            return false;
        }
        outcome = Outcome::Found;
        key = newKey;
        return true;
    }

    bool erase(QString *) override
    {
        outcome = Outcome::Missing;
        key.clear();
        return true;
    }

    QString place() const override { return QStringLiteral("the fake store"); }

    Outcome outcome;
    QByteArray key;
    bool saves = true;
    int loads = 0;
    int prefetches = 0;
};
