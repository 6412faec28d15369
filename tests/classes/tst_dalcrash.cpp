/*
 * Starts its own executable again as a child that stores users and attempts and prints a line
 * after each success, kills it, then reads the database file through a second connection. What the
 * child managed to print must have its row in the file, while rows without a line are allowed,
 * since the kill can fall between storing and printing. The runs share one temporary folder, so
 * the database and the sets of confirmed stores grow from run to run. The command line decides
 * which of the two parts a process plays.
 */
#include "StoreFixture.h"

#include "classes/objects/User2.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {
// One entry per clip, its number of hazards. The child draws clip ids from this list's size and
// the parent expects that many userVideos rows per user.
const QList<int> CLIP_HAZARDS{1, 1, 2, 1, 3};
constexpr int RUNS = 50;
// How long the child may take to confirm its next store on a small machine busy with other work.
constexpr int REPORT_LIMIT_MS = 30000;

// The child: stores attempts and now and then a user, as fast as it can, reporting each one
// that has been stored, until it is killed.
int storeUntilKilled(const QString &root, int run)
{
    auto locations = std::make_shared<FileLocations>(QString::fromUtf8(HP_APP_FOLDER), root + u"/private"_s,
                                                     root + u"/cache"_s, u"uk.example.hazardperception"_s);
    VELKHazardPerceptionVideoPlayerMobile2 app;
    app.setFileLocations(locations);
    const HPTVideoGroupPtr volume = makeVolume(CLIP_HAZARDS);
    QRandomGenerator random{quint32(run)};
    // Local ids of the users this child created. The list starts empty in each run, so the first
    // store is a user and attempts refer to users of the same run.
    QList<int> users;
    const auto fail = [](const QString &error) {
        std::printf("E %s\n", qPrintable(error));
        std::fflush(stdout);
        return 2;
    };
    QElapsedTimer lifetime;
    lifetime.start();
    // The limit ends a child that nobody kills. The parent counts such an ending as a failure,
    // because it asks for a crash exit.
    for (int n = 0; lifetime.elapsed() < 30000; ++n) {
        if (users.isEmpty() || random.bounded(8) == 0) {
            // Keeps the users of different runs apart while a run stays below 1000 passes: run 3,
            // pass 12 gives 3012.
            const int remoteId = run * 1000 + n;
            DALResult<User2Ptr> user =
                User2::create(remoteId, u"First"_s, u"Last"_s, u"user"_s, u"pw"_s, 5, u"Car"_s, *volume);
            if (!user)
                return fail(user.error());
            users.append(user.value()->id());
            std::printf("U %d\n", remoteId);
        } else {
            // Goes into the clicks column as a unique text, such as 3,12, by which the parent
            // finds this very attempt again.
            const QString marker = u"%1,%2"_s.arg(run).arg(n);
            // Dates scatter around one moment, so attempts arrive out of date order and the latest
            // one need not be the last stored.
            const qint64 date = 1425564429 + random.bounded(-5000, 5000);
            const DALResult<int> stored = app.dal().insertVideoAttempt(
                users.at(random.bounded(int(users.size()))),
                100 + 2 * random.bounded(int(CLIP_HAZARDS.size())), random.bounded(6), marker,
                random.bounded(4) == 0, QDateTime::fromSecsSinceEpoch(date, Qt::UTC));
            if (!stored)
                return fail(stored.error());
            std::printf("A %s\n", qPrintable(marker));
        }
        // Output to a pipe is buffered, so without the flush a confirmed line would die with the
        // process and the parent would wait for it in vain.
        std::fflush(stdout);
    }
    return 0;
}
} // namespace

