/*
 * Runs the video file management screen against a local service that can be told to fail, and
 * compares what lands on disk with the files the service sends. Each test gets its own service and
 * app, prepared with the same account and catalogue; a run is started from the view and is over
 * when an alert shows, whether it went well or not. The program can also start itself a second
 * time as a child process, which halts in the middle of a download so that the parent can kill it
 * and look at what is left.
 */
#include "ServiceFixture.h"
#include "StudyScreensFixture.h"
#include "TestScreens.h"

#include "classes/AppUtils.h"
#include "classes/DateUtils.h"
#include "classes/LoadVideoGroupsXML.h"
#include "platform/Clock.h"
#include "platform/ViewNavigator.h"
#include "views/HelpView.h"
#include "views/private_zone/LZVideoFileManagementView.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <sys/resource.h>
#include <system_error>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
// Time here depends on how often it is read and not on how long anything takes: two readings are
// at least 10 ms apart, so a speed worked out between them has no zero to divide by. Real waiting
// has to be measured by other means, as the deletion test does.
class SteppingClock final : public Clock
{
public:
    explicit SteppingClock(qint64 msecsSinceEpoch) : m_msecs(msecsSinceEpoch) {}
    // The count is mutable because reading the time is const in Clock. The step comes before the
    // answer, so the first reading is already 10 past the starting value.
    qint64 currentMSecsSinceEpoch() const override { return m_msecs += 10; }

private:
    mutable qint64 m_msecs;
};

// Both sides are given this account, the service as one it knows and the app as its current user,
// so the requests are accepted.
const ServiceAccount ACCOUNT{101, u"demo"_s, u"secret"_s, u"Sam"_s, u"Learner"_s, u"Car"_s};
const QString VIDEO_HANDLER = u"GetVideoFile.ashx"_s;
// The longest a single wait may last, not the time a run is expected to take.
constexpr int RUN_LIMIT_MS = 180000;

// The file the service sends for a video.
QString servedFile(const HPTVideo &video)
{
    return QDir(QString::fromUtf8(HP_VIDEO_SERVICE_FOLDER))
        .filePath(u"assets/videos/"_s + AppUtils::getVolumeSubFolder(video) + video.filenameWithExtButNoPath);
}

// A file that cannot be opened reads as empty, so a missing download differs from a served file
// that has any bytes.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Points the app at the service as the given account and loads the build's catalogue.
QString prepareApp(VELKHazardPerceptionVideoPlayerMobile2 &app, const ServiceFixture &service, User2Ptr &user)
{
    // Gives back an empty text when all went well and the error otherwise. The order matters: the
    // catalogue has to be in the app before the user is made, because the user is created with the
    // current volume's video group, and that pointer is dereferenced at once.
    app.setServiceBaseUrls(service.webServiceBaseUrl(), service.videoServiceBaseUrl());
    app.setWebClientSettings(
        {.timeoutMs = 20000, .maxAnswerBytes = 4 * 1024 * 1024, .extraCaFile = ServiceFixture::caFile()});
    LoadVideoGroupsXML::Result catalogue =
        LoadVideoGroupsXML::loadFromFile(QString::fromUtf8(HP_METADATA_FILE));
    if (!catalogue.ok())
        return catalogue.error;
    app.setVideoGroups(catalogue.groups);
    DALResult<User2Ptr> created =
        User2::create(ACCOUNT.id, ACCOUNT.firstName, ACCOUNT.lastName, ACCOUNT.username, ACCOUNT.password, 7,
                      ACCOUNT.testGroupDescription, *AppUtils::getVideoGroupForCurrentVolume());
    if (!created)
        return created.error();
    user = created.value();
    app.setCurrentUser(user);
    return {};
}

