/*
 * Runs the download against a local HTTPS service and checks the files on disk, the signals and
 * the requests the service saw. For each test row init() starts a new service and client and picks
 * three videos from the catalogue; makeRun() then ties a run to both, and cleanup() empties the
 * folder the tests share. A test first sets up what the service or disk should do wrong, then
 * attaches its spies, and calls start() last. From there the event loop drives everything, so
 * results are read only after a wait. The expected bytes come straight from the folder the service
 * serves from, or from memory in the slow disk test.
 */
#include "ServiceFixture.h"

#include "classes/CarriedVideoFiles.h"
#include "classes/LoadVideoGroupsXML.h"
#include "platform/AsyncFileWriter.h"
#include "webservice/VideoDownloadRun.h"
#include "webservice/WebClient.h"

#include <QDir>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

using namespace Qt::StringLiterals;

namespace {
// The service is started with this account and the runs log in with it, so only the test that
// sends another password meets a refusal.
const ServiceAccount ACCOUNT{101, u"demo"_s, u"secret"_s, u"Sam"_s, u"Learner"_s, u"Car"_s};
const QString VIDEO_HANDLER = u"GetVideoFile.ashx"_s;
// An upper bound for a run that hangs. The waits end as soon as their signal comes, so a large
// value costs nothing when a test passes.
constexpr int RUN_LIMIT_MS = 120000;
constexpr int VOLUME_NUMBER = CarriedVideoFiles::VOLUME_NUMBER;

// A file that can't be opened reads as empty, so a missing target differs from a served video that
// has bytes, and the comparison fails without a separate check for existence.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// The download run on its own, with no screen and no application object: a client, the stand-in
// service over real TLS, and a list of files. What it fetches, what it reports, how it ends.
class TestVideoDownloadRun : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServiceFixture> service;
    std::unique_ptr<WebClient> client;
    QTemporaryDir folder;
    // The first three videos of the volume and the file the service sends for each.
    QList<HPTVideoPtr> videos;

    // The path must match the layout below the service's appFolder, since this reads the source
    // file itself and not what came over the network.
    QString served(int index) const
    {
        const HPTVideo &video = *videos.at(index);
        return QDir(QString::fromUtf8(HP_VIDEO_SERVICE_FOLDER))
            .filePath(u"assets/videos/"_s + CarriedVideoFiles::volumeSubFolder(video) +
                      video.filenameWithExtButNoPath);
    }
    // Targets are named by their place in the list, so 0.mp4 is the first file asked for, and the
    // names left in the folder tell how far a run got.
    QString target(int index) const { return folder.filePath(u"%1.mp4"_s.arg(index)); }
    QList<VideoDownloadRun::File> files() const
    {
        QList<VideoDownloadRun::File> list;
        for (int i = 0; i < videos.size(); ++i)
            list.append({videos.at(i)->id, target(i)});
        return list;
    }
    // Sorted, so that a comparison with a fixed list doesn't hang on the directory's own order.
    // Listing the whole folder, not just the expected names, also shows a partial file left under
    // another name.
    QStringList filesInFolder() const
    {
        QStringList names = QDir(folder.path()).entryList(QDir::Files);
        names.sort();
        return names;
    }
    // The address is read from the running service, so call this after the service has started or
    // been replaced. The run is handed the client by reference; each test holds its run in a local
    // variable, which is gone before cleanup() resets the client.
    std::unique_ptr<VideoDownloadRun> makeRun()
    {
        return std::make_unique<VideoDownloadRun>(*client, service->videoServiceBaseUrl(), VOLUME_NUMBER);
    }

private slots:
    // Qt Test calls this before each data row as well as before each plain test, so a fault or
    // switch set in one row can't reach the next.
    void init()
    {
        service = std::make_unique<ServiceFixture>(
            ServiceFixture::Options{.accounts = {ACCOUNT},
                                    .attempts = {},
                                    .metadataFile = QString::fromUtf8(HP_METADATA_FILE),
                                    .appFolder = QString::fromUtf8(HP_VIDEO_SERVICE_FOLDER)});
        QVERIFY2(service->start(), qPrintable(service->errorString()));
        WebClient::Settings settings;
        // The service's certificate is vouched for by the fixture's own CA, which the client has
        // to be told about for the TLS handshake to succeed.
        settings.extraCaFile = ServiceFixture::caFile();
        client = std::make_unique<WebClient>(settings);
        LoadVideoGroupsXML::Result catalogue =
            LoadVideoGroupsXML::loadFromFile(QString::fromUtf8(HP_METADATA_FILE));
        QVERIFY2(catalogue.ok(), qPrintable(catalogue.error));
        const HPTVideoLinkPtr first = catalogue.groups.at(VOLUME_NUMBER)->videoLinks.at(0);
        const HPTVideoLinkPtr second = catalogue.groups.at(VOLUME_NUMBER)->videoLinks.at(1);
        // The order matters: index 0 is the file that must survive a failure in the second, and
        // served(), target() and files() all count by this list.
        videos = {first->testModeVideo, first->learnModeVideo, second->testModeVideo};
        QVERIFY(folder.isValid());
    }
    // Runs after a failed test too, so early returns from the check macros need no tidying of
    // their own.
    void cleanup()
    {
        client.reset();
        service.reset();
        // The folder lives as long as the test object. A 0.mp4 left here would break the exact
        // file lists that the next test compares.
        for (const QString &name : QDir(folder.path()).entryList(QDir::Files))
            QFile::remove(folder.filePath(name));
    }

