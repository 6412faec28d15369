/*
 * Checks mock tests from the choice of format to the stored record. An account type gives a
 * format; the format steers the draw of clips and, together with the clips' scores, goes into
 * MockTestRecord::finished, which works out total and pass; the DAL then writes the record and
 * reads it back. The draws from real clips share one volume, loaded once before the tests, while
 * each storage test has a store of its own. The upgrade tests put a database of the older schema
 * in place by plain SQLite calls before the DAL opens it.
 */
#include "StoreFixture.h"

#include "classes/LoadVideoGroupsXML.h"
#include "classes/MockTestDraw.h"
#include "classes/MockTestFormat.h"
#include "classes/objects/MockTestRecord.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {
// The schema of the database that devices hold before mock tests were stored.
constexpr char SCHEMA_VERSION_1[] = R"(
PRAGMA user_version = 1;
CREATE TABLE users (id INTEGER PRIMARY KEY, remoteId INTEGER NOT NULL, firstName TEXT NOT NULL DEFAULT '',
    lastName TEXT NOT NULL DEFAULT '', username TEXT NOT NULL DEFAULT '', password TEXT NOT NULL DEFAULT '',
    userDeviceId INTEGER NOT NULL DEFAULT -1, testGroupDescription TEXT NOT NULL DEFAULT '',
    lastSyncDate INTEGER NOT NULL DEFAULT 0);
CREATE INDEX users_remoteId ON users (remoteId);
CREATE INDEX users_username ON users (username);
CREATE TABLE userVideos (id INTEGER PRIMARY KEY, userId INTEGER NOT NULL, testModeVideoId INTEGER NOT NULL,
    lastScore INTEGER NOT NULL DEFAULT 0, lastClicks TEXT NOT NULL DEFAULT '',
    lastHasCheated BOOLEAN NOT NULL DEFAULT 0, lastAttemptDate INTEGER NOT NULL DEFAULT 0);
CREATE UNIQUE INDEX userVideos_userId_testModeVideoId ON userVideos (userId, testModeVideoId);
CREATE TABLE userVideoAttempts (id INTEGER PRIMARY KEY, userVideoId INTEGER NOT NULL, score INTEGER NOT NULL,
    clicks TEXT NOT NULL DEFAULT '', hasCheated BOOLEAN NOT NULL DEFAULT 0, attemptDate INTEGER NOT NULL,
    remoteId INTEGER NOT NULL DEFAULT -1, hasBeenUploaded INTEGER NOT NULL DEFAULT 0);
CREATE INDEX userVideoAttempts_latest ON userVideoAttempts (userVideoId, attemptDate);
CREATE INDEX userVideoAttempts_remoteId ON userVideoAttempts (userVideoId, remoteId, hasBeenUploaded);
INSERT INTO users (id, remoteId, username) VALUES (1, -1, 'local_user');
INSERT INTO userVideos (id, userId, testModeVideoId, lastScore, lastAttemptDate) VALUES (1, 1, 1101, 4, 1766000000);
INSERT INTO userVideoAttempts (userVideoId, score, clicks, attemptDate) VALUES (1, 4, '19.9', 1766000000);
)";

// Runs a script on a database file without the DAL, so that the file can hold a schema other than
// the current one. Returns the error text, which is empty on success, so callers compare with an
// empty string. SQLite creates the file but not its folder, which the callers make first.
QString createDatabase(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                    nullptr);
    char *message = nullptr;
    sqlite3_exec(db, sql, nullptr, nullptr, &message);
    const QString error = message ? QString::fromUtf8(message) : QString();
    // The text was copied above, because the message belongs to SQLite's allocator and is gone
    // from here on. A null message is allowed.
    sqlite3_free(message);
    sqlite3_close_v2(db);
    return error;
}