// The child of the kill test: downloads into the given folders and stops dead once the first file
// is partly written, for its parent to kill.
int runKilledChild(const QStringList &arguments)
{
    // Expects the five arguments in the order the parent passes them. Exit code 3 means the user
    // could not be made and 4 that the run ended in an alert; when all goes as planned the
    // function does not return, since the process halts inside the event loop.
    const QString appFolder = arguments.at(0), privateFolder = arguments.at(1), cacheFolder = arguments.at(2);
    const QString webServiceBaseUrl = arguments.at(3), videoServiceBaseUrl = arguments.at(4);
    VELKHazardPerceptionVideoPlayerMobile2 app;
    // The folders and the identifier are the ones the parent later gives its own app, so both work
    // out the same paths.
    app.setFileLocations(std::make_shared<FileLocations>(appFolder, privateFolder, cacheFolder,
                                                         u"uk.example.hazardperception"_s));
    app.setServiceBaseUrls(webServiceBaseUrl, videoServiceBaseUrl);
    app.setWebClientSettings(
        {.timeoutMs = 20000, .maxAnswerBytes = 4 * 1024 * 1024, .extraCaFile = ServiceFixture::caFile()});
    LoadVideoGroupsXML::Result catalogue =
        LoadVideoGroupsXML::loadFromFile(QString::fromUtf8(HP_METADATA_FILE));
    app.setVideoGroups(catalogue.groups);
    DALResult<User2Ptr> user =
        User2::create(ACCOUNT.id, ACCOUNT.firstName, ACCOUNT.lastName, ACCOUNT.username, ACCOUNT.password, 7,
                      {}, *AppUtils::getVideoGroupForCurrentVolume());
    if (!user)
        return 3;
    app.setCurrentUser(user.value());
    LZVideoFileManagementView view;
    // A run that ends before the first file is partly written tells the parent why.
    QObject::connect(&app, &VELKHazardPerceptionVideoPlayerMobile2::alertPopupChanged, &app, [&app] {
        if (app.alertPopup()) {
            // The parent forwards this stream, so the text shows up in the output of the test.
            std::cerr << qPrintable(app.alertPopup()->message()) << std::endl;
            QCoreApplication::exit(4);
        }
    });
    QObject::connect(&app, &VELKHazardPerceptionVideoPlayerMobile2::busyIndicatorPopupChanged, &app, [&app] {
        // The signal also comes when the popup goes away, and then there is none to connect to.
        BusyIndicatorPopup *busy = app.busyIndicatorPopup();
        if (!busy)
            return;
        QObject::connect(busy, &BusyIndicatorPopup::progressChanged, busy, [busy] {
            // At zero nothing of the file has been written yet, and halting then would leave the
            // parent no part to look at.
            if (busy->itemProgress() <= 0)
                return;
            // The line has to be flushed, as endl does: the process halts straight after it, and
            // text still in the buffer would not reach the parent.
            std::cout << "writing" << std::endl;
            // pause returns after a signal has been handled, hence the loop. While it lasts no
            // event is processed, so the file can be neither finished, renamed nor removed.
            for (;;)
                ::pause();
        });
    });
    // Started after the connections are made, so that the first popup and its first progress are
    // not missed.
    view.downloadFiles();
    return QCoreApplication::exec();
}
} // namespace

// Video file management against the stand-in service on loopback: the whole run, what it asks,
// what the busy indicator shows, how each failure ends it, deletion, and a run killed mid-file.
class TestLZVideoFileManagement : public QObject
{
    Q_OBJECT

    // Every look at the time finds it 10 ms on, so that a speed can be measured however fast the
    // bytes come.
    SteppingClock clock{1'700'000'000'000};
    // One for each test, so the log of requests starts empty and a fault set by one test does not
    // reach the next.
    std::unique_ptr<ServiceFixture> service;
    std::unique_ptr<StudyScreensFixture> screens;
    User2Ptr user;
    QList<HPTVideoPtr> videos;