    void fetchesEachFileWholeBeforeTheNext()
    {
        std::unique_ptr<VideoDownloadRun> run = makeRun();
        // Problems are gathered here and checked after the wait, because a QVERIFY inside the
        // lambda would return from the lambda only and let the test run on.
        QStringList faults;
        int lastDone = 0;
        connect(run.get(), &VideoDownloadRun::progressChanged, this, [&] {
            const int done = run->numberOfVideosDownloaded();
            // An unchanged count is fine, since progress may be reported many times during one
            // file; only a fall is a fault.
            if (done < lastDone)
                faults.append(u"the count went back"_s);
            lastDone = done;
            // When the count reaches 1, file 0 is compared with its source; at 2, files 0 and 1
            // are. A count raised before the last bytes were on disk would be caught here.
            for (int i = 0; i < done; ++i) {
                if (contentsOf(target(i)) != contentsOf(served(i)))
                    faults.append(u"file %1 is not whole when file %2 starts"_s.arg(i + 1).arg(done + 1));
            }
            // Both ends of runProgress() are held to 0 and 1, while for fileProgress() only the
            // upper end is checked.
            if (run->runProgress() < 0 || run->runProgress() > 1 || run->fileProgress() > 1)
                faults.append(u"progress out of range"_s);
        });
        // The spies are attached before start(), so that nothing emitted early is missed.
        QSignalSpy completed(run.get(), &VideoDownloadRun::completed);
        QSignalSpy failed(run.get(), &VideoDownloadRun::failed);
        run->start(files(), {ACCOUNT.username, ACCOUNT.password});
        QVERIFY(run->isRunning());
        // wait() sees only signals emitted after it begins. It works here because start() returns
        // with the run still going, as the line before checks.
        QVERIFY(completed.wait(RUN_LIMIT_MS));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        QCOMPARE(failed.size(), 0);
        QVERIFY(!run->isRunning());
        QCOMPARE(run->numberOfVideosDownloaded(), 3);
        for (int i = 0; i < videos.size(); ++i)
            QCOMPARE(contentsOf(target(i)), contentsOf(served(i)));
        // The exact list also shows that no temporary file stays behind after a good run.
        QCOMPARE(filesInFolder(), (QStringList{u"0.mp4"_s, u"1.mp4"_s, u"2.mp4"_s}));
    }

