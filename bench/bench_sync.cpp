// Pulling a thousand attempts from the stand-in service on loopback into the store (request, TLS,
// JSON, batched commits, summary refresh), beside storing the same rows under one commit.
#include "ServiceFixture.h"
#include "StoreFixture.h"

#include "classes/AppUtils.h"
#include "classes/LoadVideoGroupsXML.h"
#include "classes/objects/User2.h"
#include "webservice/AttemptSync.h"

#include <QGuiApplication>
#include <QStandardPaths>
#include <QTest>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {
// Both benchmarks handle this many rows and report it as their items, so their rows per second can
// be compared.
constexpr int PULLED = 1000;
constexpr int ACCOUNT_ID = 101;
// Row i is dated START + i, so the last date is 1766001000, which still fits the qint32 that the
// direct store casts to.
constexpr qint64 START = 1766000000;

const QList<HPTVideoGroupPtr> &catalogue()
{
    static const QList<HPTVideoGroupPtr> groups =
        LoadVideoGroupsXML::loadFromFile(QString::fromUtf8(HP_METADATA_FILE)).groups;
    return groups;
}

// Spreads the rows over the volume's clips by wrapping round: with 10 links, rows 3 and 13 get the
// same clip. The links it lands on need a test video.
int clip(int n)
{
    const HPTVideoGroupPtr &volume = catalogue().at(VELKHazardPerceptionVideoPlayerMobile2::VOLUME_NUMBER);
    return volume->videoLinks.at(n % volume->videoLinks.size())->testModeVideo->id;
}

QSet<int> catalogueClips()
{
    QSet<int> clips;
    for (const HPTVideoGroupPtr &group : catalogue()) {
        for (const HPTVideoLinkPtr &link : std::as_const(group->videoLinks)) {
            // As the app counts them: a link may have no test video.
            if (link && link->testModeVideo)
                clips.insert(link->testModeVideo->id);
        }
    }
    return clips;
}

// Built on the first call and shared from then on. main starts it before the benchmarks run,
// because freshDevice needs its addresses.
ServiceFixture &service()
{
    static ServiceFixture instance = [] {
        ServiceFixture::Options options;
        options.accounts = {{ACCOUNT_ID, u"anna"_s, u"secret"_s, u"Anna"_s, u"Smith"_s, u"Car"_s}};
        // BM_StoreTheSameRowsUnderOneCommit repeats these values. Row 7, for example, has score 7
        // % 6 = 1 and date 1766000007.
        for (int i = 1; i <= PULLED; ++i)
            options.attempts.append(
                {ACCOUNT_ID, 9001, i, clip(i), i % 6, u"12.5,19.05,20.1"_s, false, START + i});
        return ServiceFixture(options);
    }();
    return instance;
}

// A device on its first sync: a fresh store whose user holds a device id and nothing else.
std::unique_ptr<StoreFixture> freshDevice()
{
    auto store = std::make_unique<StoreFixture>();
    VELKHazardPerceptionVideoPlayerMobile2 &app = *store->app;
    app.setVideoGroups(catalogue());
    // Addresses and client settings go in before the login, since the login part is built from
    // both on first use.
    app.setServiceBaseUrls(service().webServiceBaseUrl(), service().videoServiceBaseUrl());
    WebClient::Settings settings;
    settings.extraCaFile = ServiceFixture::caFile();
    app.setWebClientSettings(settings);
    // The login takes the name and password from the application, so they are set before it.
    app.setUsername(u"anna"_s);
    app.setPassword(u"secret"_s);
    if (!app.loginWithServerDetails({ACCOUNT_ID, u"Anna"_s, u"Smith"_s, u"Car"_s}))
        qFatal("cannot log in");
    bool allocated = false;
    app.ensureUserDeviceIdHasBeenAllocated([&] { allocated = true; }, [] { qFatal("no device id"); });
    // The answer arrives through the event loop, so the wait has to keep it turning.
    if (!QTest::qWaitFor([&] { return allocated; }, 60000))
        qFatal("no device id in time");
    return store;
}

void BM_PullThousandAttemptsFromTheService(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<StoreFixture> store = freshDevice();
        VELKHazardPerceptionVideoPlayerMobile2 &app = *store->app;
        // A sync of its own leaves out the busy indicator and the saving of settings that the
        // app's startSync adds.
        AttemptSync sync(app.dal(), app.webClient(), app.webServiceBaseUrl());
        sync.setStartDelay(0);
        bool done = false;
        state.ResumeTiming();
        sync.startSync(
            app.currentUserPtr(), AppUtils::getVideoGroupForCurrentVolume()->id, catalogueClips(),
            [&] { done = true; }, [] { qFatal("the sync failed"); });
        // Sleeps until events come instead of spinning; the callback that sets done runs while
        // events are processed here.
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.PauseTiming();
        if (app.dal().getHighestVideoAttemptRemoteIdForUserId(app.currentUser()->id()).value() <= 0)
            qFatal("nothing was stored");
        store.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * PULLED);
}
// Real time, because a pull spends part of its time waiting for the service, which processor time
// would leave out.
BENCHMARK(BM_PullThousandAttemptsFromTheService)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StoreTheSameRowsUnderOneCommit(benchmark::State &state)
{
    // Filled once, before the loop, so that building the list is not timed.
    QList<VideoAttempt> rows;
    for (int i = 1; i <= PULLED; ++i)
        rows.append({i, clip(i), i % 6, u"12.5,19.05,20.1"_s, false, qint32(START + i)});
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<StoreFixture> store = freshDevice();
        DAL &dal = store->app->dal();
        const int user = store->app->currentUser()->id();
        state.ResumeTiming();
        if (!dal.insertPulledVideoAttempts(user, rows, catalogueClips()))
            qFatal("storing failed");
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * PULLED);
}
BENCHMARK(BM_StoreTheSameRowsUnderOneCommit)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

int main(int argc, char **argv)
{
    // Qt reads this while the application object is made, so it has to be set first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    if (!service().start())
        qFatal("%s", qPrintable(service().errorString()));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    service().stop();
    return 0;
}
