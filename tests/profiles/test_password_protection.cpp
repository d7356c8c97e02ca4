#include "fake_key_store.h"
#include "platform/key_file_store.h"
#include "platform/keychain_key_store.h"
#include "platform/notices.h"
#include "platform/program_folder.h"
#include "profiles/password_protection.h"
#include "profiles/profile_file.h"
#include "profiles/profile_format.h"

#include "common/file_bytes.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUuid>

#include <array>
#include <cstdio>

using namespace Scrivolt;
namespace Protection = Scrivolt::PasswordProtection;
using Outcome = KeyStore::Outcome;

namespace {

const QString Password = QStringLiteral("correct horse Übung 東京");

// Collects the notices posted while it lives.
struct NoticeCatcher
{
    NoticeCatcher()
    {
        Notices::setSink([this](const QString &message, const QString &detail) {
            messages.append(message);
            details.append(detail);
        });
    }
    ~NoticeCatcher() { Notices::setSink({}); }
    QStringList messages;
    QStringList details;
};

ArticleProfile profileWithPassword(const QString &title, const QString &password)
{
    ArticleProfile profile;
    profile.title = title;
    profile.password = password;
    return profile;
}

// A keyring entry of a test's own, inside the private keyring session.
QString privateService()
{
    return QStringLiteral("Scrivolt test ") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// One copy of the program saving one profile with a password, as a process
// of its own: started twice at once by twoCopiesRaceOnTheFirstKey. It waits
// until the other copy is ready too, so that both reach the key together.
//     --save <service> <key file> <program folder> <title> <ready folder>
int saveAsAnotherCopy(const QStringList &arguments)
{
    if (arguments.size() != 7)
        return 2;
    const QString &service = arguments[2];
    const QString &keyFile = arguments[3];
    const QString &title = arguments[5];
    const QDir ready(arguments[6]);
    QStandardPaths::setTestModeEnabled(true);
    setProgramFolder(arguments[4]);
    Protection::setKeyStores(std::make_unique<KeychainKeyStore>(service, std::chrono::seconds(20)),
                             std::make_unique<KeyFileStore>(keyFile));

    QFile mark(ready.filePath(title));
    if (!mark.open(QIODevice::WriteOnly))
        return 3;
    mark.close();
    const QDeadlineTimer deadline(std::chrono::seconds(20));
    while (ready.entryList(QDir::Files).size() < 2 && !deadline.hasExpired())
        QThread::yieldCurrentThread();

    QString error;
    if (!writeProfileFile(profileWithPassword(title, Password + title), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}

} // namespace

class TestPasswordProtection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void sealedFormHidesThePassword();
    void sealedFormThatDoesNotOpen_data();
    void sealedFormThatDoesNotOpen();
    void passwordSealedUnderAnotherKeyReadsAsNoValue();
    void valueWithoutPrefixIsThePassword();
    void emptyPasswordLeavesTheKeyringAlone();
    void preloadOnlyWhereASealedPasswordIs();

    void keyringKeepsTheKey();
    void keyFileWhereNoKeyringAnswers();
    void keyFileMovesIntoTheKeyringWhenItAnswers();
    void keyFileNeverInTheProgramFolder();
    void noKeyAtAllFailsTheSave();
    void keyOfAnotherCopyIsTheOneUsed_data();
    void keyOfAnotherCopyIsTheOneUsed();
    void twoCopiesRaceOnTheFirstKey_data();
    void twoCopiesRaceOnTheFirstKey();
    void lockThatNamesNobodyIsTakenOver();

private:
    QString keyFilePath() const
    {
        return m_home->filePath(QStringLiteral("data/profile-password.key"));
    }

    std::unique_ptr<QTemporaryDir> m_program;
    std::unique_ptr<QTemporaryDir> m_home;
};

void TestPasswordProtection::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestPasswordProtection::init()
{
    m_program = std::make_unique<QTemporaryDir>();
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(m_program->path()).mkdir(QStringLiteral("Info")));
    setProgramFolder(m_program->path());
}

void TestPasswordProtection::cleanup()
{
    Protection::setKeyStores(nullptr, nullptr);
}

void TestPasswordProtection::sealedFormHidesThePassword()
{
    const QByteArray key = Protection::newKey();
    QCOMPARE(key.size(), 32);
    const QString sealed = Protection::seal(Password, key);

    QVERIFY(Protection::isSealed(sealed));
    for (QChar c : {QLatin1Char('{'), QLatin1Char('}'), QLatin1Char('\r'), QLatin1Char('\n')})
        QVERIFY(!sealed.contains(c));
    const QByteArray utf8 = Password.toUtf8();
    for (const QString &form : {Password, QString::fromLatin1(utf8.toBase64()),
                                QString::fromLatin1(utf8.toHex()), QStringLiteral("correct")})
        QVERIFY(!sealed.contains(form));
    // A fresh nonce each time: equal passwords do not show as equal.
    QVERIFY(Protection::seal(Password, key) != sealed);

    QCOMPARE(Protection::open(sealed, key), Password);
}

void TestPasswordProtection::sealedFormThatDoesNotOpen_data()
{
    QTest::addColumn<QString>("sealed");
    QTest::addColumn<QByteArray>("key");

    const QByteArray key = Protection::newKey();
    const QString good = Protection::seal(Password, key);
    QString flipped = good;
    const qsizetype at = Protection::Prefix.size() + 40;
    flipped[at] = flipped[at] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');

    QTest::newRow("another key") << good << Protection::newKey();
    QTest::newRow("one character changed") << flipped << key;
    QTest::newRow("cut short") << good.left(good.size() - 4) << key;
    QTest::newRow("prefix only") << QString(Protection::Prefix) << key;
    QTest::newRow("not base64") << Protection::Prefix + QStringLiteral("***{}***") << key;
    QTest::newRow("shorter than a nonce") << Protection::Prefix + QStringLiteral("AAAA") << key;
}

void TestPasswordProtection::sealedFormThatDoesNotOpen()
{
    QFETCH(QString, sealed);
    QFETCH(QByteArray, key);
    QCOMPARE(Protection::open(sealed, key), std::nullopt);
}

void TestPasswordProtection::passwordSealedUnderAnotherKeyReadsAsNoValue()
{
    // Written by another user, or on another machine: a key this user
    // does not have.
    Protection::setKeyStores(std::make_unique<FakeKeyStore>(Outcome::Found, Protection::newKey()),
                             std::make_unique<FakeKeyStore>());
    QVERIFY(writeProfileFile(profileWithPassword(QStringLiteral("Theirs"), Password)));

    Protection::setKeyStores(std::make_unique<FakeKeyStore>(Outcome::Found, Protection::newKey()),
                             std::make_unique<FakeKeyStore>());
    const ProfileFields fields = readProfileFile(QStringLiteral("Theirs"));
    QCOMPARE(fields[0], QStringLiteral("Theirs"));
    QCOMPARE(fields[19], std::nullopt);

    // A user without any key yet is not given a new one for reading.
    auto *keyring = new FakeKeyStore(Outcome::Missing);
    auto *file = new FakeKeyStore(Outcome::Missing);
    Protection::setKeyStores(std::unique_ptr<KeyStore>(keyring), std::unique_ptr<KeyStore>(file));
    QCOMPARE(readProfileFile(QStringLiteral("Theirs"))[19], std::nullopt);
    QCOMPARE(keyring->outcome, Outcome::Missing);
    QCOMPARE(file->outcome, Outcome::Missing);
}

void TestPasswordProtection::valueWithoutPrefixIsThePassword()
{
    auto *keyring = new FakeKeyStore(Outcome::Found, Protection::newKey());
    Protection::setKeyStores(std::unique_ptr<KeyStore>(keyring), std::make_unique<FakeKeyStore>());
    for (const QString &plain : {QStringLiteral("plain"), QStringLiteral("scrivolt-sealed"),
                                 QStringLiteral(" scrivolt-sealed-v1:AAAA")})
        QCOMPARE(Protection::unprotect(plain), plain);
    QCOMPARE(keyring->loads, 0);
}

void TestPasswordProtection::emptyPasswordLeavesTheKeyringAlone()
{
    auto *keyring = new FakeKeyStore(Outcome::Missing);
    Protection::setKeyStores(std::unique_ptr<KeyStore>(keyring), std::make_unique<FakeKeyStore>());
    QVERIFY(writeProfileFile(profileWithPassword(QStringLiteral("No password"), QString())));
    QCOMPARE(readProfileFile(QStringLiteral("No password"))[19], QString());
    Protection::preload();
    QCOMPARE(keyring->loads, 0);
    QCOMPARE(keyring->prefetches, 0);
    QCOMPARE(keyring->outcome, Outcome::Missing);
}

void TestPasswordProtection::preloadOnlyWhereASealedPasswordIs()
{
    auto *keyring = new FakeKeyStore(Outcome::Found, Protection::newKey());
    Protection::setKeyStores(std::unique_ptr<KeyStore>(keyring), std::make_unique<FakeKeyStore>());
    QVERIFY(writeProfileFile(profileWithPassword(QStringLiteral("Plain"), QString())));
    Protection::preload();
    QCOMPARE(keyring->prefetches, 0);

    QVERIFY(writeProfileFile(profileWithPassword(QStringLiteral("Sealed"), Password)));
    Protection::preload();
    QCOMPARE(keyring->prefetches, 1);
}

void TestPasswordProtection::keyOfAnotherCopyIsTheOneUsed_data()
{
    QTest::addColumn<bool>("fileKey");
    QTest::addColumn<QString>("meanwhile");

    // What another copy of the program does while this one puts its key in
    // place: it stores a key before this one asks again, writes over the key
    // this one has just written, or the keyring loses what it was given.
    for (const bool fileKey : {false, true}) {
        const char *start = fileKey ? "key file, " : "no key yet, ";
        for (const char *meanwhile : {"stored before", "written over", "lost"})
            QTest::addRow("%s%s", start, meanwhile) << fileKey << QString::fromLatin1(meanwhile);
    }
}

// A keyring has no "write only where none is": whatever happens between the
// copies, each seals with the key that the stores then hold, and no key that
// sealed a password is ever replaced.
void TestPasswordProtection::keyOfAnotherCopyIsTheOneUsed()
{
    QFETCH(bool, fileKey);
    QFETCH(QString, meanwhile);

    if (fileKey) {
        Protection::setKeyStores(std::make_unique<FakeKeyStore>(Outcome::Unavailable),
                                 std::make_unique<KeyFileStore>(keyFilePath()));
        QVERIFY(writeProfileFile(profileWithPassword(QStringLiteral("Filed"), Password)));
    }
    const QByteArray fileKeyBytes = KeyFileStore(keyFilePath()).load().key;

    // At start-up the keyring held no key.
    auto *keyring = new FakeKeyStore(Outcome::Missing);
    Protection::setKeyStores(std::unique_ptr<KeyStore>(keyring),
                             std::make_unique<KeyFileStore>(keyFilePath()));
    const QByteArray theirs = Protection::newKey();
    // Copies of the program write a key only while they hold the lock, so
    // that no other copy writes between this one's last look and its write.
    bool lockedAtSave = false;
    const auto lockHeld = [] {
        QLockFile probe(Protection::keyLockPath());
        return !probe.tryLock(0) && probe.error() == QLockFile::LockFailedError;
    };
    if (meanwhile == QStringLiteral("stored before")) {
        keyring->answerFetchedAtStart = Outcome::Missing;
        keyring->outcome = Outcome::Found;
        keyring->key = theirs;
    } else if (meanwhile == QStringLiteral("written over")) {
        keyring->afterSave = [&](FakeKeyStore &store) {
            lockedAtSave = lockHeld();
            store.key = theirs;
        };
    } else {
        keyring->afterSave = [&](FakeKeyStore &store) {
            lockedAtSave = lockHeld();
            store.outcome = Outcome::Missing;
            store.key.clear();
        };
    }
    QVERIFY(writeProfileFile(profileWithPassword(QStringLiteral("Mine"), Password)));
    const std::optional<QString> mine =
        ProfileFormat::read(readBytes(m_program->filePath(QStringLiteral("Info/Mine.txt"))))[19];
    QVERIFY(mine);

    // The key the stores hold now opens what this copy sealed.
    const QByteArray held =
        keyring->outcome == Outcome::Found ? keyring->key : KeyFileStore(keyFilePath()).load().key;
    QCOMPARE(Protection::open(*mine, held), Password);
    if (meanwhile == QStringLiteral("lost")) {
        QCOMPARE(keyring->outcome, Outcome::Missing);
        if (fileKey)
            QCOMPARE(held, fileKeyBytes);
    } else {
        QCOMPARE(keyring->key, theirs);
        QCOMPARE(keyring->written, meanwhile == QStringLiteral("stored before") ? 0 : 1);
    }
    QCOMPARE(lockedAtSave, keyring->written > 0);
    QVERIFY(!lockHeld());
    // The key file goes only once the keyring holds its key, which here it
    // never does.
    QCOMPARE(QFileInfo::exists(keyFilePath()), fileKey || meanwhile == QStringLiteral("lost"));

    // The next run opens every password with the keys the stores hold.
    const Outcome keyringNow = keyring->outcome;
    const QByteArray keyringKey = keyring->key;
    Protection::setKeyStores(std::make_unique<FakeKeyStore>(keyringNow, keyringKey),
                             std::make_unique<KeyFileStore>(keyFilePath()));
    QCOMPARE(readProfileFile(QStringLiteral("Mine"))[19], Password);
    if (fileKey)
        QCOMPARE(readProfileFile(QStringLiteral("Filed"))[19], Password);
}

void TestPasswordProtection::twoCopiesRaceOnTheFirstKey_data()
{
    QTest::addColumn<bool>("fileKey");
    QTest::newRow("first key") << false;
    QTest::newRow("key file moves into the keyring") << true;
}

// Two real copies of the program, in the private keyring session, save a
// password at the same moment where the keyring holds no key yet.
void TestPasswordProtection::twoCopiesRaceOnTheFirstKey()
{
    QFETCH(bool, fileKey);

    constexpr int Rounds = 4;
    for (int round = 0; round < Rounds; ++round) {
        const QString service = privateService();
        QFile::remove(keyFilePath());
        if (fileKey) {
            Protection::setKeyStores(std::make_unique<FakeKeyStore>(Outcome::Unavailable),
                                     std::make_unique<KeyFileStore>(keyFilePath()));
            QVERIFY(writeProfileFile(profileWithPassword(QStringLiteral("Filed"), Password)));
            Protection::setKeyStores(nullptr, nullptr);
        }

        QTemporaryDir ready;
        std::array<QProcess, 2> copies;
        const QStringList titles{QStringLiteral("One"), QStringLiteral("Two")};
        for (int i = 0; i < 2; ++i)
            copies[i].start(QCoreApplication::applicationFilePath(),
                            {QStringLiteral("--save"), service, keyFilePath(), m_program->path(),
                             titles[i], ready.path()});
        for (QProcess &copy : copies) {
            QVERIFY(copy.waitForFinished(60000));
            QVERIFY2(copy.exitStatus() == QProcess::NormalExit && copy.exitCode() == 0,
                     copy.readAllStandardError().constData());
        }

        // One key, in the keyring, opens every password either copy sealed.
        const auto keyring = std::make_unique<KeychainKeyStore>(service, std::chrono::seconds(20));
        const KeyStore::Lookup held = keyring->load();
        QCOMPARE(held.outcome, Outcome::Found);
        QCOMPARE(QFileInfo::exists(keyFilePath()), false);
        Protection::setKeyStores(std::make_unique<FakeKeyStore>(Outcome::Found, held.key),
                                 std::make_unique<FakeKeyStore>());
        for (const QString &title : titles)
            QCOMPARE(readProfileFile(title)[19], Password + title);
        if (fileKey)
            QCOMPARE(readProfileFile(QStringLiteral("Filed"))[19], Password);

        QString error;
        QVERIFY2(keyring->erase(&error), qPrintable(error));
        Protection::setKeyStores(nullptr, nullptr);
    }
}

// A copy killed between making the key's lock file and writing who holds
// it leaves an empty one; it must not stop every later copy from saving a
// password.
void TestPasswordProtection::lockThatNamesNobodyIsTakenOver()
{
    QFile lock(Protection::keyLockPath());
    QVERIFY(lock.open(QIODevice::WriteOnly));
    QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                             QFileDevice::FileModificationTime));
    lock.close();

    NoticeCatcher notices;
    Protection::setKeyStores(std::make_unique<FakeKeyStore>(Outcome::Unavailable),
                             std::make_unique<KeyFileStore>(keyFilePath()));
    QString error;
    QVERIFY2(writeProfileFile(profileWithPassword(QStringLiteral("After"), Password), &error),
             qPrintable(error));
    QCOMPARE(readProfileFile(QStringLiteral("After"))[19], Password);
}