    // Each row spoils the answer to the second video in a different way, and all of them must end
    // as the same kind of failure.
    void failureKeepsTheFilesBefore_data()
    {
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<VideoDownloadRun::Failure>("failure");
        QTest::newRow("connection lost")
            << QJsonObject{{u"action"_s, u"close-after-bytes"_s}, {u"bytes"_s, 30000}}
            << VideoDownloadRun::Failure::Network;
        QTest::newRow("service error") << QJsonObject{{u"action"_s, u"status"_s}, {u"status"_s, 503}}
                                       << VideoDownloadRun::Failure::Network;
        QTest::newRow("redirect without an address")
            << QJsonObject{{u"action"_s, u"status"_s}, {u"status"_s, 302}}
            << VideoDownloadRun::Failure::Network;
        // A 307 repeats the POST with its form, so following it would hand the user name and
        // password to another origin.
        QTest::newRow("307 to another origin") << QJsonObject{{u"action"_s, u"redirect"_s},
                                                              {u"status"_s, 307},
                                                              {u"body"_s, u"https://localhost/x"_s}}
                                               << VideoDownloadRun::Failure::Network;
        // A 302 turns the request into a GET without the form, so a change of host alone would be
        // allowed; here the step down from HTTPS is what rules it out.
        QTest::newRow("302 to plain HTTP") << QJsonObject{{u"action"_s, u"redirect"_s},
                                                          {u"status"_s, 302},
                                                          {u"body"_s, u"http://127.0.0.1/x"_s}}
                                           << VideoDownloadRun::Failure::Network;
        QTest::newRow("no bytes") << QJsonObject{{u"action"_s, u"body"_s}, {u"body"_s, QString()}}
                                  << VideoDownloadRun::Failure::Network;
    }
    void failureKeepsTheFilesBefore()
    {
        QFETCH(QJsonObject, fault);
        QFETCH(VideoDownloadRun::Failure, failure);
        fault[u"handler"_s] = VIDEO_HANDLER;
        // The first video request passes untouched and the second gets the fault, so there is one
        // finished file to keep and one to give up.
        fault[u"skip"_s] = 1;
        QVERIFY(service->addFault(fault));
        std::unique_ptr<VideoDownloadRun> run = makeRun();
        QSignalSpy completed(run.get(), &VideoDownloadRun::completed);
        QSignalSpy failed(run.get(), &VideoDownloadRun::failed);
        run->start(files(), {ACCOUNT.username, ACCOUNT.password});
        QVERIFY(failed.wait(RUN_LIMIT_MS));
        // The first argument of failed() is the kind of failure; the second, read in other tests,
        // is its text.
        QCOMPARE(failed.first().first().value<VideoDownloadRun::Failure>(), failure);
        QCOMPARE(completed.size(), 0);
        QVERIFY(!run->isRunning());
        QCOMPARE(contentsOf(target(0)), contentsOf(served(0)));
        // Polled, because the partial file may disappear only after failed() has been emitted.
        QTRY_COMPARE(filesInFolder(), QStringList{u"0.mp4"_s});
        // One request for the good file and one for the spoiled one: the run neither tries again
        // nor goes on to the third.
        QCOMPARE(service->requests().size(), 2);
    }

    // How a less kind service may send the files: from another host, or without a length. Only
    // an end that the answer itself marks makes a file whole.
    void filesAsALessKindServiceSendsThem_data()
    {
        QTest::addColumn<QJsonObject>("switches");
        QTest::addColumn<bool>("whole");
        QTest::newRow("redirected to a second origin") << QJsonObject{{u"redirectVideos"_s, true}} << true;
        // Without a length or chunks, the end of the body is just the connection closing, which
        // looks the same whether the file is complete or cut. That is why this row and the next
        // both expect a failure.
        QTest::newRow("without a length, closed at the end")
            << QJsonObject{{u"videoEnd"_s, u"close"_s}} << false;
        QTest::newRow("without a length, cut short") << QJsonObject{{u"videoEnd"_s, u"cut"_s}} << false;
    }
    void filesAsALessKindServiceSendsThem()
    {
        QFETCH(QJsonObject, switches);
        QFETCH(bool, whole);
        QVERIFY(service->setSwitches(switches));
        std::unique_ptr<VideoDownloadRun> run = makeRun();
        QSignalSpy completed(run.get(), &VideoDownloadRun::completed);
        QSignalSpy failed(run.get(), &VideoDownloadRun::failed);
        run->start(files(), {ACCOUNT.username, ACCOUNT.password});
        // Waits for either signal, so an unexpected outcome ends the test at once instead of after
        // the full limit. Unlike wait(), it also accepts a signal that has already come.
        QVERIFY(QTest::qWaitFor([&] { return !completed.isEmpty() || !failed.isEmpty(); }, RUN_LIMIT_MS));
        if (!whole) {
            QCOMPARE(failed.size(), 1);
            QCOMPARE(failed.first().first().value<VideoDownloadRun::Failure>(),
                     VideoDownloadRun::Failure::Network);
            // The switch holds from the first request on, so not even 0.mp4 may remain.
            QTRY_VERIFY(filesInFolder().isEmpty());
            return;
        }
        // The message may be evaluated even when the check passes, and first() must not be called
        // on an empty list, hence the second test of isEmpty().
        QVERIFY2(failed.isEmpty(), failed.isEmpty() ? "" : qPrintable(failed.first().at(1).toString()));
        QCOMPARE(completed.size(), 1);
        for (int i = 0; i < videos.size(); ++i)
            QCOMPARE(contentsOf(target(i)), contentsOf(served(i)));
        // The second origin was asked by GET with nothing of the form: no password went there.
        int fetched = 0;
        for (const QJsonValue request : service->requests()) {
            if (request[u"handler"_s].toString() != u"files"_s)
                continue;
            ++fetched;
            QVERIFY(request[u"fields"_s].toObject().isEmpty());
        }
        // Makes sure the loop really looked at three fetches; with no matching request its checks
        // would pass without testing anything.
        QCOMPARE(fetched, 3);
    }

