// One 200 MiB video file from the stand-in service on loopback, through the file management
// screen, once as the disk goes and once with the file writer slowed to 20 MiB/s (the network then
// waits for the disk), beside curl fetching the same address in the same run. Reports the app's
// throughput, curl's, their ratio, and how far the app's peak memory rose above where it stood.
#include "ServiceFixture.h"

#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "classes/AppUtils.h"
#include "classes/LoadVideoGroupsXML.h"
#include "platform/AsyncFileWriter.h"
#include "platform/FileLocations.h"
#include "views/private_zone/LZVideoFileManagementView.h"
#include "webservice/WebServiceProtocol.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <cstdio>

#include <malloc.h>

using namespace Qt::StringLiterals;

namespace {
// Must stay a whole number of the 1 MiB blocks writeLargeFile writes, since the downloaded size is
// later compared with it exactly.
constexpr qint64 FILE_BYTES = 200LL * 1024 * 1024;
// Seeds the service, the local user and curl's form alike, so that both downloads log in with the
// same details.
const ServiceAccount ACCOUNT{101, u"demo"_s, u"secret"_s, u"Sam"_s, u"Learner"_s, u"Car"_s};

// Kilobytes from /proc/self/status.
qint64 statusKb(const char *key)
{
    // Gives -1 when the file cannot be read or no line starts with the key. The key carries its
    // colon: "VmRSS:" on "VmRSS:   51200 kB" gives 51200.
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// Starts the peak anew at the present size. Memory the run before freed stays resident until it
// is given back, and this run would reuse it unseen.
void resetPeak()
{
    // Has to come before the reset below, or the freed pages would still count in the new peak.
    malloc_trim(0);
    if (FILE *refs = std::fopen("/proc/self/clear_refs", "w")) {
        // Writing 5 here makes Linux set VmHWM back to the present resident size.
        std::fputs("5", refs);
        std::fclose(refs);
    }
}

bool writeLargeFile(const QString &path)
{
    // QFile::open creates no missing folders.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray block(1024 * 1024, '\0');
    // The shifted term changes every 128 bytes, so the block does not simply repeat each 256: byte
    // 0 is 0, while byte 128 is the low byte of 16768 ^ 1, 0x81.
    for (qsizetype i = 0; i < block.size(); ++i)
        block[i] = char((i * 131) ^ (i >> 7));
    for (qint64 written = 0; written < FILE_BYTES; written += block.size()) {
        if (file.write(block) != block.size())
            return false;
    }
    return true;
}

void BM_Download200MiB(benchmark::State &state)
{
    // MiB a second the writer may write; 0 for as fast as the disk goes.
    const qint64 writerMiBPerSecond = state.range(0);
    // The rate is shared by all writers, so each run sets it before downloading: 20 becomes
    // 20971520 bytes a second.
    AsyncFileWriter::setWriteRateForTests(writerMiBPerSecond * 1024 * 1024);
    QTemporaryDir root;
    const QString served = root.filePath(u"served"_s);
    LoadVideoGroupsXML::Result catalogue =
        LoadVideoGroupsXML::loadFromFile(QString::fromUtf8(HP_METADATA_FILE));
    if (!catalogue.ok() || catalogue.groups.isEmpty())
        return state.SkipWithError("the catalogue does not load");
    const HPTVideoPtr introduction = catalogue.groups.first()->videoLinks.first()->learnModeVideo;
    if (!writeLargeFile(QDir(served).filePath(u"assets/videos/"_s + introduction->filenameWithExtButNoPath)))
        return state.SkipWithError("cannot write the served file");

    ServiceFixture service(ServiceFixture::Options{.accounts = {ACCOUNT},
                                                   .attempts = {},
                                                   .metadataFile = QString::fromUtf8(HP_METADATA_FILE),
                                                   .appFolder = served});
    if (!service.start())
        return state.SkipWithError(qPrintable(service.errorString()));

    // Declared after the service, so it is destroyed first, while the service still exists.
    VELKHazardPerceptionVideoPlayerMobile2 app;
    const QString appFolder = root.filePath(u"app"_s);
    QDir().mkpath(QDir(appFolder).filePath(VELKHazardPerceptionVideoPlayerMobile2::FOLDER_ASSETS));
    // The copy needs its folder made beforehand. The root is new for each run, so no earlier
    // database is in the way.
    QFile::copy(
        QString::fromUtf8(HP_DATABASE_FILE),
        QDir(appFolder).filePath(VELKHazardPerceptionVideoPlayerMobile2::FOLDER_ASSETS + u"/VELKHP.db"_s));
    app.setFileLocations(std::make_shared<FileLocations>(
        appFolder, root.filePath(u"private"_s), root.filePath(u"cache"_s), u"uk.example.hazardperception"_s));
    app.setServiceBaseUrls(service.webServiceBaseUrl(), service.videoServiceBaseUrl());
    app.setWebClientSettings(
        {.timeoutMs = 30000, .maxAnswerBytes = 4 * 1024 * 1024, .extraCaFile = ServiceFixture::caFile()});
    // The whole catalogue is in place while the user is created and set; it is cut to one group
    // only afterwards.
    app.setVideoGroups(catalogue.groups);
    DALResult<User2Ptr> user =
        User2::create(ACCOUNT.id, ACCOUNT.firstName, ACCOUNT.lastName, ACCOUNT.username, ACCOUNT.password, 7,
                      {}, *AppUtils::getVideoGroupForCurrentVolume());
    if (!user)
        return state.SkipWithError(qPrintable(user.error()));
    app.setCurrentUser(user.value());
    // The introduction alone: one file in the run.
    app.setVideoGroups({catalogue.groups.first()});

    // The address and form for curl are built once, outside both timed stretches.
    const QUrl address =
        WebServiceProtocol::address(service.videoServiceBaseUrl(), WebServiceProtocol::GET_VIDEO_FILE);
    const QByteArray form = WebClient::encodeForm(
        WebServiceProtocol::videoFileFields(ACCOUNT.username, ACCOUNT.password, introduction->id,
                                            VELKHazardPerceptionVideoPlayerMobile2::VOLUME_NUMBER));

    double appSeconds = 0, curlSeconds = 0, peakGrowthMiB = 0;
    for (auto _ : state) {
        LZVideoFileManagementView view;
        QEventLoop loop;
        // Connected before the download starts. The alert must arrive while the loop runs, as a
        // quit before exec has no effect.
        QObject::connect(&app, &VELKHazardPerceptionVideoPlayerMobile2::alertPopupChanged, &loop,
                         &QEventLoop::quit);
        resetPeak();
        // Read after the reset, so that peak and starting size begin level.
        const qint64 before = statusKb("VmRSS:");
        QElapsedTimer timer;
        timer.start();
        view.downloadFiles();
        loop.exec();
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        // Read before curl and the checks, so that only the download can raise it.
        const qint64 peak = statusKb("VmHWM:");
        // An alert alone is no success: its message must be the completion one and the file on
        // disk exactly 209715200 bytes long.
        if (!app.alertPopup() ||
            app.alertPopup()->message() != LZVideoFileManagementView::MESSAGE_DOWNLOAD_COMPLETE ||
            QFileInfo(AppUtils::getDownloadedVideoFilePath(*introduction)).size() != FILE_BYTES)
            return state.SkipWithError(app.alertPopup() ? qPrintable(app.alertPopup()->message())
                                                        : "no alert");
        // Clears the alert so that the next round cannot take it for its own.
        app.closeAllPopups();
        state.SetIterationTime(seconds);
        appSeconds += seconds;
        // Keeps the worst round, not the mean: a rise of 51200 kB counts as 50 MiB.
        peakGrowthMiB = std::max(peakGrowthMiB, double(peak - before) / 1024);

        // The slowed writer does not slow curl, so there is nothing to compare in that run.
        if (writerMiBPerSecond > 0)
            continue;
        QProcess curl;
        timer.restart();
        // The time includes starting the process. With --fail an HTTP error gives a non-zero exit
        // code instead of a saved error page.
        curl.start(u"curl"_s, {u"--silent"_s, u"--fail"_s, u"--cacert"_s, ServiceFixture::caFile(),
                               u"--data"_s, QString::fromLatin1(form), u"--output"_s,
                               root.filePath(u"curl.mp4"_s), address.toString()});
        if (!curl.waitForFinished(120000) || curl.exitCode() != 0)
            return state.SkipWithError("curl failed");
        curlSeconds += double(timer.nsecsElapsed()) / 1e9;
    }
    // Three rounds make 600 MiB; if the app took 6 s in all, that is 100 MiB/s.
    const double mib = double(FILE_BYTES) / (1024 * 1024) * double(state.iterations());
    AsyncFileWriter::setWriteRateForTests(0);
    state.counters["app_MiB_per_s"] = mib / appSeconds;
    if (writerMiBPerSecond == 0) {
        state.counters["curl_MiB_per_s"] = mib / curlSeconds;
        // Both moved the same bytes, so the ratio of speeds is the inverse ratio of times: 4.5 s
        // for curl against 6 s gives 0.75, and above 1 the app is faster.
        state.counters["ratio_to_curl"] = curlSeconds / appSeconds;
    }
    state.counters["peak_growth_MiB"] = peakGrowthMiB;
}
// Manual time keeps curl and the setup of each round out of the reported time.
BENCHMARK(BM_Download200MiB)
    ->ArgName("writer_MiB_per_s")
    ->Arg(0)
    ->Arg(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
} // namespace

int main(int argc, char **argv)
{
    // Nothing is drawn: no screen is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plugin is chosen in this constructor, so the variable must be set by now.
    QGuiApplication application(argc, argv);
    // Points the standard paths at test folders, away from the user's own.
    QStandardPaths::setTestModeEnabled(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