void TestPasswordProtection::keyringKeepsTheKey()
{
    NoticeCatcher notices;
    const QString service = privateService();
    const auto keyring = [&] {
        return std::make_unique<KeychainKeyStore>(service, std::chrono::seconds(20));
    };

    const KeyStore::Lookup first = keyring()->load();
    QVERIFY2(first.outcome == Outcome::Missing, qPrintable(first.reason));

    Protection::setKeyStores(keyring(), std::make_unique<KeyFileStore>(keyFilePath()));
    QString error;
    QVERIFY2(writeProfileFile(profileWithPassword(QStringLiteral("Kept"), Password), &error),
             qPrintable(error));
    QVERIFY(!QFileInfo::exists(keyFilePath()));
    QCOMPARE(notices.messages, QStringList());

    // The next run finds the key there, fetched ahead as at program start.
    Protection::setKeyStores(keyring(), std::make_unique<KeyFileStore>(keyFilePath()));
    Protection::preload();
    QCOMPARE(readProfileFile(QStringLiteral("Kept"))[19], Password);

    const auto store = keyring();
    const KeyStore::Lookup found = store->load();
    QCOMPARE(found.outcome, Outcome::Found);
    QCOMPARE(found.key.size(), Protection::KeySize);
    QVERIFY2(store->erase(&error), qPrintable(error));
    QCOMPARE(keyring()->load().outcome, Outcome::Missing);
}