    VELKHazardPerceptionVideoPlayerMobile2 &app() { return screens->app(); }
    // Pushes the view straight onto the second tab, with no user action leading to it. Files a
    // test wants found must be in place beforehand.
    LZVideoFileManagementView *open()
    {
        app().showVideosTab();
        app().tabbedNavigator()->tabs().at(1)->pushView<LZVideoFileManagementView>();
        return screens->activeViewAs<LZVideoFileManagementView>();
    }
    QString message() { return app().alertPopup() ? app().alertPopup()->message() : QString(); }
    // Keeps the event loop turning while it waits, which is what lets the download go on. An alert
    // left over from an earlier step would end the wait at once, so a test that waits twice has to
    // close the first one.
    bool waitForAlert()
    {
        return QTest::qWaitFor([this] { return app().alertPopup() != nullptr; }, RUN_LIMIT_MS);
    }
    QString downloaded(int index) const { return AppUtils::getDownloadedVideoFilePath(*videos.at(index)); }
    // Every file of the download folder, links and parts included.
    QStringList filesOnDisk() const
    {
        QStringList files;
        for (const QFileInfo &entry : AppUtils::getAllDownloadedFiles())
            if (!entry.isDir())
                files.append(entry.filePath());
        // Sorted so that lists can be compared whatever order the folder gives.
        files.sort();
        return files;
    }

private slots:
    void initTestCase()
    {
        // Moves the standard locations to test folders, away from the user's own files. It comes
        // before the first app is made, so no path is worked out too early.
        QStandardPaths::setTestModeEnabled(true);
        DateUtils::setClock(&clock);
    }
    void cleanupTestCase() { DateUtils::setClock(nullptr); }
    void init()
    {
        service = std::make_unique<ServiceFixture>(
            ServiceFixture::Options{.accounts = {ACCOUNT},
                                    .attempts = {},
                                    .metadataFile = QString::fromUtf8(HP_METADATA_FILE),
                                    .appFolder = QString::fromUtf8(HP_VIDEO_SERVICE_FOLDER)});
        // The service must be running before prepareApp asks it for its addresses.
        QVERIFY2(service->start(), qPrintable(service->errorString()));
        screens = std::make_unique<StudyScreensFixture>();
        TestScreen::registerTypes(app().viewRegistry(), {u"LZVideosView"_s, u"LZGettingStartedView"_s});
        const QString problem = prepareApp(app(), *service, user);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        app().showPrivateTabs();
        // The order of this list is the order of the downloads, and the tests use its indexes as
        // such: the file at index 0 is the one shown as file 1.
        videos = AppUtils::getVideoListForCurrentVolume();
        QCOMPARE(videos.size(), 43);
    }
    void cleanup()
    {
        // The app goes before the service, so that it does not see its connections break while it
        // is still alive.
        screens.reset();
        service.reset();
        user.reset();
    }

    // A speed of 0 means that none has been measured yet, and the text then leaves the figure out
    // instead of showing 0 KB/s.
    void progressText_data()
    {
        QTest::addColumn<int>("speed");
        QTest::addColumn<QString>("text");
        QTest::newRow("measured") << 250 << u"Downloading file 4 of 41\nat 250 KB/s..."_s;
        QTest::newRow("not yet") << 0 << u"Downloading file 4 of 41\n..."_s;
    }
    void progressText()
    {
        QFETCH(int, speed);
        QFETCH(QString, text);
        QCOMPARE(LZVideoFileManagementView::progressText(4, 41, speed), text);
    }