    // A disk slower than the network: the reply is held back, so the network waits for the
    // disk, and reading goes on whenever the disk has caught up, to the last byte.
    void slowDiskHoldsTheNetworkBackAndTheFileStillComesWhole()
    {
        const HPTVideo &video = *videos.at(0);
        // A root of its own with the same layout below it, so the service finds the large file
        // under the usual name. served() still points to the normal folder, so the result is
        // compared with the bytes in memory.
        QTemporaryDir servedRoot;
        const QString servedFile =
            QDir(servedRoot.path())
                .filePath(u"assets/videos/"_s + CarriedVideoFiles::volumeSubFolder(video) +
                          video.filenameWithExtButNoPath);
        QVERIFY(QDir().mkpath(QFileInfo(servedFile).path()));
        // Each word holds its own index, so a piece lost, doubled or out of order shows.
        QByteArray contents(20 * 1024 * 1024, Qt::Uninitialized);
        // 20 MiB gives 5,242,880 words of 4 bytes with no remainder, so every byte of the
        // uninitialized array is written.
        for (quint32 i = 0; i < quint32(contents.size() / 4); ++i)
            std::memcpy(contents.data() + 4 * i, &i, 4);
        QFile file(servedFile);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size());
        // Closing flushes QFile's buffer; without it the service could read a file that lacks its
        // end.
        file.close();
        // Replaces the service from init(). The run has to be made after this, as it takes its
        // address from the new one; the client can stay.
        service = std::make_unique<ServiceFixture>(
            ServiceFixture::Options{.accounts = {ACCOUNT},
                                    .attempts = {},
                                    .metadataFile = QString::fromUtf8(HP_METADATA_FILE),
                                    .appFolder = servedRoot.path()});
        QVERIFY2(service->start(), qPrintable(service->errorString()));