// Every table and index, as declared, with its white space made single.
QString schemaOf(const QString &path)
{
    SideConnection side(path);
    // SQLite keeps the body of a CREATE statement as it was typed, so two equal schemas can differ
    // in line breaks and indentation. The replacements level that out: an opening bracket followed
    // by a newline and spaces first becomes a bracket and one space, then just the bracket. The
    // sorting keeps the order of creation from mattering.
    return side.dump(u"SELECT type, name, sql FROM sqlite_master ORDER BY type, name"_s)
        .replace(QRegularExpression(u"\\s+"_s), u" "_s)
        .replace(u"( "_s, u"("_s)
        .replace(u" )"_s, u")"_s);
}

// The second number is derived from the first, clip 1101 giving 11010, so that a mix-up of the two
// values shows when a stored record is compared.
MockTestClip clip(int videoId, int score, bool voided = false)
{
    return {videoId, videoId * 10, score, voided};
}
} // namespace

// The rules of a mock test: its format by account type, the draw of its clips from the carried
// volume, the pass mark, and the record kept of it in the database, also in one brought up from
// the schema that devices hold today.
class TestMockTest : public QObject
{
    Q_OBJECT

    HPTVideoGroupPtr m_volume;

private slots:
    // Runs once, and if it fails Qt Test skips the test functions, so they can rely on the volume
    // being there.
    void initTestCase()
    {
        LoadVideoGroupsXML::Result carried =
            LoadVideoGroupsXML::loadFromFile(QString::fromUtf8(HP_METADATA_FILE));
        QVERIFY2(carried.ok(), qPrintable(carried.error));
        m_volume = carried.groups.at(VELKHazardPerceptionVideoPlayerMobile2::VOLUME_NUMBER);
    }