    // Watches a whole run from outside, through the popup's signals, and afterwards checks the
    // disk and the service's log. Problems met on the way are gathered in a list, because a failed
    // QVERIFY inside a lambda would return from the lambda alone and let the test go on.
    void downloadsEveryFileInOrder()
    {
        LZVideoFileManagementView *view = open();
        QVERIFY(view);
        QCOMPARE(view->title(), u"Video File Management"_s);
        QVERIFY(!view->filesArePresent());

        // Each text as it shows; a text for file n + 1 only once file n is whole under its name.
        QStringList texts;
        QStringList faults;
        qreal lastRun = 0;
        auto onMessage = [&](const QString &text) {
            // The text is looked at when the popup appears and again at each change, so the same
            // one may come twice in a row.
            if (!texts.isEmpty() && texts.last() == text)
                return;
            texts.append(text);
            // The speed may be absent but not 0, as its first digit has to be 1 to 9. "Downloading
            // file 4 of 43", a new line and "at 250 KB/s..." fits, and gives 4 as the number.
            const QRegularExpressionMatch match =
                QRegularExpression(u"^Downloading file (\\d+) of 43\\n(at [1-9]\\d* KB/s)?\\.\\.\\.$"_s)
                    .match(text);
            if (!match.hasMatch()) {
                faults.append(u"text: "_s + text);
                return;
            }
            const int number = match.captured(1).toInt();
            // For file 4 this looks at indexes 0, 1 and 2. They are read under their final names,
            // so a file still waiting to be renamed counts as not whole.
            for (int done = 0; done < number - 1; ++done) {
                if (contentsOf(downloaded(done)) != contentsOf(servedFile(*videos.at(done))))
                    faults.append(u"file %1 is not whole when file %2 starts"_s.arg(done + 1).arg(number));
            }
        };
        connect(&app(), &VELKHazardPerceptionVideoPlayerMobile2::busyIndicatorPopupChanged, this, [&] {
            BusyIndicatorPopup *busy = app().busyIndicatorPopup();
            if (!busy)
                return;
            // The popup may already carry its first text when it appears, and no change signal
            // would tell of that one.
            onMessage(busy->message());
            // busy is copied into the inner lambdas because it is a local of the outer one, which
            // has returned by the time they run.
            connect(busy, &SkinnablePopup::messageChanged, this, [&, busy] { onMessage(busy->message()); });
            connect(busy, &BusyIndicatorPopup::progressChanged, this, [&, busy] {
                if (busy->runProgress() < lastRun)
                    faults.append(u"the run's bar went back"_s);
                lastRun = busy->runProgress();
            });
        });

        view->downloadFiles();
        QVERIFY(waitForAlert());
        QCOMPARE(message(), LZVideoFileManagementView::MESSAGE_DOWNLOAD_COMPLETE);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        QCOMPARE(texts.first(), u"Downloading file 1 of 43\n..."_s);
        QVERIFY(texts.last().startsWith(u"Downloading file 43 of 43\n"));
        QVERIFY(!texts.filter(u"KB/s"_s).isEmpty());
        // With 43 files of equal weight, 42 done put the bar at about 0.977. Anything above that
        // shows it moved on during the last file.
        QVERIFY(lastRun > 42.0 / 43);
        QVERIFY(view->filesArePresent());
        QCOMPARE(view->numberOfVideosDownloaded(), 43);

        // Every file byte for byte, and nothing else left in the folder.
        QStringList expected;
        for (int i = 0; i < videos.size(); ++i) {
            QCOMPARE(contentsOf(downloaded(i)), contentsOf(servedFile(*videos.at(i))));
            expected.append(downloaded(i));
        }
        expected.sort();
        QCOMPARE(filesOnDisk(), expected);

        // The requests, in list order, with the profile fields for the introduction only.
        const QJsonArray requests = service->requests();
        // Exactly one request for each file, so nothing was fetched twice or asked for in passing.
        QCOMPARE(requests.size(), videos.size());
        for (int i = 0; i < videos.size(); ++i) {
            QCOMPARE(requests.at(i)[u"handler"_s].toString(), VIDEO_HANDLER);
            const QJsonObject fields = requests.at(i)[u"fields"_s].toObject();
            QCOMPARE(fields[u"Username"_s].toString(), ACCOUNT.username);
            QCOMPARE(fields[u"Password"_s].toString(), u"<password ok>"_s);
            QCOMPARE(fields[u"VideoId"_s].toString(), QString::number(videos.at(i)->id));
            // The introduction is known by its id. Its request carries the two profile fields on
            // top of the name, password and video id, so five in all; the others have three.
            const bool introduction = videos.at(i)->id == 474;
            QCOMPARE(fields[u"BaseClientProfileAlias"_s].toString(),
                     introduction ? u"DESKTOP_FLV"_s : QString());
            QCOMPARE(fields[u"ClientProfileAlias"_s].toString(),
                     introduction ? u"DESKTOP_FLV_MEDIUM"_s : QString());
            QCOMPARE(fields.size(), introduction ? 5 : 3);
        }
    }

    // Without a length the app cannot tell beforehand how much is to come and has to take the end
    // of the answer as the end of the file. The fault is set for 43 requests, one for each file,
    // so no download has a length to go by.
    void answerWithoutALengthEndsTheFile()
    {
        QVERIFY(service->addFault(
            {{u"handler"_s, VIDEO_HANDLER}, {u"action"_s, u"no-length"_s}, {u"times"_s, 43}}));
        LZVideoFileManagementView *view = open();
        view->downloadFiles();
        QVERIFY(waitForAlert());
        QCOMPARE(message(), LZVideoFileManagementView::MESSAGE_DOWNLOAD_COMPLETE);
        for (int i = 0; i < videos.size(); ++i)
            QCOMPARE(contentsOf(downloaded(i)), contentsOf(servedFile(*videos.at(i))));
        QVERIFY(view->filesArePresent());
    }

