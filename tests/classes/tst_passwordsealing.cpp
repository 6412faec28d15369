#include "classes/PasswordSealing.h"
#include "platform/FileLocations.h"
#include "platform/KeyFileCredentialStore.h"
#include "platform/KeychainCredentialStore.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

using namespace std::chrono_literals;

namespace {
// Masking with 07777 drops the file type bits, so the result compares directly with values such as
// 0600. If stat fails, the result is mode_t(-1), which no masked mode can equal, so a missing file
// fails the comparison instead of passing by chance.
mode_t modeOf(const QString &path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : mode_t(-1);
}

// Holds the Secret Service's name on the session bus and never answers a call made to it.
class SilentSecretService final : public QDBusVirtualObject
{
public:
    // The service gets a connection of its own, named NAME, apart from the shared session bus
    // connection. The object is registered before the service name is claimed, so a caller that
    // sees the name already finds something at the path. SubPath makes this object receive calls
    // for paths below PATH too.
    SilentSecretService() : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, NAME))
    {
        m_bus.registerVirtualObject(PATH, this, QDBusConnection::SubPath);
        m_bus.registerService(SERVICE);
    }
    // The name is released first, so new callers stop finding the service before its object goes.
    // m_bus still refers to the connection after disconnectFromBus(), so the connection closes
    // when that member is destroyed, after this body has run.
    ~SilentSecretService() override
    {
        m_bus.unregisterService(SERVICE);
        m_bus.unregisterObject(PATH, QDBusConnection::UnregisterTree);
        QDBusConnection::disconnectFromBus(NAME);
    }

    QString introspect(const QString &) const override { return {}; }
    // Returning true tells Qt the call was handled, so Qt sends no error reply of its own, and
    // none is sent here either. The caller is left waiting until its own time limit. Returning
    // false would make Qt answer with an error and the service would no longer be silent.
    bool handleMessage(const QDBusMessage &, const QDBusConnection &) override { return true; }

private:
    static constexpr QLatin1StringView NAME{"silent secret service"};
    static constexpr QLatin1StringView SERVICE{"org.freedesktop.secrets"};
    static constexpr QLatin1StringView PATH{"/org/freedesktop/secrets"};
    QDBusConnection m_bus;
};
} // namespace

// Sealing stored passwords under a key kept in a key file that only its owner may read, which is
// what the device offers where no keychain answers. Run with no session bus, and again on a bus
// with nothing on it.
class TestPasswordSealing : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> root;
    // Works on the same folder that CredentialStore::standard() uses for locations(), so a key
    // made through either can be read through the other.
    std::shared_ptr<KeyFileCredentialStore> store;

    QString keyFolder() const { return root->filePath(u"private/credentials"_s); }
    QString keyFile() const { return store->filePath(PasswordSealing::KEY_NAME); }
    FileLocations locations() const
    {
        return FileLocations(root->filePath(u"app"_s), root->filePath(u"private"_s),
                             root->filePath(u"cache"_s), u"uk.example.hazardperception"_s);
    }

