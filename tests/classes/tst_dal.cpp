/*
 * Drives the store through its public calls and checks the outcome twice: through those same
 * calls, and through a second SQLite connection or the raw file bytes. Qt Test runs init before
 * each test or data row and cleanup after it, so a store and its three-clip volume last for one
 * run only. The store opens its database on first use, which lets a test damage, lock or age the
 * files after a restart and before the first call. Restarting the store is how a test tells what
 * was really written from what was only held in memory.
 */
#include "StoreFixture.h"

#include "classes/DateUtils.h"
#include "classes/objects/User2.h"
#include "platform/Clock.h"
#include "platform/KeyFileCredentialStore.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTest>

#include <chrono>
#include <optional>
#include <thread>

#include <sys/stat.h>
#include <sys/xattr.h>

using namespace Qt::StringLiterals;

namespace {
// 5 March 2015, 14:07:09 UTC. Most tests use T1 as the older attempt date and T2, one hour later,
// as the newer one.
const QDateTime T1 = QDateTime::fromSecsSinceEpoch(1425564429, Qt::UTC);
const QDateTime T2 = T1.addSecs(3600);
// Past the last second a signed 32-bit count can hold.
const QDateTime IN_2100 = QDateTime::fromSecsSinceEpoch(4102444800, Qt::UTC);
// 5 March 2026 14:07:09 in London.
constexpr qint64 NOW = 1772719629000;

// Opening with WriteOnly alone empties an existing file, so the content replaces what was there. A
// failure ends the whole run through qFatal, because QVERIFY would return from this helper only
// and the test would carry on with the wrong files.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Global because a Qt message handler is a plain function pointer and can carry no object of its
// own. The test that installs the handler clears the list first, so it sees its own messages only.
QStringList g_messages;
void recordMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_messages.append(message);
}
} // namespace

// The database layer on real files in temporary folders: the first-run copy, each operation's
// rows, the transaction rules, damaged and locked files, and the files' modes.
class TestDAL : public QObject
{
    Q_OBJECT

    std::unique_ptr<StoreFixture> store;
    // Rebuilt for each run, as one test appends a link to it. The clip index used throughout
    // counts its video links from 0.
    HPTVideoGroupPtr volume;
    // Belongs to the test object and so outlives every store. It takes effect only where a test
    // passes it to DateUtils, and cleanup takes it out again.
    ManualClock m_clock{NOW};

    // Returns the local row id, which the store's calls take, and not the service's remoteId. Two
    // users in one test need different remote ids and names, hence the defaults for the first. A
    // result that holds no user is treated like an error, and both end the run.
    int newUser(int remoteId = 7, int deviceId = 3, const QString &name = u"anna"_s,
                const QString &password = u"secret"_s)
    {
        DALResult<User2Ptr> user =
            User2::create(remoteId, u"Anna"_s, u"Smith"_s, name, password, deviceId, u"Car"_s, *volume);
        if (!user || !user.value())
            qFatal("cannot create a user: %s", qPrintable(user.error()));
        return user.value()->id();
    }
    // Gives the id of the test-mode video, which is the key the store files attempts under. The
    // index must lie within the volume's links.
    int clip(int index) const { return volume->videoLinks.at(index)->testModeVideo->id; }
    // An error, no row and more than one row all give an empty map. Comparing a value of it with
    // QVariant(0) then fails, since a missing value is an invalid QVariant and not a zero, so an
    // absent row cannot pass for one with defaults.
    QVariantMap summary(int userId, int videoId)
    {
        DALResult<DAL::Rows> rows = store->dal().getUserVideo(userId, videoId);
        return rows && rows->size() == 1 ? rows->first() : QVariantMap();
    }

private slots:
    void init()
    {
        store = std::make_unique<StoreFixture>();
        volume = makeVolume({1, 1, 2});
    }
    // Runs after a failed test as well, so a fixed clock set by one test never reaches the next.
    void cleanup()
    {
        store.reset();
        DateUtils::setClock(nullptr);
    }

    void firstRunCopiesThePreparedCopyOnce()
    {
        // Creating the store makes no database file; the explicit open does. Later tests count on
        // this gap to change files first.
        QVERIFY(!QFile::exists(store->databasePath()));
        QVERIFY(store->dal().open());
        QVERIFY(QFile::exists(store->databasePath()));
        // The key's folder is marked at every start, the database once, when it is made.
        const QString keyFolder = store->privateFolder() + u"/credentials"_s;
        QCOMPARE(store->locations->excluded, (QStringList{keyFolder, store->databasePath()}));
        // getxattr adds no end mark, so its return value gives the length. It is -1 when the
        // attribute is missing, which qMax turns into an empty text that fails the comparison
        // instead of a negative size.
        char mark[16] = {};
        const ssize_t size = getxattr(QFile::encodeName(store->databasePath()).constData(),
                                      "user.xdg.robots.backup", mark, sizeof mark);
        QCOMPARE(QByteArray(mark, int(qMax<ssize_t>(size, 0))), QByteArray("false"));
        QCOMPARE(store->dal().getUserByRemoteId(7)->size(), 0);
        const int id = newUser();

        // The same row id after a restart shows that the prepared copy was not laid over the
        // working one a second time. The list of marked paths starts afresh with the restart, so
        // the database's absence from it means it was not marked again.
        store->restart();
        QCOMPARE(store->dal().getUserByRemoteId(7)->first().value(u"id"_s).toInt(), id);
        QCOMPARE(store->locations->excluded, QStringList{keyFolder});
    }