    // A connection cut after 100000 bytes and an answer of 503 are quite different to the client,
    // but the user is told the same and the same files are left.
    void networkFailureInTheThirdFile_data()
    {
        QTest::addColumn<QJsonObject>("fault");
        QTest::newRow("connection lost")
            << QJsonObject{{u"action"_s, u"close-after-bytes"_s}, {u"bytes"_s, 100000}};
        QTest::newRow("service error") << QJsonObject{{u"action"_s, u"status"_s}, {u"status"_s, 503}};
    }
    void networkFailureInTheThirdFile()
    {
        QFETCH(QJsonObject, fault);
        fault[u"handler"_s] = VIDEO_HANDLER;
        // Lets two requests through and strikes the third, so there are whole files to keep as
        // well as one to clear away.
        fault[u"skip"_s] = 2;
        QVERIFY(service->addFault(fault));
        LZVideoFileManagementView *view = open();
        view->downloadFiles();
        QVERIFY(waitForAlert());
        QCOMPARE(message(), LZVideoFileManagementView::MESSAGE_NETWORK_ERROR);
        QVERIFY(!view->filesArePresent());
        // The first two stay; of the third nothing is left, under its name or any other.
        QTRY_COMPARE(filesOnDisk(), (QStringList{downloaded(0), downloaded(1)}));
        QCOMPARE(contentsOf(downloaded(1)), contentsOf(servedFile(*videos.at(1))));
        // The run stops at the first failure: the file is not asked for again and the fourth is
        // not begun.
        QCOMPARE(service->requests().size(), 3);
        QVERIFY(!app().busyIndicatorPopup());

        // What the run kept can be deleted from the group of missing files too.
        QVERIFY(view->downloadedFilesArePresent());
        // The alert about the network has to go first, or the next wait would find it and end
        // before anything was deleted.
        app().closeAllPopups();
        view->deleteFiles();
        QVERIFY(waitForAlert());
        QCOMPARE(message(), LZVideoFileManagementView::MESSAGE_DELETED);
        QVERIFY(filesOnDisk().isEmpty());
        QVERIFY(!view->downloadedFilesArePresent());
    }