        AsyncFileWriter::setWriteRateForTests(8 * 1024 * 1024);
        // The rate is a static setting that outlasts this test. The guard resets it even when a
        // check returns early, so later tests aren't slowed.
        const auto restore = qScopeGuard([] { AsyncFileWriter::setWriteRateForTests(0); });
        std::unique_ptr<VideoDownloadRun> run = makeRun();
        QSignalSpy completed(run.get(), &VideoDownloadRun::completed);
        QSignalSpy failed(run.get(), &VideoDownloadRun::failed);
        run->start({{video.id, target(0)}}, {ACCOUNT.username, ACCOUNT.password});
        QVERIFY(QTest::qWaitFor([&] { return !completed.isEmpty() || !failed.isEmpty(); }, RUN_LIMIT_MS));
        QVERIFY2(failed.isEmpty(), failed.isEmpty() ? "" : qPrintable(failed.first().at(1).toString()));
        QVERIFY(contentsOf(target(0)) == contents);
    }

    // While a fast link's bytes go to the writer a whole piece at a time, a slow link's smaller
    // arrivals still reach the file, and the progress shown, as they come.
    void slowLinkShowsItsProgressBeforeAWholePieceHasCome()
    {
        const qint64 size = QFileInfo(served(0)).size();
        // A video smaller than one piece would make the test meaningless, as its progress could
        // never reach a whole piece.
        QVERIFY(size > VideoDownloadRun::PIECE_BYTES);
        // Each portion is a quarter of a piece and the pause after it is two move intervals, so
        // there is time to pass on one portion before the next comes, and four are needed to fill
        // a piece.
        QVERIFY(service->addFault({{u"handler"_s, VIDEO_HANDLER},
                                   {u"action"_s, u"trickle"_s},
                                   {u"bytes"_s, VideoDownloadRun::PIECE_BYTES / 4},
                                   {u"delayMs"_s, 2 * VideoDownloadRun::MOVE_INTERVAL_MS}}));
        std::unique_ptr<VideoDownloadRun> run = makeRun();
        qreal firstShown = 0;
        connect(run.get(), &VideoDownloadRun::progressChanged, this, [&] {
            // Keeps the first progress that isn't zero, and only while the file is unfinished. If
            // nothing is reported before the end, the value stays 0 and the check below fails.
            if (firstShown == 0 && run->numberOfVideosDownloaded() == 0)
                firstShown = run->fileProgress();
        });
        QSignalSpy completed(run.get(), &VideoDownloadRun::completed);
        QSignalSpy failed(run.get(), &VideoDownloadRun::failed);
        run->start({{videos.at(0)->id, target(0)}}, {ACCOUNT.username, ACCOUNT.password});
        QVERIFY(QTest::qWaitFor([&] { return !completed.isEmpty() || !failed.isEmpty(); }, RUN_LIMIT_MS));
        QVERIFY2(failed.isEmpty(), failed.isEmpty() ? "" : qPrintable(failed.first().at(1).toString()));
        // The fraction is turned back into bytes. For a video of four pieces, one portion shows as
        // 1/16, a quarter of a piece, and passes; waiting for a whole piece would first show 1/4
        // and fail.
        QVERIFY2(firstShown > 0 && firstShown * qreal(size) < qreal(VideoDownloadRun::PIECE_BYTES),
                 qPrintable(u"first shown at %1 of %2 bytes"_s.arg(firstShown * qreal(size)).arg(size)));
        QCOMPARE(contentsOf(target(0)), contentsOf(served(0)));
    }

    // The counterpart to the answers without a length that must fail: here the closing chunk marks
    // the end, so the missing length does no harm. The fault is set for three times, once for each
    // video.
    void chunkedAnswerWithItsLastChunkIsWhole()
    {
        QVERIFY(service->addFault(
            {{u"handler"_s, VIDEO_HANDLER}, {u"action"_s, u"no-length"_s}, {u"times"_s, 3}}));
        std::unique_ptr<VideoDownloadRun> run = makeRun();
        QSignalSpy completed(run.get(), &VideoDownloadRun::completed);
        run->start(files(), {ACCOUNT.username, ACCOUNT.password});
        QVERIFY(completed.wait(RUN_LIMIT_MS));
        for (int i = 0; i < videos.size(); ++i)
            QCOMPARE(contentsOf(target(i)), contentsOf(served(i)));
    }

    void refusedCredentialsAreANetworkFailure()
    {
        std::unique_ptr<VideoDownloadRun> run = makeRun();
        QSignalSpy failed(run.get(), &VideoDownloadRun::failed);
        run->start(files(), {ACCOUNT.username, u"wrong"_s});
        QVERIFY(failed.wait(RUN_LIMIT_MS));
        QCOMPARE(failed.first().first().value<VideoDownloadRun::Failure>(),
                 VideoDownloadRun::Failure::Network);
        // Nothing the service sends with its refusal may stay on disk under a video's name.
        QTRY_VERIFY(filesInFolder().isEmpty());
    }

    void fileWithoutAPlaceFailsAsAFileError()
    {
        std::unique_ptr<VideoDownloadRun> run = makeRun();
        QSignalSpy failed(run.get(), &VideoDownloadRun::failed);
        QList<VideoDownloadRun::File> list = files();
        // Only the second file lacks a path, so the first is still fetched and kept, and the
        // failure comes when the run reaches the second.
        list[1].targetPath.clear();
        run->start(list, {ACCOUNT.username, ACCOUNT.password});
        QVERIFY(failed.wait(RUN_LIMIT_MS));
        QCOMPARE(failed.first().first().value<VideoDownloadRun::Failure>(), VideoDownloadRun::Failure::File);
        // The text has to name the video by its id, so that the report tells which file failed.
        QVERIFY(failed.first().at(1).toString().contains(QString::number(videos.at(1)->id)));
        QCOMPARE(filesInFolder(), QStringList{u"0.mp4"_s});
    }

    void cancelStopsWithoutAReport()
    {
        std::unique_ptr<VideoDownloadRun> run = makeRun();
        QSignalSpy completed(run.get(), &VideoDownloadRun::completed);
        QSignalSpy failed(run.get(), &VideoDownloadRun::failed);
        QSignalSpy progress(run.get(), &VideoDownloadRun::progressChanged);
        run->start(files(), {ACCOUNT.username, ACCOUNT.password});
        // Called before the event loop has run again, so the request is still open when it is
        // dropped.
        run->cancel();
        QVERIFY(!run->isRunning());
        // Gives a late signal the time to arrive; checking at once would pass even if the
        // cancelled request reported afterwards.
        QTest::qWait(300);
        QCOMPARE(completed.size() + failed.size(), 0);
        QTRY_VERIFY(filesInFolder().isEmpty());
    }
};

// Supplies a main() with a QCoreApplication, enough for the event loop without a display. The moc
// file is included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestVideoDownloadRun)
#include "tst_videodownloadrun.moc"