    // The numbers of a row hang together: each hazard is worth 5 points, so 15 hazards give 75 and
    // 20 give 100, and there is one hazard more than clips because one clip has two.
    void formatByAccountType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("clips");
        QTest::addColumn<int>("hazards");
        QTest::addColumn<int>("passMark");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QString>("reason");
        const QString car =
            u"the car and motorcycle test: 14 clips with 15 developing hazards, and a pass mark of 44 out of 75."_s;
        QTest::newRow("Car") << u"Car"_s << 14 << 15 << 44 << 75
                             << u"Your account is for the Car test, so this mock test follows "_s + car;
        QTest::newRow("Bike") << u"Bike"_s << 14 << 15 << 44 << 75
                              << u"Your account is for the Bike test, so this mock test follows "_s + car;
        // An empty type and an unknown one both fall back to the car format and differ in the
        // reason given.
        QTest::newRow("local user")
            << QString() << 14 << 15 << 44 << 75
            << u"You are studying without an account type, so this mock test follows "_s + car;
        QTest::newRow("unknown type")
            << u"Tractor"_s << 14 << 15 << 44 << 75
            << u"Your account's type, Tractor, is not one this app knows, so this mock test follows "_s + car;
        QTest::newRow("ADI")
            << u"ADI"_s << 14 << 15 << 57 << 75
            << u"Your account is for the ADI test, so this mock test follows the approved driving instructor test: 14 clips with 15 developing hazards, and a pass mark of 57 out of 75."_s;
        const QString lorry =
            u"the lorry and bus test: 19 clips with 20 developing hazards, and a pass mark of 67 out of 100."_s;
        QTest::newRow("LGV") << u"LGV"_s << 19 << 20 << 67 << 100
                             << u"Your account is for the LGV test, so this mock test follows "_s + lorry;
        // A leading blank and lower case do not matter for the choice. The reason shows the type
        // trimmed but in its own case.
        QTest::newRow("PCV, as a service may spell it")
            << u" pcv"_s << 19 << 20 << 67 << 100
            << u"Your account is for the pcv test, so this mock test follows "_s + lorry;
    }
    void formatByAccountType()
    {
        QFETCH(QString, type);
        QFETCH(int, clips);
        QFETCH(int, hazards);
        QFETCH(int, passMark);
        QFETCH(int, maximum);
        QFETCH(QString, reason);
        const MockTestFormat format = MockTestFormat::forAccountType(type);
        QCOMPARE(format.clipCount, clips);
        QCOMPARE(format.hazardCount, hazards);
        QCOMPARE(format.passMark, passMark);
        QCOMPARE(format.maxScore(), maximum);
        QCOMPARE(MockTestFormat::reasonFor(type), reason);
    }

    void passMarkEdges_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("total");
        QTest::addColumn<bool>("passed");
        QTest::newRow("Car 43") << u"Car"_s << 43 << false;
        QTest::newRow("Car 44") << u"Car"_s << 44 << true;
        QTest::newRow("Bike 44") << u"Bike"_s << 44 << true;
        QTest::newRow("ADI 56") << u"ADI"_s << 56 << false;
        QTest::newRow("ADI 57") << u"ADI"_s << 57 << true;
        QTest::newRow("LGV 66") << u"LGV"_s << 66 << false;
        QTest::newRow("LGV 67") << u"LGV"_s << 67 << true;
        QTest::newRow("PCV 100") << u"PCV"_s << 100 << true;
    }
    void passMarkEdges()
    {
        QFETCH(QString, type);
        QFETCH(int, total);
        QFETCH(bool, passed);
        const MockTestFormat format = MockTestFormat::forAccountType(type);
        // The total made of clip scores, as a finished test adds them up.
        QList<MockTestClip> clips;
        // Spreads the total over the clips, at most 10 on the first, as if it had two hazards, and
        // at most 5 on each other one. A total of 44 becomes 10, six times 5, then 4, and 0 for
        // the rest, so the number of clips stays that of the format.
        for (int left = total, i = 0; i < format.clipCount; ++i) {
            const int score = std::min(left, i == 0 ? 10 : 5);
            clips.append(clip(1000 + i, score));
            left -= score;
        }
        const MockTestRecord record = MockTestRecord::finished(7, 1766000000, type, format, clips);
        QCOMPARE(record.totalScore, total);
        QCOMPARE(record.passed, passed);
        QCOMPARE(record.passMark, format.passMark);
        QCOMPARE(record.maxScore, format.maxScore());
    }

    void voidedClipCountsNothing()
    {
        // 44 without the voided clip's 5 would pass; its score counts 0, as the real test has it.
        const MockTestFormat car = MockTestFormat::forAccountType(u"Car"_s);
        // The clips that count add up to 9 + 6 * 4 + 6 * 1 = 39, five short of the mark of 44.
        QList<MockTestClip> clips{clip(1, 5, true), clip(2, 9)};
        for (int i = 0; i < 12; ++i)
            clips.append(clip(10 + i, i < 6 ? 4 : 1));
        const MockTestRecord record = MockTestRecord::finished(7, 1766000000, u"Car"_s, car, clips);
        QCOMPARE(record.totalScore, 39);
        QVERIFY(!record.passed);
        // The record sets the voided clip's score to 0 but keeps the clip and its flag, so the
        // list still has 14 entries.
        QCOMPARE(record.clips.first().score, 0);
        QVERIFY(record.clips.first().hasCheated);
        QCOMPARE(record.clips.size(), 14);
    }

    void drawFromTheCarriedVolume_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<quint32>("seed");
        // The last seed is larger than a signed 32-bit number can hold, so a seed must pass
        // through unsigned.
        for (const QString &type : {u"Car"_s, u"ADI"_s, u"LGV"_s})
            for (quint32 seed : {1u, 2u, 77u, 4000000000u})
                QTest::addRow("%s, seed %u", qPrintable(type), seed) << type << seed;
    }
    void drawFromTheCarriedVolume()
    {
        QFETCH(QString, type);
        QFETCH(quint32, seed);
        const MockTestFormat format = MockTestFormat::forAccountType(type);
        const MockTestDraw::Result drawn = MockTestDraw::drawClips(*m_volume, format, seed);
        QVERIFY2(drawn.ok(), qPrintable(drawn.error));
        QCOMPARE(drawn.clips.size(), format.clipCount);
        // A set drops repeats, so its size equals the clip count only if no clip was drawn twice.
        QSet<int> ids;
        int hazards = 0;
        int twins = 0;
        for (const HPTVideoLinkPtr &link : drawn.clips) {
            QVERIFY(m_volume->videoLinks.contains(link));
            ids.insert(link->testModeVideo->id);
            hazards += int(link->testModeVideo->scoringHazards.size());
            twins += link->testModeVideo->scoringHazards.size() == 2 ? 1 : 0;
        }
        QCOMPARE(ids.size(), format.clipCount);
        QCOMPARE(hazards, format.hazardCount);
        QCOMPARE(twins, 1);
        QCOMPARE(drawn.clips.size() * 5 + 5, format.maxScore());
        // The same seed, the same test.
        QCOMPARE(MockTestDraw::drawClips(*m_volume, format, seed).clips, drawn.clips);
    }

    void drawsGiveEveryClipItsTurn_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("Car") << u"Car"_s;
        QTest::newRow("LGV") << u"LGV"_s;
    }
    void drawsGiveEveryClipItsTurn()
    {
        QFETCH(QString, type);
        const MockTestFormat format = MockTestFormat::forAccountType(type);
        QSet<int> seen;
        QSet<QList<int>> orders;
        // The seeds are fixed, so the outcome is repeatable. Over these 200 draws each clip of the
        // volume must turn up at least once.
        for (quint32 seed = 0; seed < 200; ++seed) {
            QList<int> order;
            for (const HPTVideoLinkPtr &link : MockTestDraw::drawClips(*m_volume, format, seed).clips)
                order.append(link->testModeVideo->id);
            seen.unite(QSet<int>(order.begin(), order.end()));
            orders.insert(order);
        }
        QCOMPARE(seen.size(), m_volume->videoLinks.size());
        // Lists compare by order as well, so the same clips in another sequence count as a
        // different test. A few coincidences among the 200 are tolerated.
        QVERIFY(orders.size() > 190);
    }

    void drawFromTooFewClipsFails_data()
    {
        QTest::addColumn<QList<int>>("hazardsPerClip");
        QTest::addColumn<bool>("ok");
        // A car test takes 13 clips with one hazard and one with two: 13 + 2 = 15.
        QTest::newRow("exactly enough") << QList<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2} << true;
        // There are 14 clips and even 16 hazards, but just 12 of the 13 single ones needed.
        QTest::newRow("one single clip short")
            << QList<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2} << false;
        QTest::newRow("no clip with two hazards") << QList<int>(20, 1) << false;
        QTest::newRow("three-hazard clips do not count")
            << QList<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3} << false;
    }
    void drawFromTooFewClipsFails()
    {
        QFETCH(QList<int>, hazardsPerClip);
        QFETCH(bool, ok);
        const MockTestDraw::Result drawn =
            MockTestDraw::drawClips(*makeVolume(hazardsPerClip), MockTestFormat::forAccountType(u"Car"_s), 5);
        QCOMPARE(drawn.ok(), ok);
        // A failed draw hands out no clips at all, not the part it could find.
        QCOMPARE(drawn.clips.size(), ok ? 14 : 0);
        if (!ok)
            QCOMPARE(drawn.error,
                     u"The volume has too few clips for a mock test of 14 clips with 15 hazards."_s);
    }

    void storedRecordIsReadBackAfterARestart()
    {
        StoreFixture store;
        const MockTestFormat lorry = MockTestFormat::forAccountType(u"LGV"_s);
        QList<MockTestClip> clips;
        for (int i = 0; i < 19; ++i)
            clips.append(clip(1101 + 2 * i, i % 6, i == 3));
        // The later test is stored first, so the order expected on reading, earlier before later,
        // must come from the date and not from the insertion.
        MockTestRecord later = MockTestRecord::finished(3, 1766100000, u"LGV"_s, lorry, clips);
        MockTestRecord earlier = MockTestRecord::finished(3, 1766000000, u"LGV"_s, lorry, clips.first(19));
        // Changed after the total was worked out: the clips now add up to 52 while the total stays
        // 42, so a record read back must carry the stored figures and not recalculated ones.
        earlier.clips.last().score = 10;
        MockTestRecord otherUser =
            MockTestRecord::finished(4, 1766000000, QString(), MockTestFormat::forAccountType({}), {});
        // Pointers, so that the id given on insertion is written into the records themselves,
        // which are compared with the stored ones later.
        for (MockTestRecord *record : {&later, &earlier, &otherUser}) {
            DALResult<int> id = store.dal().insertMockTest(*record);
            QVERIFY2(id, qPrintable(id.error()));
            record->id = id.value();
        }
        QVERIFY(!store.dal().isInTransaction());

        store.restart();
        DALResult<QList<MockTestRecord>> tests = store.dal().getMockTestsForUser(3);
        QVERIFY2(tests, qPrintable(tests.error()));
        QCOMPARE(tests.value(), (QList<MockTestRecord>{earlier, later}));
        QCOMPARE(store.dal().getMockTest(otherUser.id).value(), std::optional<MockTestRecord>(otherUser));
        QCOMPARE(store.dal().getMockTest(999).value(), std::optional<MockTestRecord>());
        QCOMPARE(store.dal().getMockTestsForUser(5)->size(), 0);
        // Nothing of it is offered to the web service.
        QVERIFY(store.dal().getVideosToUploadToServerForUser(3)->isEmpty());
    }

    void databaseOfTodaysSchemaIsBroughtUpToDate()
    {
        StoreFixture store;
        QVERIFY(QDir().mkpath(store.privateFolder()));
        // Has to be in place before the DAL opens, so that open meets version 1 and has to upgrade
        // it.
        QCOMPARE(createDatabase(store.databasePath(), SCHEMA_VERSION_1), QString());
        QVERIFY(store.dal().open());
        QCOMPARE(SideConnection(store.databasePath()).dump(u"PRAGMA user_version"_s), u"3"_s);
        // The same tables and indexes as a fresh copy of the prepared database.
        QCOMPARE(schemaOf(store.databasePath()), schemaOf(QString::fromUtf8(HP_DATABASE_FILE)));

        // What the device held is kept, and mock tests are stored beside it.
        QCOMPARE(store.dal().getUserByRemoteId(-1)->size(), 1);
        // The 4 comes from the row the script inserted, so the upgrade has kept the old data under
        // its old ids.
        QCOMPARE(store.dal().getUserVideo(1, 1101)->first().value(u"lastScore"_s), QVariant(4));
        const MockTestRecord record = MockTestRecord::finished(
            1, 1766000000, QString(), MockTestFormat::forAccountType({}), {{1101, 1, 4, false}});
        QVERIFY(store.dal().insertMockTest(record));
        store.restart();
        QCOMPARE(store.dal().getMockTestsForUser(1)->size(), 1);
        // Still the one attempt from the script: storing a mock test adds none, although its clip
        // is also among the user's videos.
        QCOMPARE(SideConnection(store.databasePath()).dump(u"SELECT count(*) FROM userVideoAttempts"_s),
                 u"1"_s);
    }

    void failedMigrationLeavesTheCopyAsItWas()
    {
        StoreFixture store;
        QVERIFY(QDir().mkpath(store.privateFolder()));
        // A copy of today's schema that already has a table of the new name cannot take the new one.
        QCOMPARE(
            createDatabase(store.databasePath(),
                           (QByteArray(SCHEMA_VERSION_1) + "CREATE TABLE mockTestClips (x);").constData()),
            QString());
        DALResult<void> opened = store.dal().open();
        QVERIFY(!opened);
        QVERIFY2(opened.error().startsWith(u"Cannot bring the database up to date: "_s),
                 qPrintable(opened.error()));
        QVERIFY(!store.dal().isOpen());
        SideConnection side(store.databasePath());
        // The version and the absent mockTests table show that the upgrade is all or nothing:
        // whatever steps ran before the clash are undone, and the file is still a complete version
        // 1 database.
        QCOMPARE(side.dump(u"PRAGMA user_version"_s), u"1"_s);
        QCOMPARE(side.dump(u"SELECT count(*) FROM sqlite_master WHERE name = 'mockTests'"_s), u"0"_s);
        QCOMPARE(side.dump(u"SELECT count(*) FROM userVideoAttempts"_s), u"1"_s);
    }
};

QTEST_GUILESS_MAIN(TestMockTest)
#include "tst_mocktest.moc"