    // Each obstacle is paired with the errno it brings about, from which the expected platform
    // text is looked up.
    void fileErrorShowsThePlatformsText_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<int>("error");
        QTest::newRow("the file system takes no more") << u"limit"_s << EFBIG;
        QTest::newRow("a file where the folder goes") << u"file"_s << ENOTDIR;
    }
    void fileErrorShowsThePlatformsText()
    {
        QFETCH(QString, obstacle);
        QFETCH(int, error);
        LZVideoFileManagementView *view = open();
        rlimit previous{};
        // Read for both obstacles, since the limit is put back below whichever of them was set up.
        getrlimit(RLIMIT_FSIZE, &previous);
        if (obstacle == u"limit") {
            // A file may grow only so far, as on a full disk; the signal would end the test.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit small = previous;
            // Only the soft limit is lowered, to 64 KB. The hard one stays as it was, so the
            // process may raise the soft limit again afterwards.
            small.rlim_cur = 64 * 1024;
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        } else {
            // Above the download folder, where clearing it does not reach.
            QFile blocker(QFileInfo(QDir::cleanPath(AppUtils::getDownloadFolder())).path());
            QVERIFY(QDir().mkpath(QFileInfo(blocker.fileName()).path()));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        view->downloadFiles();
        // The outcome is kept and checked after the limit is back. A QVERIFY here would return on
        // failure and leave the rest of the tests under the small limit.
        const bool alerted = waitForAlert();
        setrlimit(RLIMIT_FSIZE, &previous);
        QVERIFY(alerted);
        const QString platform = QString::fromLocal8Bit(std::strerror(error));
        QVERIFY2(message().startsWith(LZVideoFileManagementView::MESSAGE_FILE_ERROR) &&
                     message().contains(platform),
                 qPrintable(message()));
        QVERIFY(!view->filesArePresent());
        QTRY_VERIFY(filesOnDisk().filter(u".part"_s).isEmpty());
    }

    void deletionWaitsThenEmptiesTheFolder()
    {
        // Copies the files into place instead of downloading them. This comes before the view is
        // opened, which then has to find them on disk.
        for (int i = 0; i < videos.size(); ++i) {
            QVERIFY(QDir().mkpath(QFileInfo(downloaded(i)).path()));
            QVERIFY(QFile::copy(servedFile(*videos.at(i)), downloaded(i)));
        }
        LZVideoFileManagementView *view = open();
        QVERIFY(view->filesArePresent());
        // A QElapsedTimer measures real time; the stepping clock would only count how often it was
        // read.
        QElapsedTimer waited;
        waited.start();
        view->deleteFiles();
        QVERIFY(app().busyIndicatorPopup());
        QCOMPARE(app().busyIndicatorPopup()->message(), LZVideoFileManagementView::MESSAGE_DELETING);
        // The busy indicator is up but the first file is still there, so the wait comes before the
        // deletion and not after it.
        QVERIFY(QFile::exists(downloaded(0)));
        QVERIFY(waitForAlert());
        // The 50 ms of slack allow for a timer that fires a little early.
        QVERIFY2(waited.elapsed() >= LZVideoFileManagementView::DELETE_DELAY_MS - 50,
                 qPrintable(QString::number(waited.elapsed()) + message()));
        QCOMPARE(message(), LZVideoFileManagementView::MESSAGE_DELETED);
        QVERIFY(!app().busyIndicatorPopup());
        // Asks the folder itself, so a subfolder left empty would count as a remnant too;
        // filesOnDisk leaves folders out.
        QVERIFY(QDir(AppUtils::getDownloadFolder()).isEmpty());
        QVERIFY(!view->filesArePresent());
    }

    void helpAndBack()
    {
        LZVideoFileManagementView *view = open();
        view->showHelp();
        auto *help = screens->activeViewAs<LZVideoFileManagementHelpView>();
        QVERIFY(help);
        QCOMPARE(help->title(), u"Help"_s);
        QVERIFY(!help->helpText().isEmpty());
    }

    // A real process is killed, because the point is what stays on disk when no code gets to run
    // afterwards. The part file has a name of its own and takes the video's name only when
    // finished, so a broken file cannot pass for a whole one.
    void killedMidFileLeavesNothingPresent()
    {
        QTemporaryDir folders;
        const QString appFolder = folders.filePath(u"app"_s);
        const QString privateFolder = folders.filePath(u"private"_s);
        const QString cacheFolder = folders.filePath(u"cache"_s);
        // The child starts with bare folders, so the database it opens has to be put among its
        // assets first.
        QVERIFY(
            QDir().mkpath(QDir(appFolder).filePath(VELKHazardPerceptionVideoPlayerMobile2::FOLDER_ASSETS)));
        QVERIFY(QFile::copy(QString::fromUtf8(HP_DATABASE_FILE),
                            QDir(appFolder).filePath(VELKHazardPerceptionVideoPlayerMobile2::FOLDER_ASSETS +
                                                     u'/' + DAL::DATABASE_NAME)));
        QProcess child;
        // The child is this same program; main sees the flag and runs the child's part in place of
        // the tests.
        child.setProgram(QCoreApplication::applicationFilePath());
        child.setArguments({u"--killed-child"_s, appFolder, privateFolder, cacheFolder,
                            service->webServiceBaseUrl(), service->videoServiceBaseUrl()});
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start();
        QVERIFY(child.waitForStarted());
        QByteArray said;
        // The word may arrive in pieces, so the output is gathered until it is complete. The loop
        // also ends when nothing comes within the limit or the child has gone, and the checks
        // below tell these cases apart.
        while (!said.contains("writing") && child.waitForReadyRead(RUN_LIMIT_MS))
            said += child.readAllStandardOutput();
        QCOMPARE(child.state(), QProcess::Running);
        QVERIFY(said.contains("writing"));

        // The child's files, seen through an app over the same folders.
        app().setFileLocations(std::make_shared<FileLocations>(appFolder, privateFolder, cacheFolder,
                                                               u"uk.example.hazardperception"_s));
        const QString target = downloaded(0);
        const qint64 whole = QFileInfo(servedFile(*videos.at(0))).size();
        // The size of a file that does not exist is 0, so asking for more than 0 also proves that
        // the part is there.
        const qint64 part = QFileInfo(target + u".part"_s).size();
        // Written in part or even whole, but not yet renamed: either way it is not the video.
        QVERIFY2(part > 0 && part <= whole, qPrintable(QString::number(part)));
        QVERIFY(!QFile::exists(target));

        // On Unix this is SIGKILL, which a process cannot handle, so nothing in the child can tidy
        // up.
        child.kill();
        QVERIFY(child.waitForFinished());
        // Shows that the kill ended the child and that it had not left by itself with one of its
        // exit codes.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        // The next run of the app: the introduction is missing, and a download starts it afresh.
        AppUtils::resetFilePresentFlags();
        AppUtils::loadFilePresentFlags();
        QVERIFY(!videos.at(0)->isFilePresent);
        QVERIFY(!AppUtils::areAllFilesPresent());
        QVERIFY(!AppUtils::isVideoFilePresent(*videos.at(0)));
    }
};

// Written out instead of QTEST_MAIN because the program has two roles, and which one it takes must
// be settled before the test library sees the arguments.
int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // Seven counts the program's name, the flag and the five values for the child. mid(2) drops
    // the first two, so runKilledChild finds the app folder at 0.
    if (arguments.size() == 7 && arguments.at(1) == u"--killed-child")
        return runKilledChild(arguments.mid(2));
    TestLZVideoFileManagement test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_lzvideofilemanagement.moc"