// A process storing attempts is killed at random moments; what it stored must stay stored and
// the database whole.
class TestDALCrash : public QObject
{
    Q_OBJECT

private slots:
    void killedWhileStoringLeavesAConsistentDatabase()
    {
        QTemporaryDir root;
        const QString database = root.filePath(u"private/"_s + DAL::DATABASE_NAME);
        QSet<QString> confirmedAttempts;
        QSet<QString> confirmedUsers;
        QRandomGenerator random(20150905);
        for (int run = 0; run < RUNS; ++run) {
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(),
                        {u"--store-until-killed"_s, root.path(), QString::number(run)});
            QVERIFY(child.waitForStarted());
            // Killed once it has confirmed a random number of stores, somewhere in the next one;
            // or, with none, as it starts.
            const qsizetype stores = random.bounded(0, 40);
            QByteArray output;
            // Counting newlines counts finished reports. The wait returns false on a timeout or
            // once the child has ended, so a stuck child cannot hang the test.
            while (output.count('\n') < stores && !output.contains("E ") &&
                   child.waitForReadyRead(REPORT_LIMIT_MS))
                output += child.readAllStandardOutput();
            child.kill();
            QVERIFY(child.waitForFinished());
            // Stores confirmed after the last read but before the kill count too.
            output += child.readAllStandardOutput();

            const QList<QByteArray> lines = output.split('\n');
            for (const QByteArray &line : lines) {
                QVERIFY2(!line.startsWith("E "), line.constData());
                if (line.startsWith("A "))
                    confirmedAttempts.insert(QString::fromUtf8(line.mid(2)));
                else if (line.startsWith("U "))
                    confirmedUsers.insert(QString::fromUtf8(line.mid(2)));
            }
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
            if (!QFile::exists(database))
                continue;

            SideConnection side(database);
            QCOMPARE(side.dump(u"PRAGMA integrity_check"_s), u"ok"_s);
            const QString stored = side.dump(u"SELECT clicks FROM userVideoAttempts"_s);
            const QStringList storedList = stored.split(u'\n', Qt::SkipEmptyParts);
            const QSet<QString> storedAttempts(storedList.cbegin(), storedList.cend());
            QVERIFY2(storedAttempts.contains(confirmedAttempts), qPrintable(QString::number(run)));
            const QStringList userList =
                side.dump(u"SELECT remoteId FROM users"_s).split(u'\n', Qt::SkipEmptyParts);
            QVERIFY(QSet<QString>(userList.cbegin(), userList.cend()).contains(confirmedUsers));

            // No half user: every user has all of its clip rows.
            QCOMPARE(side.dump(u"SELECT count(*) FROM users u WHERE "
                               "(SELECT count(*) FROM userVideos WHERE userId = u.id) != %1"_s.arg(
                                   CLIP_HAZARDS.size())),
                     u"0"_s);
            // No attempt without its summary refresh: each summary mirrors its clip's latest attempt.
            QCOMPARE(
                side.dump(u"SELECT count(*) FROM userVideos uv JOIN userVideoAttempts a ON a.id = "
                          "(SELECT id FROM userVideoAttempts WHERE userVideoId = uv.id "
                          "ORDER BY attemptDate DESC, id ASC LIMIT 1) "
                          "WHERE uv.lastScore != a.score OR uv.lastClicks != a.clicks "
                          "OR uv.lastHasCheated != a.hasCheated OR uv.lastAttemptDate != a.attemptDate"_s),
                u"0"_s);
            // Clips without an attempt drop out of the join above, so their summaries are checked
            // here for still holding the initial values.
            QCOMPARE(side.dump(u"SELECT count(*) FROM userVideos uv WHERE NOT EXISTS "
                               "(SELECT 1 FROM userVideoAttempts WHERE userVideoId = uv.id) "
                               "AND (lastAttemptDate != 0 OR lastScore != 0 OR lastClicks != '')"_s),
                     u"0"_s);
        }
        qInfo("%lld attempts and %lld users confirmed before the kills", qint64(confirmedAttempts.size()),
              qint64(confirmedUsers.size()));
        // Guards against runs that confirm next to nothing, in which the checks above would pass
        // without testing much.
        QVERIFY(confirmedAttempts.size() > RUNS);
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Must come before the test runner, which would take the child's arguments for its own
    // options.
    if (argc == 4 && qstrcmp(argv[1], "--store-until-killed") == 0)
        return storeUntilKilled(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    TestDALCrash test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dalcrash.moc"