    void missingPreparedCopyFailsUntilItIsThere()
    {
        // An app folder without the prepared database. The first query then has to report the
        // failure, as nothing here calls open, and the error must come through User2 unchanged.
        QTemporaryDir emptyAppFolder;
        store->restart(emptyAppFolder.path());
        DALResult<DAL::Rows> rows = store->dal().getUserByRemoteId(-1);
        QVERIFY(!rows);
        QCOMPARE(rows.error(), u"Cannot find the database in this app"_s);
        DALResult<User2Ptr> user = User2::getByRemoteID(-1);
        QCOMPARE(user.error(), DAL::ERROR_DATABASE_NOT_FOUND);
        QVERIFY(!store->dal().isOpen());

        // No restart between the failure and the next query: a failed open is not remembered, and
        // the store tries again as soon as the file is there.
        QVERIFY(QDir().mkpath(emptyAppFolder.filePath(u"assets/data"_s)));
        QVERIFY(QFile::copy(QString::fromUtf8(HP_DATABASE_FILE),
                            emptyAppFolder.filePath(u"assets/data/VELKHP.db"_s)));
        QVERIFY(store->dal().getUserByRemoteId(-1));
    }

    void damagedWorkingCopyIsKeptAsideWithItsLogs_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("withLogs");
        QTest::addColumn<bool>("nameTaken");
        QTest::newRow("overwritten page") << u"page"_s << false << false;
        QTest::newRow("not a database, with its logs") << u"text"_s << true << false;
        // SQLite would delete the log of an empty file.
        QTest::newRow("empty, with its logs") << u"empty"_s << true << false;
        QTest::newRow("another app's database, with its log") << u"foreign"_s << true << false;
        QTest::newRow("kept name already taken") << u"page"_s << false << true;
    }
    void damagedWorkingCopyIsKeptAsideWithItsLogs()
    {
        QFETCH(QString, damage);
        QFETCH(bool, withLogs);
        QFETCH(bool, nameTaken);
        newUser();
        // Gives the old database some content to lose. The clips are taken in turn (0, 1, 2, 0 and
        // so on), with dates one second apart.
        for (int i = 0; i < 200; ++i)
            QVERIFY(store->dal().insertVideoAttempt(1, clip(i % 3), 1, u"1.5"_s, false, T1.addSecs(i)));
        // The app goes before its file is altered, so no open connection can write over the damage
        // or remove the logs put beside it.
        store->app.reset();

        const QString path = store->databasePath();
        QFile file(path);
        // ReadWrite keeps the content, which the page case needs: it changes 4096 bytes and leaves
        // the rest.
        QVERIFY(file.open(QIODevice::ReadWrite));
        // SQLite counts pages from 1, so with pages of 4096 bytes page 2 starts at offset 4096.
        // Page 1 with the file header stays whole, and the file still looks like a database from
        // its first bytes.
        if (damage == u"page") {
            // Page 2 is the users table's root; fill it with noise.
            QVERIFY(file.seek(4096));
            file.write(QByteArray(4096, '\xA5'));
        } else {
            // The other three cases start from an empty file. One stays empty, one gets 8600 bytes
            // of plain text, and the foreign one becomes a new database, since SQLite accepts a
            // file of zero length as one.
            QVERIFY(file.resize(0));
            if (damage == u"text")
                file.write(QByteArray("these are not the rows you are looking for\n").repeated(200));
        }
        file.close();
        QByteArray damaged = contentOf(path);
        QByteArray log = QByteArray("a log SQLite cannot read\n").repeated(100);
        if (damage == u"foreign") {
            // Its last rows still in its log, as a crash leaves them: closing over it must not
            // write them into the file.
            {
                // Both files are read while the side connection is open. When the last connection
                // closes, SQLite moves the log's rows into the database and deletes the log, so
                // the bytes are written back after this block.
                SideConnection side(path);
                QCOMPARE(side.exec(u"PRAGMA journal_mode = WAL; CREATE TABLE notes (text TEXT); "
                                   "INSERT INTO notes VALUES ('kept')"_s),
                         QString());
                damaged = contentOf(path);
                log = contentOf(path + u"-wal"_s);
            }
            // A log starts with a header of 32 bytes. Anything longer holds at least part of a
            // page, so the case really has rows waiting in the log.
            QVERIFY(log.size() > 32);
            writeFile(path, damaged);
        }
        // The logs are laid down last, after every connection to the file has closed, because a
        // closing one could delete them.
        if (withLogs) {
            writeFile(path + u"-wal"_s, log);
            writeFile(path + u"-shm"_s, QByteArray(32768, '\0'));
        }
        // The time in the name is that of the fixed clock: 14:07:09 becomes 140709. With that name
        // taken, the copy must go to the same name with -2 and leave the earlier file alone.
        const QString stem = QDir(store->privateFolder()).filePath(u"VELKHP-damaged-2026-03-05-140709"_s);
        if (nameTaken)
            writeFile(stem + u".db"_s, "an earlier damaged copy");
        const QString kept = nameTaken ? stem + u"-2.db"_s : stem + u".db"_s;

        // Set before the restart, so the clock is in place when the damage is found and the kept
        // name can be worked out beforehand.
        DateUtils::setClock(&m_clock);
        store->restart();
        QVERIFY(store->dal().open());
        // Taking the notice also clears it: the second call gives an empty text, so the learner
        // would be told once.
        QCOMPARE(store->dal().takeRecoveryNotice(),
                 DAL::NOTICE_DATABASE_REPLACED.arg(QFileInfo(kept).fileName(), store->privateFolder()));
        QCOMPARE(store->dal().takeRecoveryNotice(), QString());
        QCOMPARE(modeOf(path), u"600"_s);
        QCOMPARE(contentOf(kept), damaged);
        // The log must be kept byte for byte, as it may hold rows the database file lacks. For the
        // -shm file being there is enough, since it is an index that SQLite can rebuild from the
        // log.
        if (withLogs) {
            QCOMPARE(contentOf(kept + u"-wal"_s), log);
            QVERIFY(QFile::exists(kept + u"-shm"_s));
        }
        if (nameTaken)
            QCOMPARE(contentOf(stem + u".db"_s), QByteArray("an earlier damaged copy"));

        // A fresh copy, without the old rows, that takes new ones.
        QCOMPARE(store->dal().getUserByRemoteId(7)->size(), 0);
        newUser();
        QCOMPARE(store->dal().getUserByRemoteId(7)->size(), 1);
    }

    void writeHeldByAnotherProgramIsToldPlainly()
    {
        const int user = newUser();
        SideConnection side(store->databasePath());
        // An exclusive transaction on the second connection keeps the store from writing. The
        // store's call gives up after its busy wait and must leave no transaction of its own open.
        QCOMPARE(side.exec(u"BEGIN EXCLUSIVE"_s), QString());
        const DALResult<int> stored = store->dal().insertVideoAttempt(user, clip(0), 1, {}, false, T1);
        QCOMPARE(stored.error(), DAL::ERROR_DATABASE_IN_USE);
        QVERIFY(!store->dal().isInTransaction());
        QCOMPARE(side.exec(u"COMMIT"_s), QString());
        // The same call goes through once the lock is gone, so the refusal left nothing behind
        // that blocks later writes.
        QVERIFY(store->dal().insertVideoAttempt(user, clip(0), 1, {}, false, T1));
    }

    // Where the learner waits on a press, a lock another program holds is given a quarter of a
    // second; otherwise, as for storing an attempt, the full time-out, which outlasts a lock that
    // is let go within it.
    void busyWaitIsShortOnlyWhereAsked()
    {
        const int user = newUser();
        SideConnection side(store->databasePath());
        QCOMPARE(side.exec(u"BEGIN EXCLUSIVE"_s), QString());
        QCOMPARE(store->dal().busyTimeout(), DAL::BUSY_TIMEOUT_MS);
        {
            // The short wait lasts as long as this object. The nested one ends first and must put
            // back the value it found, the short one, and not the full time-out.
            const DAL::ShortBusyWait quick(store->dal());
            QCOMPARE(store->dal().busyTimeout(), DAL::SHORT_BUSY_TIMEOUT_MS);
            {
                const DAL::ShortBusyWait nested(store->dal());
            }
            QCOMPARE(store->dal().busyTimeout(), DAL::SHORT_BUSY_TIMEOUT_MS);
            QElapsedTimer waited;
            waited.start();
            QCOMPARE(store->dal().insertVideoAttempt(user, clip(0), 1, {}, false, T1).error(),
                     DAL::ERROR_DATABASE_IN_USE);
            // Checked against the full time-out and not the quarter second itself, so a slow
            // machine does not fail the test while a wait of the full length still does.
            QVERIFY2(waited.elapsed() < DAL::BUSY_TIMEOUT_MS, qPrintable(QString::number(waited.elapsed())));
        }
        QCOMPARE(store->dal().busyTimeout(), DAL::BUSY_TIMEOUT_MS);

        // The other program lets go while the store waits.
        std::thread release([&side] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            side.exec(u"COMMIT"_s);
        });
        const DALResult<int> stored = store->dal().insertVideoAttempt(user, clip(0), 2, {}, false, T1);
        // Joined before any check, because a failing QVERIFY2 returns at once, and destroying a
        // thread that was not joined ends the program.
        release.join();
        QVERIFY2(stored, qPrintable(stored.error()));
        // Score 2 is the attempt that waited; the one with score 1 was refused under the short
        // wait.
        QCOMPARE(store->dal().getLastVideoAttempt(user, clip(0)).value()->value(u"score"_s).toInt(), 2);
    }

    void privateFilesAreTheOwnersOnly_data()
    {
        QTest::addColumn<bool>("widened");
        QTest::newRow("first start") << false;
        QTest::newRow("widened by an earlier version") << true;
    }
    void privateFilesAreTheOwnersOnly()
    {
        QFETCH(bool, widened);
        // Nothing taken away by the process's mask: the modes are the app's own.
        const mode_t mask = umask(0);
        // The guard puts the old mask back on every way out, including the early return of a
        // failed check. The mask belongs to the whole process, so later tests would otherwise run
        // with 0.
        const auto restoreMask = qScopeGuard([mask] { umask(mask); });
        const QString folder = store->privateFolder();
        const QString path = store->databasePath();
        // Holds the logs open across the restart, as a crash would leave them.
        std::optional<SideConnection> side;
        if (widened) {
            newUser();
            // The query makes the side connection really open the database and its logs. While it
            // stays open, the store's closing is not the last one, so SQLite leaves the -wal and
            // -shm files there to be widened.
            side.emplace(path);
            QVERIFY(!side->dump(u"SELECT count(*) FROM users"_s).startsWith(u"error"));
            store->restart();
            constexpr QFile::Permissions wide = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                QFile::ReadOther | QFile::WriteOther;
            for (const QString &file : {path, path + u"-wal"_s, path + u"-shm"_s})
                QVERIFY(QFile::setPermissions(file, wide));
            // A folder can be entered only with its execute bits, which the files do not need, so
            // they are added here alone.
            QVERIFY(
                QFile::setPermissions(folder, wide | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
            // Read and write for the owner (6), read for the group (4), read and write for others
            // (6). This proves the widening took hold before the store is asked to narrow it.
            QCOMPARE(modeOf(path), u"646"_s);
        } else {
            // With the folder gone, the store has to make it, and the modes checked below are
            // those it chose itself.
            QVERIFY(QDir(folder).removeRecursively());
        }

        QVERIFY(store->dal().open());
        // A write makes sure the logs exist before their modes are read. The widened case already
        // holds a user with remote id 7, hence 8.
        newUser(widened ? 8 : 7);
        QCOMPARE(modeOf(folder), u"700"_s);
        QCOMPARE(modeOf(path), u"600"_s);
        QCOMPARE(modeOf(path + u"-wal"_s), u"600"_s);
        QCOMPARE(modeOf(path + u"-shm"_s), u"600"_s);
    }

    void newUserGetsOneClipRowPerClipWithDefaults()
    {
        // A second link on the same test video must not give a second row.
        auto twin = std::make_shared<HPTVideoLink>(*volume->videoLinks.at(0));
        volume->videoLinks.append(twin);
        const int user = newUser();
        for (int i = 0; i < 3; ++i) {
            DALResult<DAL::Rows> rows = store->dal().getUserVideo(user, clip(i));
            QVERIFY(rows);
            QCOMPARE(rows->size(), 1);
            const QVariantMap &row = rows->first();
            QCOMPARE(row.value(u"userId"_s), QVariant(user));
            QCOMPARE(row.value(u"lastScore"_s), QVariant(0));
            // An empty text and not a null: the typeof query below tells the two apart, which a
            // comparison of read values might not.
            QCOMPARE(row.value(u"lastClicks"_s), QVariant(QString()));
            QCOMPARE(row.value(u"lastHasCheated"_s), QVariant(false));
            QCOMPARE(row.value(u"lastAttemptDate"_s), QVariant(0));
        }
        SideConnection side(store->databasePath());
        // Four links but three different test videos, so three rows. The dump puts a bar between
        // columns and a line break between rows.
        QCOMPARE(side.dump(u"SELECT count(*) FROM userVideos"_s), u"3"_s);
        QCOMPARE(side.dump(u"SELECT lastSyncDate, typeof(lastClicks) FROM users, userVideos LIMIT 1"_s),
                 u"0|text"_s);
    }

    void usersMadeBeforeNewClipsGetTheirRows()
    {
        const int anna = newUser(7, 3, u"anna"_s);
        const int ben = newUser(8, 4, u"ben"_s);
        DAL &dal = store->dal();
        QVERIFY(dal.insertVideoAttempt(anna, clip(0), 4, u"19.05"_s, false, T1));
        // The next catalogue keeps the three clips and adds two.
        const HPTVideoGroupPtr grown = makeVolume({1, 1, 2, 1, 2});
        const int added[] = {grown->videoLinks.at(3)->testModeVideo->id,
                             grown->videoLinks.at(4)->testModeVideo->id};

        // With a user given, only Ben's two missing rows are made. The call without one covers all
        // users and finds just Anna's two left, and a third call finds none, so repeating it does
        // no harm.
        DALResult<int> justBen = dal.createMissingUserVideos(*grown, ben);
        QVERIFY(justBen);
        QCOMPARE(justBen.value(), 2);
        DALResult<int> made = dal.createMissingUserVideos(*grown);
        QVERIFY(made);
        QCOMPARE(made.value(), 2);
        QVERIFY(!dal.isInTransaction());
        QCOMPARE(dal.createMissingUserVideos(*grown).value(), 0);

        for (const int user : {anna, ben}) {
            for (const int videoId : added) {
                const QVariantMap row = summary(user, videoId);
                QCOMPARE(row.value(u"lastScore"_s), QVariant(0));
                QCOMPARE(row.value(u"lastClicks"_s), QVariant(QString()));
                QCOMPARE(row.value(u"lastAttemptDate"_s), QVariant(0));
            }
        }
        // The rows already there keep their summaries, and new attempts belong to their clip.
        QCOMPARE(summary(anna, clip(0)).value(u"lastScore"_s), QVariant(4));
        QVERIFY(dal.insertVideoAttempt(ben, added[1], 7, u"3,12"_s, false, T2));
        QCOMPARE(summary(ben, added[1]).value(u"lastScore"_s), QVariant(7));
        SideConnection side(store->databasePath());
        // Two users with five clips each. Had Ben's attempt on the added clip found no summary
        // row, it would be filed under -1.
        QCOMPARE(side.dump(u"SELECT count(*) FROM userVideos"_s), u"10"_s);
        QCOMPARE(side.dump(u"SELECT count(*) FROM userVideoAttempts WHERE userVideoId = -1"_s), u"0"_s);

        // Inside a transaction of the caller's, whose rollback takes the rows away again.
        const HPTVideoGroupPtr more = makeVolume({1, 1, 2, 1, 2, 1});
        QVERIFY(dal.beginTransaction());
        // One further clip for two users gives two rows. The call joins the transaction already
        // open and leaves ending it to the caller, so the rollback brings the count back to 10.
        QCOMPARE(dal.createMissingUserVideos(*more).value(), 2);
        QVERIFY(dal.isInTransaction());
        QVERIFY(dal.rollbackTransaction());
        QCOMPARE(side.dump(u"SELECT count(*) FROM userVideos"_s), u"10"_s);
    }

    void summaryFollowsTheLatestDateNotTheLastStored()
    {
        const int user = newUser();
        DAL &dal = store->dal();
        // The three attempts are score 4 at T2, score 1 at T1 and score 2 at T2 again. The latest
        // date is T2, shared by the first and the third, and the first stored wins, so the summary
        // keeps score 4.
        QVERIFY(dal.insertVideoAttempt(user, clip(0), 4, u"19.05,20"_s, false, T2));
        // An older attempt from the service, stored without a refresh, then the refresh.
        QVERIFY(dal.insertVideoAttempt(user, clip(0), 1, u"3.5"_s, true, T1, false, 41));
        QVERIFY(dal.updateUserVideoLatest(user, clip(0)));
        // Same second as the latest: the one stored first stays the latest.
        QVERIFY(dal.insertVideoAttempt(user, clip(0), 2, u"7"_s, false, T2));

        const QVariantMap row = summary(user, clip(0));
        QCOMPARE(row.value(u"lastScore"_s), QVariant(4));
        QCOMPARE(row.value(u"lastClicks"_s), QVariant(u"19.05,20"_s));
        QCOMPARE(row.value(u"lastHasCheated"_s), QVariant(false));
        QCOMPARE(row.value(u"lastAttemptDate"_s), QVariant(DateUtils::dateTimeToInt(T2)));
        DALResult<std::optional<DAL::Row>> latest = dal.getLastVideoAttempt(user, clip(0));
        QVERIFY(latest && latest.value());
        QCOMPARE(latest.value()->value(u"score"_s), QVariant(4));
        QCOMPARE(summary(user, clip(1)).value(u"lastAttemptDate"_s), QVariant(0));

        // A refresh for a clip without attempts is an error, while asking for its last attempt
        // succeeds with an empty value. Callers have to tell the two apart.
        QVERIFY(!dal.updateUserVideoLatest(user, clip(1)));
        QVERIFY(!dal.isInTransaction());
        DALResult<std::optional<DAL::Row>> none = dal.getLastVideoAttempt(user, clip(1));
        QVERIFY(none && !none.value());
    }

    void attemptWithoutClipRowBelongsToNoClip()
    {
        const int user = newUser();
        DAL &dal = store->dal();
        const int unknownClip = 999;
        // An attempt on a clip the user has no summary row for is still stored, under userVideoId
        // -1, and the call reports success.
        QVERIFY(dal.insertVideoAttempt(user, unknownClip, 3, u"1"_s, false, T1));
        QVERIFY(dal.insertVideoAttempt(user, unknownClip, 3, u"2"_s, false, T2, false, 500));
        QVERIFY(dal.insertVideoAttempt(user, clip(0), 3, u"3"_s, false, T1, false, 20));

        SideConnection side(store->databasePath());
        QCOMPARE(side.dump(u"SELECT userVideoId FROM userVideoAttempts WHERE clicks IN ('1', '2')"_s),
                 u"-1\n-1"_s);
        // Nothing is left to send: the first attempt belongs to no clip, and the other two carry a
        // remote id, so the service has them already.
        QCOMPARE(dal.getVideosToUploadToServerForUser(user)->size(), 0);
    }

    void unsentAttemptsUntilMarkedSent()
    {
        const int anna = newUser(7);
        const int ben = newUser(8, 4, u"ben"_s);
        DAL &dal = store->dal();
        QVERIFY(dal.insertVideoAttempt(anna, clip(0), 4, u"19.05,19.548"_s, false, T1));
        QVERIFY(dal.insertVideoAttempt(anna, clip(1), 0, u"1,2,3,4"_s, true, IN_2100));
        QVERIFY(dal.insertVideoAttempt(anna, clip(2), 5, u"8"_s, false, T2, false, 12));
        QVERIFY(dal.insertVideoAttempt(ben, clip(0), 2, {}, false, T1));

        // Of Anna's three attempts the one with remote id 12 counts as sent, and Ben's is his own,
        // so two remain, in the order they were stored.
        DALResult<QList<VideoAttempt>> unsent = dal.getVideosToUploadToServerForUser(anna);
        QVERIFY(unsent);
        QCOMPARE(unsent->size(), 2);
        const VideoAttempt &first = unsent->at(0);
        QCOMPARE(first.testModeVideoId, clip(0));
        QCOMPARE(first.score, 4);
        QCOMPARE(first.clicks, u"19.05,19.548"_s);
        QCOMPARE(first.hasCheated, false);
        QCOMPARE(first.attemptDate, DateUtils::dateTimeToInt(T1));
        QCOMPARE(unsent->at(1).testModeVideoId, clip(1));
        QCOMPARE(unsent->at(1).hasCheated, true);
        // The date has to pass through the database and back as a 64-bit number.
        QCOMPARE(unsent->at(1).attemptDate, Q_INT64_C(4102444800));
        QVERIFY(first.id < unsent->at(1).id);

        QVERIFY(dal.setVideoAttemptsHaveUploaded(unsent.value()));
        QCOMPARE(dal.getVideosToUploadToServerForUser(anna)->size(), 0);
        QCOMPARE(dal.getVideosToUploadToServerForUser(ben)->size(), 1);
    }

    void highestRemoteIdIsKeptWithTheUserAndOnlyRises()
    {
        const int anna = newUser(7);
        const int ben = newUser(8, 4, u"ben"_s);
        DAL &dal = store->dal();
        QCOMPARE(dal.getHighestVideoAttemptRemoteIdForUserId(anna).value(), 0);
        // Stored attempts do not move it: only a handled pull does.
        QVERIFY(dal.insertVideoAttempt(anna, clip(0), 1, {}, false, T1, false, 12));
        QCOMPARE(dal.getHighestVideoAttemptRemoteIdForUserId(anna).value(), 0);
        // Raising to 12 and then to 5 leaves 12: a lower id is accepted without an error and
        // changes nothing. Ben's 99 must not show up under Anna.
        QVERIFY(dal.raiseHighestVideoAttemptRemoteIdForUserId(anna, 12));
        QVERIFY(dal.raiseHighestVideoAttemptRemoteIdForUserId(anna, 5));
        QVERIFY(dal.raiseHighestVideoAttemptRemoteIdForUserId(ben, 99));
        QCOMPARE(dal.getHighestVideoAttemptRemoteIdForUserId(anna).value(), 12);
        store->restart();
        QCOMPARE(store->dal().getHighestVideoAttemptRemoteIdForUserId(anna).value(), 12);
        QCOMPARE(store->dal().getHighestVideoAttemptRemoteIdForUserId(ben).value(), 99);
    }

    void pulledAttemptsAreStoredOnceAndNeverOffered()
    {
        const int anna = newUser(7);
        const int ben = newUser(8, 4, u"ben"_s);
        DAL &dal = store->dal();
        // Ben holds remote id 30 too: ids are the service's, and only Anna's own count.
        QVERIFY(dal.insertVideoAttempt(ben, clip(0), 1, {}, false, T1, false, 30));
        // Made here and pushed; a service that echoes pushes sends it back with a remote id.
        QVERIFY(dal.insertVideoAttempt(anna, clip(1), 3, u"7.5"_s, false, T1));
        constexpr int OTHER_VOLUME_CLIP = 9100;
        constexpr int UNKNOWN_CLIP = 9999;
        const QSet<int> catalogue{clip(0), clip(1), clip(2), OTHER_VOLUME_CLIP};
        const qint64 t1 = DateUtils::dateTimeToInt(T1), t2 = DateUtils::dateTimeToInt(T2);
        // The first field holds the service's id here, and it ends up in the remoteId column. Of
        // the seven, 30, 31, 32 and 35 are stored. 33 repeats 30, 34 repeats the attempt made on
        // this device, and 36 names a clip outside the catalogue. 32 shares a clip with 30 but
        // differs in score and date, so it is an attempt of its own.
        const QList<VideoAttempt> pulled{{30, clip(0), 4, u"1.5"_s, false, t1},
                                         {31, clip(2), 2, {}, true, t2},
                                         {32, clip(0), 5, {}, false, t2},
                                         // The same as 30, stored by the service a second time.
                                         {33, clip(0), 4, u"1.5"_s, false, t1},
                                         {34, clip(1), 3, u"7.5"_s, false, t1},
                                         {35, OTHER_VOLUME_CLIP, 1, u"2"_s, false, t2},
                                         {36, UNKNOWN_CLIP, 1, u"2"_s, false, t2}};
        DALResult<QList<int>> touched = dal.insertPulledVideoAttempts(anna, pulled, catalogue);
        QVERIFY(touched);
        // Each clip that gained an attempt is listed once, though clip 0 gained two. Clip 1 is
        // absent, as its only pulled attempt was already here.
        QCOMPARE(touched.value(), (QList<int>{clip(0), clip(2), OTHER_VOLUME_CLIP}));
        SideConnection side(store->databasePath());
        // The attempt made here comes first and keeps remote id -1: the echoed 34 neither adds a
        // row nor fills in the id.
        QCOMPARE(
            side.dump(u"SELECT uv.testModeVideoId, a.remoteId FROM userVideoAttempts a JOIN userVideos uv "
                      "ON a.userVideoId = uv.id WHERE uv.userId = %1 ORDER BY a.id"_s.arg(anna)),
            u"%1|-1\n%2|30\n%3|31\n%2|32\n%4|35"_s.arg(clip(1)).arg(clip(0)).arg(clip(2)).arg(
                OTHER_VOLUME_CLIP));
        // The clip of the other volume has its summary row now, under Anna.
        QCOMPARE(summary(anna, OTHER_VOLUME_CLIP).value(u"testModeVideoId"_s).toInt(), OTHER_VOLUME_CLIP);
        QCOMPARE(side.dump(u"SELECT count(*) FROM userVideoAttempts WHERE userVideoId = -1"_s), u"0"_s);
        // The same answer again, as after a lost answer: nothing new.
        const QString before = side.everything();
        touched = dal.insertPulledVideoAttempts(anna, pulled, catalogue);
        QVERIFY(touched);
        QVERIFY(touched->isEmpty());
        QCOMPARE(side.everything(), before);
        // The one still to send is the attempt made on this device; none of the pulled ones is
        // offered back to the service.
        QCOMPARE(dal.getVideosToUploadToServerForUser(anna)->size(), 1);
        // Summaries are the caller's to refresh.
        QCOMPARE(summary(anna, clip(0)).value(u"lastAttemptDate"_s).toInt(), 0);
    }

    // A database from before the highest remote id was kept: it is taken from the stored attempts,
    // and the attempts piled up under row -1 go.
    void databaseWithoutTheHighestRemoteIdIsBroughtUpToDate()
    {
        const int anna = newUser(7);
        DAL &dal = store->dal();
        QVERIFY(dal.insertVideoAttempt(anna, clip(0), 1, {}, false, T1, false, 12));
        QVERIFY(dal.insertVideoAttempt(anna, clip(1), 1, {}, false, T1, false, 40));
        QVERIFY(dal.insertVideoAttempt(anna, clip(1), 2, {}, false, T2));
        // The new store has not opened the database yet, so the side connection can turn it back
        // into the older form before the first call brings it up to date.
        store->restart();
        {
            SideConnection side(store->databasePath());
            QCOMPARE(side.exec(u"ALTER TABLE users DROP COLUMN lastSeenRemoteId; PRAGMA user_version = 2; "
                               "INSERT INTO userVideoAttempts (userVideoId, score, attemptDate, remoteId) "
                               "VALUES (-1, 3, 1, 77), (-1, 3, 1, 77), (-1, 4, 1, -1)"_s),
                     QString());
        }
        // The higher of Anna's stored ids 12 and 40. The 77 sits under row -1, belongs to no user
        // and must not count.
        QCOMPARE(store->dal().getHighestVideoAttemptRemoteIdForUserId(anna).value(), 40);
        SideConnection side(store->databasePath());
        QCOMPARE(side.dump(u"PRAGMA user_version"_s), u"3"_s);
        // The two rows with remote id 77 are gone, but the one with -1 stays, as it was never
        // given an id by the service. With Anna's three attempts that makes four.
        QCOMPARE(side.dump(u"SELECT score, remoteId FROM userVideoAttempts WHERE userVideoId = -1"_s),
                 u"4|-1"_s);
        QCOMPARE(side.dump(u"SELECT count(*) FROM userVideoAttempts"_s), u"4"_s);
    }

    void offlineLookup_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("deviceId");
        QTest::addColumn<QString>("typedName");
        QTest::addColumn<QString>("typedPassword");
        QTest::addColumn<bool>("found");
        // Texts whose quotes and semicolons would end or change a statement put together by
        // joining strings. They must work as an ordinary name and password.
        const QString sqlName = u"O'Brien\"; DROP TABLE users; --"_s;
        const QString sqlPassword = u"x' OR '1'='1'; DELETE FROM users;"_s;
        QTest::newRow("right name and password")
            << u"anna"_s << u"secret"_s << 3 << u"anna"_s << u"secret"_s << true;
        QTest::newRow("no device id") << u"anna"_s << u"secret"_s << -1 << u"anna"_s << u"secret"_s << false;
        QTest::newRow("device id 0") << u"anna"_s << u"secret"_s << 0 << u"anna"_s << u"secret"_s << false;
        QTest::newRow("wrong password") << u"anna"_s << u"secret"_s << 3 << u"anna"_s << u"Secret"_s << false;
        QTest::newRow("name differs in case")
            << u"anna"_s << u"secret"_s << 3 << u"Anna"_s << u"secret"_s << false;
        QTest::newRow("quotes and SQL as typed")
            << sqlName << sqlPassword << 3 << sqlName << sqlPassword << true;
        QTest::newRow("SQL password against another")
            << u"anna"_s << u"secret"_s << 3 << u"anna"_s << sqlPassword << false;
        // Read as a LIKE pattern, the stored name would match the typed one: a, anything, one
        // character, b.
        QTest::newRow("pattern characters are plain")
            << u"a%_b"_s << u"plain"_s << 3 << u"aXYb"_s << u"plain"_s << false;
    }
    void offlineLookup()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(int, deviceId);
        QFETCH(QString, typedName);
        QFETCH(QString, typedPassword);
        QFETCH(bool, found);
        g_messages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
        const int id = newUser(7, deviceId, name, password);
        // A second user with the same password, so a lookup that looked at the password alone
        // would find one too many.
        newUser(8, 5, u"someone else"_s, password);
        DALResult<QList<User2Ptr>> users = User2::getByUsernameAndPassword(typedName, typedPassword);
        // The earlier handler returns before the first check, so a failure cannot leave the
        // recording one installed for later tests.
        qInstallMessageHandler(previous);

        QVERIFY(users);
        QCOMPARE(users->size(), found ? 1 : 0);
        if (found) {
            QCOMPARE(users->first()->id(), id);
            QCOMPARE(users->first()->username(), name);
        }
        SideConnection side(store->databasePath());
        // Both users are still there, so none of the SQL in the names and passwords was run. The
        // stored column and the recorded messages must not contain the password as typed.
        QCOMPARE(side.dump(u"SELECT count(*) FROM users"_s), u"2"_s);
        QVERIFY(!side.dump(u"SELECT password FROM users"_s).contains(password));
        for (const QString &message : std::as_const(g_messages))
            QVERIFY(!message.contains(password));
    }

    void unreadableStoredPasswordNeverMatches_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("sealed text altered") << u"text"_s;
        QTest::newRow("password stored in the clear") << u"clear"_s;
        QTest::newRow("key lost") << u"lost"_s;
        QTest::newRow("key replaced") << u"replaced"_s;
    }
    void unreadableStoredPasswordNeverMatches()
    {
        QFETCH(QString, damage);
        newUser();
        // The app is let go first, so the restarted one has to read the altered row or key from
        // the disk.
        store->app.reset();
        const KeyFileCredentialStore keys(store->privateFolder() + u"/credentials"_s);
        if (damage == u"text") {
            // Changes the 11th character alone: an A becomes B, anything else becomes A. The text
            // is thus certain to differ while its length stays the same.
            SideConnection(store->databasePath())
                .exec(
                    u"UPDATE users SET password = substr(password, 1, 10) || "
                    "CASE substr(password, 11, 1) WHEN 'A' THEN 'B' ELSE 'A' END || substr(password, 12)"_s);
        } else if (damage == u"clear") {
            SideConnection(store->databasePath()).exec(u"UPDATE users SET password = 'secret'"_s);
        } else if (damage == u"lost") {
            QVERIFY(QFile::remove(keys.filePath(PasswordSealing::KEY_NAME)));
        } else {
            QFile key(keys.filePath(PasswordSealing::KEY_NAME));
            QVERIFY(key.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Another key of 32 bytes, so the key file can be read but does not fit what was
            // sealed before.
            key.write(QByteArray(32, 'k'));
        }
        store->restart();
        // A password that cannot be unsealed makes the user a non-match and not an error. The user
        // can still be read by remote id; only the unsealing fails.
        DALResult<QList<User2Ptr>> users = User2::getByUsernameAndPassword(u"anna"_s, u"secret"_s);
        QVERIFY(users);
        QVERIFY(users->isEmpty());
        const DALResult<User2Ptr> stored = User2::getByRemoteID(7);
        QVERIFY(!store->dal().unsealPassword(stored.value()->password()));
    }

    void failingStatementLeavesNoPartialChange_data()
    {
        // Each trigger strikes at one of the operation's writes. For the attempt it is the summary
        // update; for create it is the clip rows, not the user row; for marking as sent it is only
        // the attempt with the highest id, so the others may already be marked.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("trigger");
        QTest::newRow("insertVideoAttempt") << u"insertVideoAttempt"_s << u"BEFORE UPDATE ON userVideos"_s;
        QTest::newRow("updateUserVideoLatest")
            << u"updateUserVideoLatest"_s << u"BEFORE UPDATE ON userVideos"_s;
        QTest::newRow("updateUserRecord") << u"updateUserRecord"_s << u"BEFORE UPDATE ON users"_s;
        QTest::newRow("setVideoAttemptsHaveUploaded")
            << u"setVideoAttemptsHaveUploaded"_s
            << u"BEFORE UPDATE ON userVideoAttempts WHEN NEW.id = (SELECT max(id) FROM userVideoAttempts)"_s;
        QTest::newRow("create") << u"create"_s << u"BEFORE INSERT ON userVideos"_s;
    }
    void failingStatementLeavesNoPartialChange()
    {
        QFETCH(QString, operation);
        QFETCH(QString, trigger);
        const int user = newUser();
        DAL &dal = store->dal();
        QVERIFY(dal.insertVideoAttempt(user, clip(0), 1, u"1"_s, false, T1));
        // Stored without a refresh, so the summary of clip 1 is out of date and
        // updateUserVideoLatest has something to change.
        QVERIFY(dal.insertVideoAttempt(user, clip(1), 2, u"2"_s, false, T2, false));
        QVERIFY(dal.insertVideoAttempt(user, clip(2), 3, u"3"_s, false, T2));

        SideConnection side(store->databasePath());
        const QString before = side.everything();
        // ABORT undoes the failing statement alone and leaves the transaction open. Earlier
        // statements of the same operation disappear only if the store rolls back itself, which
        // the comparison with the rows from before checks.
        QCOMPARE(side.exec(u"CREATE TRIGGER fault "_s + trigger +
                           u" BEGIN SELECT RAISE(ABORT, 'injected'); END"_s),
                 QString());

        QString error;
        if (operation == u"insertVideoAttempt") {
            error = dal.insertVideoAttempt(user, clip(0), 5, u"9"_s, false, T2).error();
        } else if (operation == u"updateUserVideoLatest") {
            error = dal.updateUserVideoLatest(user, clip(1)).error();
        } else if (operation == u"updateUserRecord") {
            User2Ptr record = User2::getByRemoteID(7).value();
            record->setLastSyncDate(DateUtils::dateTimeToInt(T2));
            error = record->update().error();
        } else if (operation == u"setVideoAttemptsHaveUploaded") {
            DALResult<QList<VideoAttempt>> unsent = dal.getVideosToUploadToServerForUser(user);
            QCOMPARE(unsent->size(), 3);
            error = dal.setVideoAttemptsHaveUploaded(unsent.value()).error();
        } else {
            error = User2::create(9, {}, {}, u"carl"_s, u"pw"_s, -1, {}, *volume).error();
        }
        // The trigger's own text has to reach the caller unchanged, which also shows that this
        // fault, and no other, stopped the operation.
        QCOMPARE(error, u"injected"_s);
        QVERIFY(!dal.isInTransaction());
        QCOMPARE(side.everything(), before);

        // With the trigger gone a write succeeds, so the failed operation left the store usable.
        QCOMPARE(side.exec(u"DROP TRIGGER fault"_s), QString());
        QVERIFY(dal.insertVideoAttempt(user, clip(0), 5, u"9"_s, false, T2));
    }

    void transactionsDoNotNest()
    {
        const int user = newUser();
        DAL &dal = store->dal();
        // createUser starts no transaction of its own and refuses to run outside one.
        QVERIFY(!dal.createUser(9, {}, {}, u"carl"_s, {}, -1, {}, *volume));
        QVERIFY(dal.beginTransaction());
        // Storing an attempt begins its own transaction, which SQLite refuses inside another. The
        // failure must not end the caller's transaction, so it is still open and the caller can
        // roll it back.
        const DALResult<int> nested = dal.insertVideoAttempt(user, clip(0), 1, {}, false, T1);
        QVERIFY(nested.error().contains(u"within a transaction"_s));
        QVERIFY(dal.isInTransaction());
        QVERIFY(dal.rollbackTransaction());
        QCOMPARE(SideConnection(store->databasePath()).dump(u"SELECT count(*) FROM userVideoAttempts"_s),
                 u"0"_s);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The class is declared in a
// source file, which is why the code moc makes for it is included after it.
QTEST_GUILESS_MAIN(TestDAL)
#include "tst_dal.moc"
