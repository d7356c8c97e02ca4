#pragma once

#include "platform/key_store.h"

#include <functional>
#include <optional>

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
        if (answerFetchedAtStart)
            return {*answerFetchedAtStart, {}, {}};
        return current();
    }

    Lookup reload() override
    {
        ++reloads;
        answerFetchedAtStart.reset();
        return current();
    }

    Lookup current() const
    {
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
        ++written;
        if (afterSave)
            afterSave(*this);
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
    // What load() gives until reload() is called, as a keyring answers with
    // a fetch started at program start: Missing while a key is there.
    std::optional<Outcome> answerFetchedAtStart;
    // Runs after each save: another copy of the program at work meanwhile.
    std::function<void(FakeKeyStore &)> afterSave;
    int loads = 0;
    int reloads = 0;
    int written = 0;
    int prefetches = 0;
};
