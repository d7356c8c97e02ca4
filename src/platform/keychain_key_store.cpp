#include "platform/keychain_key_store.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

namespace Scrivolt {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("KeychainKeyStore", text);
}

const QString EntryName = QStringLiteral("profile-password-key");
constexpr qsizetype KeySize = 32;

QString jobFailure(const QKeychain::Job *job)
{
    const QString detail = job->errorString();
    switch (job->error()) {
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        return tr("No system keyring is available.");
    case QKeychain::AccessDeniedByUser:
    case QKeychain::AccessDenied:
        return tr("The system keyring refused access.");
    default:
        return detail.isEmpty() ? tr("The system keyring reported an error.")
                                : tr("The system keyring reported an error: %1").arg(detail);
    }
}

KeyStore::Lookup lookupOf(const QKeychain::ReadPasswordJob *job)
{
    using Outcome = KeyStore::Outcome;
    if (job->error() == QKeychain::EntryNotFound)
        return {Outcome::Missing, {}, {}};
    if (job->error() != QKeychain::NoError)
        return {Outcome::Unavailable, {}, jobFailure(job)};
    const auto decoded = QByteArray::fromBase64Encoding(job->textData().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != KeySize)
        return {Outcome::Unavailable, {}, tr("The key in the system keyring is damaged.")};
    return {Outcome::Found, decoded.decoded, {}};
}

} // namespace

KeychainKeyStore::KeychainKeyStore(QString service, std::chrono::milliseconds wait)
    : m_service(std::move(service)), m_wait(wait)
{
}

KeychainKeyStore::~KeychainKeyStore() = default;

void KeychainKeyStore::prefetch()
{
    if (m_fetched || m_pending || !QCoreApplication::instance())
        return;
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setAutoDelete(true);
    job->setKey(EntryName);
    QObject::connect(job, &QKeychain::Job::finished, &m_context, [this](QKeychain::Job *done) {
        // A fetch given up for a newer one must not put its older answer
        // in place of the newer one.
        if (done == m_pending)
            m_fetched = lookupOf(static_cast<QKeychain::ReadPasswordJob *>(done));
    });
    m_pending = job;
    job->start();
}

KeyStore::Lookup KeychainKeyStore::load()
{
    if (!QCoreApplication::instance())
        return {Outcome::Unavailable, {}, tr("No system keyring is available.")};
    prefetch();
    if (!waitFor(m_pending, [this] { return m_fetched.has_value(); }))
        return {Outcome::Unavailable, {}, tr("The system keyring did not answer.")};
    return *m_fetched;
}

KeyStore::Lookup KeychainKeyStore::reload()
{
    // A fetch still under way is let finish first, so that its answer cannot
    // come after the fresh one.
    load();
    m_fetched.reset();
    m_pending = nullptr;
    return load();
}

bool KeychainKeyStore::save(const QByteArray &key, QString *error)
{
    if (!QCoreApplication::instance()) {
        if (error)
            *error = tr("No system keyring is available.");
        return false;
    }
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setTextData(QString::fromLatin1(key.toBase64()));
    if (!runToEnd(job, false, error))
        return false;
    m_fetched = Lookup{Outcome::Found, key, {}};
    return true;
}

bool KeychainKeyStore::erase(QString *error)
{
    if (!QCoreApplication::instance())
        return true;
    if (!runToEnd(new QKeychain::DeletePasswordJob(m_service), true, error))
        return false;
    m_fetched = Lookup{Outcome::Missing, {}, {}};
    return true;
}

bool KeychainKeyStore::runToEnd(QKeychain::Job *job, bool missingIsFine, QString *error)
{
    job->setAutoDelete(true);
    job->setKey(EntryName);
    bool finished = false;
    QString failure;
    QObject::connect(job, &QKeychain::Job::finished, &m_context, [&, job] {
        finished = true;
        const QKeychain::Error result = job->error();
        if (result != QKeychain::NoError && !(missingIsFine && result == QKeychain::EntryNotFound))
            failure = jobFailure(job);
    });
    job->start();
    if (!waitFor(job, [&] { return finished; })) {
        // The answer may still come; it must not reach the locals of this call.
        QObject::disconnect(job, nullptr, &m_context, nullptr);
        failure = tr("The system keyring did not answer.");
    }
    if (failure.isEmpty())
        return true;
    if (error)
        *error = failure;
    return false;
}

QString KeychainKeyStore::place() const
{
    return tr("the system keyring");
}

// Profile files are read and written by synchronous calls, but the keyring
// answers through messages that only an event loop delivers. When the key has
// not arrived by then (the fetch started at program start normally has), this
// waits for the answer in a local loop that is bounded in time and takes no
// user input, so no window can act on a half-finished save meanwhile.
bool KeychainKeyStore::waitFor(QKeychain::Job *job, const std::function<bool()> &done)
{
    // A job may also finish within start(), before anyone waits.
    if (done())
        return true;
    if (!job)
        return false;
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    QObject::connect(job, &QObject::destroyed, &loop, &QEventLoop::quit);
    timeout.start(m_wait);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return done();
}

} // namespace Scrivolt