private slots:
    // Qt Test calls this before each test function and again for each data row. Assigning root
    // deletes the previous temporary folder. The private folder is created but the credentials
    // folder inside it is not, because the store has to make that itself, with the right
    // permissions.
    void init()
    {
        root = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir().mkpath(root->filePath(u"private"_s)));
        store = std::make_shared<KeyFileCredentialStore>(keyFolder());
    }

    // Needs a session without a working keychain: the first check fails if one answers. Sealing
    // goes through the standard store and unsealing through the test's own store, so the last
    // check also proves that both use the same key file.
    void keyFileServesWhereNoKeychainAnswers()
    {
        QVERIFY(!KeychainCredentialStore::answers());
        const std::shared_ptr<CredentialStore> standard = CredentialStore::standard(locations());
        QVERIFY(dynamic_cast<KeyFileCredentialStore *>(standard.get()));
        const QString sealed = PasswordSealing(standard).seal(u"secret"_s).value();
        QCOMPARE(QFileInfo(keyFile()).size(), 32);
        QCOMPARE(PasswordSealing(store).unseal(sealed), std::optional<QString>(u"secret"_s));
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("plain") << u"secret"_s;
        QTest::newRow("empty") << QString();
        QTest::newRow("quotes and SQL") << u"x' OR '1'='1\"; DROP TABLE users; --"_s;
        QTest::newRow("beyond ASCII") << u"pässwörd ✓ 🚗"_s;
        QTest::newRow("long") << QString(2000, u'p');
    }
    void roundTrip()
    {
        QFETCH(QString, password);
        PasswordSealing sealing(store);
        const DALResult<QString> sealed = sealing.seal(password);
        QVERIFY2(sealed, qPrintable(sealed.error()));
        QVERIFY(sealed->startsWith(u"1:"_s));
        // Every string contains the empty string, so the check for leaked plain text would fail
        // wrongly on the empty password.
        if (!password.isEmpty())
            QVERIFY(!sealed->contains(password));
        // An optional holding an empty string differs from an optional holding nothing, so the row
        // with the empty password still tells success from a refusal to unseal.
        QCOMPARE(sealing.unseal(sealed.value()), std::optional<QString>(password));
        // A fresh nonce each time: equal passwords do not give equal texts.
        QVERIFY(sealing.seal(password).value() != sealed.value());
        // The key outlives the run that made it.
        QCOMPARE(PasswordSealing(store).unseal(sealed.value()), std::optional<QString>(password));
    }

    void keyIsMadeOnFirstUseForItsOwnerOnly()
    {
        PasswordSealing sealing(store);
        // Unsealing comes first, while no key exists. It has to fail without creating a key, since
        // a new key could not open any text sealed earlier.
        QVERIFY(!sealing.unseal(u"1:AAAA"_s));
        QVERIFY(!QFile::exists(keyFile()));
        QVERIFY(sealing.seal(u"secret"_s));
        QCOMPARE(QFileInfo(keyFile()).size(), 32);
        QCOMPARE(modeOf(keyFile()), mode_t(0600));
        QCOMPARE(modeOf(keyFolder()), mode_t(0700));
        // Hidden files are listed as well, so a temporary file left behind while writing the key
        // would raise the count above one.
        QVERIFY(QDir(keyFolder()).entryList(QDir::Files | QDir::Hidden).size() == 1);
    }

    void widenedAccessIsTakenBackAtStart_data()
    {
        QTest::addColumn<int>("fileMode");
        QTest::addColumn<int>("folderMode");
        QTest::newRow("file readable by all") << 0644 << 0700;
        QTest::newRow("folder open to all") << 0600 << 0755;
        QTest::newRow("both open to the group") << 0660 << 0770;
        QTest::newRow("both open to all") << 0666 << 0777;
    }
    // Each row opens the file, the folder or both to others, and the modes must return to 0600 and
    // 0700, as 0644 does to 0600 in the first row. The owner's bits stay set throughout, so the
    // key remains readable while it is exposed.
    void widenedAccessIsTakenBackAtStart()
    {
        QFETCH(int, fileMode);
        QFETCH(int, folderMode);
        const QString sealed = PasswordSealing(store).seal(u"secret"_s).value();
        QVERIFY(::chmod(QFile::encodeName(keyFile()).constData(), mode_t(fileMode)) == 0);
        QVERIFY(::chmod(QFile::encodeName(keyFolder()).constData(), mode_t(folderMode)) == 0);

        // The store the app makes at start, before any key is read.
        const std::shared_ptr<CredentialStore> started = CredentialStore::standard(locations());
        QCOMPARE(modeOf(keyFile()), mode_t(0600));
        QCOMPARE(modeOf(keyFolder()), mode_t(0700));
        // The old text still opens, so the permissions were narrowed on the existing key and the
        // key was not replaced.
        QCOMPARE(PasswordSealing(started).unseal(sealed), std::optional<QString>(u"secret"_s));

        // And again when the key is read, for access widened while the app runs.
        QVERIFY(::chmod(QFile::encodeName(keyFile()).constData(), mode_t(fileMode)) == 0);
        QVERIFY(::chmod(QFile::encodeName(keyFolder()).constData(), mode_t(folderMode)) == 0);
        // The store object already exists here, so whatever its creation does cannot help. The
        // modes must be corrected by the key access that seal() causes.
        QVERIFY(PasswordSealing(started).seal(u"again"_s));
        QCOMPARE(modeOf(keyFile()), mode_t(0600));
        QCOMPARE(modeOf(keyFolder()), mode_t(0700));
    }

    void damagedTextNeverUnseals_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("a character changed") << u"flip"_s;
        QTest::newRow("cut short") << u"short"_s;
        QTest::newRow("no version") << u"noversion"_s;
        QTest::newRow("unknown version") << u"version"_s;
        QTest::newRow("not base64") << u"garbage"_s;
        QTest::newRow("empty") << u"empty"_s;
    }
    void damagedTextNeverUnseals()
    {
        QFETCH(QString, damage);
        PasswordSealing sealing(store);
        QString text = sealing.seal(u"secret"_s).value();
        // Index 10 lies behind the two characters of "1:", so the change hits the encoded body and
        // not the version. Choosing B when the character is A guarantees a real change. Chopping
        // four characters removes one whole base64 group, so the shortened text can still be
        // decoded and must be refused for its contents.
        if (damage == u"flip")
            text[10] = text.at(10) == u'A' ? u'B' : u'A';
        else if (damage == u"short")
            text.chop(4);
        else if (damage == u"noversion")
            text.remove(0, 2);
        else if (damage == u"version")
            text[0] = u'2';
        else if (damage == u"garbage")
            text = u"1:not*base64!"_s;
        else
            text.clear();
        QCOMPARE(sealing.unseal(text), std::optional<QString>());
    }

    void lostOrDamagedKeyNeverUnseals_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<bool>("remove");
        QTest::newRow("key file deleted") << QByteArray() << true;
        // Has the right length, so a length check cannot catch it: the mismatch must show when the
        // text is opened. The 7-byte row below fails on length instead.
        QTest::newRow("another key") << QByteArray(32, 'k') << false;
        QTest::newRow("key cut short") << QByteArray(7, 'k') << false;
    }
    void lostOrDamagedKeyNeverUnseals()
    {
        QFETCH(QByteArray, key);
        QFETCH(bool, remove);
        const QString sealed = PasswordSealing(store).seal(u"secret"_s).value();
        QFile file(keyFile());
        // The conditional covers the whole open-and-write expression, because && binds tighter
        // than ?:. The key column is unused when the file is removed.
        QVERIFY(remove
                    ? file.remove()
                    : file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(key) == key.size());
        // Flushes the buffered bytes to disk before the key is read again. After remove() the file
        // is not open and this does nothing.
        file.close();

        PasswordSealing sealing(store);
        QCOMPARE(sealing.unseal(sealed), std::optional<QString>());
        // Sealing goes on, under a usable key.
        const DALResult<QString> resealed = sealing.seal(u"secret"_s);
        QVERIFY(resealed);
        QCOMPARE(sealing.unseal(resealed.value()), std::optional<QString>(u"secret"_s));
        // The 7-byte key must have been replaced by a full one, not padded in memory or used as it
        // was.
        QCOMPARE(QFileInfo(keyFile()).size(), 32);
    }

    void unwritableStoreGivesAnError()
    {
        // A file where the key folder should be.
        QFile blocker(keyFolder());
        // With a plain file at that path, the folder cannot be created and the key has nowhere to
        // go. This also relies on the store's constructor not having made the folder already.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const DALResult<QString> sealed = PasswordSealing(store).seal(u"secret"_s);
        QVERIFY(!sealed);
        // The message has to name the folder, so the user can find the cause, but must not carry
        // the password that was being sealed.
        QVERIFY(sealed.error().contains(keyFolder()));
        QVERIFY(!sealed.error().contains(u"secret"_s));
    }

    void keychainThatStopsAnsweringLosesNoKey()
    {
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("Needs a session bus to put a silent keychain on");
        const QString sealed = PasswordSealing(store).seal(u"secret"_s).value();
        QByteArray key;
        QString error;
        QVERIFY(store->readSecret(PasswordSealing::KEY_NAME, key, error));

        // The short limit of 200 ms keeps the test from waiting long on a service that does not
        // reply.
        const auto keychain =
            std::make_shared<KeychainCredentialStore>(u"uk.example.hazardperception"_s, store, 200ms);
        {
            // Its lifetime is the block: the destructor at the closing brace gives the name back,
            // and the checks after the block depend on that.
            const SilentSecretService silent;
            QVERIFY(KeychainCredentialStore::answers());
            PasswordSealing sealing(keychain);
            // The keychain may hold a key it does not hand over: no other key is made meanwhile.
            QCOMPARE(sealing.unseal(sealed), std::optional<QString>());
            const DALResult<QString> resealed = sealing.seal(u"secret"_s);
            // The unseal above left a request unanswered. Sealing must report that one as pending
            // instead of making a new key, which would leave existing texts unreadable if the
            // keychain later gave up the old one.
            QVERIFY(!resealed);
            QVERIFY2(resealed.error().contains(u"earlier request"_s), qPrintable(resealed.error()));
        }
        QByteArray kept;
        QVERIFY(store->readSecret(PasswordSealing::KEY_NAME, kept, error));
        QCOMPARE(kept, key);
        QCOMPARE(PasswordSealing(store).unseal(sealed), std::optional<QString>(u"secret"_s));

        // The silent one gone, its request ends with an error, and the keychain is asked again.
        const auto askedAgain = [&keychain] {
            // Reading still fails, as no keychain is there. What must change is the reason, which
            // shows that the pending request has been cleared and a new attempt was made.
            QByteArray secret;
            QString reason;
            return !keychain->readSecret(PasswordSealing::KEY_NAME, secret, reason) &&
                   !reason.contains(u"earlier request"_s);
        };
        // The retry loop runs the event loop between attempts, so the D-Bus error for the old
        // request can arrive. A single check straight after the block could come too early.
        QTRY_VERIFY_WITH_TIMEOUT(askedAgain(), 30000);
    }
};

QTEST_GUILESS_MAIN(TestPasswordSealing)
#include "tst_passwordsealing.moc"
