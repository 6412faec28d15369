/*
 * Checks how the sealing key is kept between the OS keychain and key files on disk. Before each
 * test, a fresh folder, a new application id and a key file store are set up. The tests then write
 * through one store object and look again through another, so that a result has to come from the
 * keychain or the disk and not from the object that wrote it. Opening the standard store is itself
 * the step that moves a key file, so whatever a test needs in place must be written before that
 * call.
 */
#include "classes/PasswordSealing.h"
#include "platform/FileLocations.h"
#include "platform/KeyFileCredentialStore.h"
#include "platform/KeychainCredentialStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The sealing key in the OS keychain, run on a session bus of its own with an unlocked
// gnome-keyring: keys live there, and a key file from before moves into it without a key lost.
class TestKeychainCredentialStore : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> root;
    std::unique_ptr<FileLocations> locations;
    std::shared_ptr<KeyFileCredentialStore> keyFiles;
    // Goes into the application id and is never reset, so data rows of one test get different ids
    // too.
    int runs = 0;

    QString keyFile() const { return keyFiles->filePath(PasswordSealing::KEY_NAME); }

    // A store onto the same share of the keychain that has no key files beside it, to see what the
    // keychain itself holds.
    QByteArray keychainHolds(const QString &name)
    {
        // Empty and new for each call, so a key file of the test cannot answer in the keychain's
        // place. A failed read is only logged here; the caller's comparison then has to notice the
        // wrong bytes.
        const QTemporaryDir elsewhere;
        KeychainCredentialStore keychain(locations->applicationId(),
                                         std::make_shared<KeyFileCredentialStore>(elsewhere.path()));
        QByteArray secret;
        QString error;
        if (!keychain.readSecret(name, secret, error))
            qWarning("%s", qPrintable(error));
        return secret;
    }

    // QVERIFY2 returns from this helper alone: a failure is recorded, but the calling test runs
    // on.
    void putInKeyFile(const QByteArray &key)
    {
        QString error;
        QVERIFY2(keyFiles->writeSecret(PasswordSealing::KEY_NAME, key, error), qPrintable(error));
    }