void TestPasswordProtection::keyFileWhereNoKeyringAnswers()
{
    NoticeCatcher notices;
    Protection::setKeyStores(std::make_unique<FakeKeyStore>(Outcome::Unavailable),
                             std::make_unique<KeyFileStore>(keyFilePath()));
    QVERIFY(writeProfileFile(profileWithPassword(QStringLiteral("One"), Password)));
    QVERIFY(writeProfileFile(profileWithPassword(QStringLiteral("Two"), Password)));

    // One plain sentence that says where the key is; the keyring's own
    // words go with it, not in front of it.
    QCOMPARE(notices.messages.size(), 1);
    QVERIFY2(notices.messages[0].startsWith(QStringLiteral("No keyring answered")),
             qPrintable(notices.messages[0]));
    QVERIFY2(notices.messages[0].contains(QDir::toNativeSeparators(keyFilePath())),
             qPrintable(notices.messages[0]));
    QVERIFY(!notices.messages[0].contains(Password));
    QCOMPARE(notices.details[0], QStringLiteral("The fake store does not answer."));
#ifdef Q_OS_UNIX
    const QFileDevice::Permissions everyone =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QCOMPARE(QFile::permissions(keyFilePath()) & everyone,
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
#endif

    // The next run, still without a keyring, opens them with the file's key.
    Protection::setKeyStores(std::make_unique<FakeKeyStore>(Outcome::Unavailable),
                             std::make_unique<KeyFileStore>(keyFilePath()));
    QCOMPARE(readProfileFile(QStringLiteral("One"))[19], Password);
    QCOMPARE(readProfileFile(QStringLiteral("Two"))[19], Password);
}

void TestPasswordProtection::keyFileMovesIntoTheKeyringWhenItAnswers()
{
    NoticeCatcher notices;
    Protection::setKeyStores(std::make_unique<FakeKeyStore>(Outcome::Unavailable),
                             std::make_unique<KeyFileStore>(keyFilePath()));
    QVERIFY(writeProfileFile(profileWithPassword(QStringLiteral("Filed"), Password)));

    // The keyring answers again and holds no key yet: the file's key moves in.
    auto *keyring = new FakeKeyStore(Outcome::Missing);
    Protection::setKeyStores(std::unique_ptr<KeyStore>(keyring),
                             std::make_unique<KeyFileStore>(keyFilePath()));
    QCOMPARE(readProfileFile(QStringLiteral("Filed"))[19], Password);
    QCOMPARE(keyring->outcome, Outcome::Found);
    QVERIFY(!QFileInfo::exists(keyFilePath()));

    // The keyring holds a key of its own, and a file key from a run without
    // the keyring is there too: both keys open their passwords.
    const QByteArray keyringKey = Protection::newKey();
    Protection::setKeyStores(std::make_unique<FakeKeyStore>(Outcome::Unavailable),
                             std::make_unique<KeyFileStore>(keyFilePath()));
    QVERIFY(writeProfileFile(profileWithPassword(QStringLiteral("Away"), Password)));
    Protection::setKeyStores(std::make_unique<FakeKeyStore>(Outcome::Found, keyringKey),
                             std::make_unique<KeyFileStore>(keyFilePath()));
    QVERIFY(writeProfileFile(profileWithPassword(QStringLiteral("Back"), Password)));
    QCOMPARE(readProfileFile(QStringLiteral("Away"))[19], Password);
    QCOMPARE(readProfileFile(QStringLiteral("Back"))[19], Password);
    Protection::setKeyStores(std::make_unique<FakeKeyStore>(Outcome::Found, keyringKey),
                             std::make_unique<FakeKeyStore>());
    QCOMPARE(readProfileFile(QStringLiteral("Back"))[19], Password);
}

void TestPasswordProtection::keyFileNeverInTheProgramFolder()
{
    const QString path = KeyFileStore::defaultPath();
    QVERIFY(path.startsWith(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                            QLatin1Char('/')));

    // Even a folder for application data inside the program folder, as a
    // portable setup might have, does not take the key.
    const QString inside = m_program->filePath(QStringLiteral("data/profile-password.key"));
    KeyFileStore store(inside);
    QString error;
    QVERIFY(!store.save(Protection::newKey(), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFileInfo::exists(inside));
    QCOMPARE(store.load().outcome, Outcome::Unavailable);
}

void TestPasswordProtection::noKeyAtAllFailsTheSave()
{
    // The key file's folder cannot be made: a plain file stands in its way.
    QFile blocker(m_home->filePath(QStringLiteral("blocked")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Protection::setKeyStores(
        std::make_unique<FakeKeyStore>(Outcome::Unavailable),
        std::make_unique<KeyFileStore>(m_home->filePath(QStringLiteral("blocked/key"))));

    QString error;
    QVERIFY(!writeProfileFile(profileWithPassword(QStringLiteral("Locked"), Password), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!error.contains(Password));
    QVERIFY(!QFileInfo::exists(m_program->filePath(QStringLiteral("Info/Locked.txt"))));
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 1 && arguments[1] == QStringLiteral("--save"))
        return saveAsAnotherCopy(arguments);
    TestPasswordProtection test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_password_protection.moc"