private slots:
    void initTestCase() { QVERIFY(KeychainCredentialStore::answers()); }

    void init()
    {
        // Replacing the folder deletes the one from the test before. It comes first because the
        // paths below are built from it.
        root = std::make_unique<QTemporaryDir>();
        // Each test has a share of the keychain of its own.
        locations = std::make_unique<FileLocations>(root->filePath(u"app"_s), root->filePath(u"private"_s),
                                                    root->filePath(u"cache"_s),
                                                    u"uk.example.hazardperception.test%1"_s.arg(++runs));
        keyFiles = std::make_shared<KeyFileCredentialStore>(root->filePath(u"private/credentials"_s));
    }

    void secretsRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("secret");
        QTest::addColumn<QByteArray>("replacement");
        // Values 0 to 255 in order, then a shorter replacement of 32 bytes, so leftovers of the
        // longer secret would show.
        QTest::newRow("every byte value") << [] {
            QByteArray all(256, '\0');
            for (int i = 0; i < all.size(); ++i)
                all[i] = char(i);
            return all;
        }() << QByteArray(32, '\xff');
        // The length is given because a QByteArray made from a plain C string would stop at the
        // nul and be empty.
        QTest::newRow("a nul first") << QByteArray("\0key", 4) << QByteArray("k");
    }
    void secretsRoundTrip()
    {
        QFETCH(QByteArray, secret);
        QFETCH(QByteArray, replacement);
        KeychainCredentialStore store(locations->applicationId(), keyFiles);
        // Filled beforehand to show that reading an absent name succeeds and empties the result.
        QByteArray read = "stale";
        QString error;
        QVERIFY2(store.readSecret(u"absent"_s, read, error), qPrintable(error));
        QVERIFY(read.isEmpty());

        QVERIFY2(store.writeSecret(u"one"_s, secret, error), qPrintable(error));
        QCOMPARE(keychainHolds(u"one"_s), secret);
        QVERIFY2(store.writeSecret(u"one"_s, replacement, error), qPrintable(error));
        QVERIFY2(store.readSecret(u"one"_s, read, error), qPrintable(error));
        QCOMPARE(read, replacement);
        // The keychain took it all: nothing went to a file.
        QVERIFY(keyFiles->names().isEmpty());
    }

    void newInstallKeepsItsKeyInTheKeychain()
    {
        const std::shared_ptr<CredentialStore> store = CredentialStore::standard(*locations);
        QVERIFY(dynamic_cast<KeychainCredentialStore *>(store.get()));
        const QString sealed = PasswordSealing(store).seal(u"secret"_s).value();
        QVERIFY(!QFile::exists(keyFile()));
        QCOMPARE(keychainHolds(PasswordSealing::KEY_NAME).size(), 32);
        // A second store has to find the same key: with a newly made one, the sealed text would
        // not open.
        QCOMPARE(PasswordSealing(CredentialStore::standard(*locations)).unseal(sealed),
                 std::optional<QString>(u"secret"_s));
    }

    void keyFileMovesIntoTheKeychainAtStart()
    {
        // Sealed before there was a keychain.
        const QString sealed = PasswordSealing(keyFiles).seal(u"pässwörd"_s).value();
        // Read now, since the file is gone once the standard store has been opened.
        QByteArray key;
        QString error;
        QVERIFY(keyFiles->readSecret(PasswordSealing::KEY_NAME, key, error));

        const std::shared_ptr<CredentialStore> store = CredentialStore::standard(*locations);
        QVERIFY(!QFile::exists(keyFile()));
        QCOMPARE(QDir(root->filePath(u"private/credentials"_s)).entryList(QDir::Files | QDir::Hidden),
                 QStringList());
        QCOMPARE(keychainHolds(PasswordSealing::KEY_NAME), key);
        QCOMPARE(PasswordSealing(store).unseal(sealed), std::optional<QString>(u"pässwörd"_s));
        // Opens the store again with no key file left, as at the next start.
        QCOMPARE(PasswordSealing(CredentialStore::standard(*locations)).unseal(sealed),
                 std::optional<QString>(u"pässwörd"_s));
    }

    void keyFileGoesOnlyOnceTheKeychainHoldsItsKey_data()
    {
        QTest::addColumn<QByteArray>("fileKey");
        QTest::addColumn<bool>("fileRemoved");
        // A move that stopped after the keychain took the key, before the file was deleted.
        QTest::newRow("the same key") << QByteArray(32, 'k') << true;
        // Made while no keychain answered: it may have sealed passwords of its own.
        QTest::newRow("another key") << QByteArray(32, 'o') << false;
    }
    void keyFileGoesOnlyOnceTheKeychainHoldsItsKey()
    {
        QFETCH(QByteArray, fileKey);
        QFETCH(bool, fileRemoved);
        const QByteArray keychainKey(32, 'k');
        QString error;
        QVERIFY(KeychainCredentialStore(locations->applicationId(), keyFiles)
                    .writeSecret(PasswordSealing::KEY_NAME, keychainKey, error));
        // Both copies must exist before the standard store opens and compares them. With 'k' in
        // both, the file goes; with 'o' in the file, it stays and the keychain's 'k' is still the
        // key that is read.
        putInKeyFile(fileKey);

        const std::shared_ptr<CredentialStore> store = CredentialStore::standard(*locations);
        QCOMPARE(QFile::exists(keyFile()), !fileRemoved);
        QByteArray read;
        QVERIFY2(store->readSecret(PasswordSealing::KEY_NAME, read, error), qPrintable(error));
        QCOMPARE(read, keychainKey);
        QByteArray kept;
        // Reading a key file that is gone counts as success and leaves the result empty.
        QVERIFY(keyFiles->readSecret(PasswordSealing::KEY_NAME, kept, error));
        QCOMPARE(kept, fileRemoved ? QByteArray() : fileKey);
    }

    void keychainThatGivesUpIsNamedOnceInTheLog()
    {
        // No time at all: the keychain answers the bus, but not within the wait.
        KeychainCredentialStore store(locations->applicationId(), keyFiles, std::chrono::milliseconds(0));
        // Static because a message handler is a plain function pointer, so the lambda may not
        // capture anything.
        static QStringList warnings;
        warnings.clear();
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
                if (type == QtWarningMsg)
                    warnings.append(message);
            });
        const QByteArray key(32, 'k');
        QString error;
        // The results are kept and checked only after the old handler is back, as a failing
        // QVERIFY2 would return and leave this one installed.
        const bool first = store.writeSecret(PasswordSealing::KEY_NAME, key, error);
        const bool second = store.writeSecret(u"another"_s, key, error);
        qInstallMessageHandler(previous);

        QVERIFY2(first && second, qPrintable(error));
        QByteArray kept;
        QVERIFY(keyFiles->readSecret(PasswordSealing::KEY_NAME, kept, error));
        QCOMPARE(kept, key);
        // Two writes fell back to files, yet there is one warning.
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().contains(keyFile()), qPrintable(warnings.first()));
        // The key is 32 letters k, so it would be readable in the message if it were logged.
        QVERIFY(!warnings.first().contains(QString::fromLatin1(key)));
    }
};

QTEST_GUILESS_MAIN(TestKeychainCredentialStore)
#include "tst_keychaincredentialstore.moc"
