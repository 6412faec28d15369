// The local store on a real file with its durable settings: storing one attempt after a test,
// recounting the progress screen's numbers, and storing a pull's worth of attempts one commit
// each (as synchronisation does) beside the same rows under one commit.
#include "StoreFixture.h"

#include "classes/objects/User2.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {
constexpr int CLIPS = 10;
constexpr int PULLED = 10000;
const QDateTime START = QDateTime::fromSecsSinceEpoch(1425564429, Qt::UTC);

// One store with one user of a ten-clip volume, shared by the benchmarks of a run.
struct Store
{
    StoreFixture fixture;
    HPTVideoGroupPtr volume = makeVolume(QList<int>(CLIPS, 2));
    User2Ptr user;
    int stored = 0;

    explicit Store(int attempts = 0)
    {
        fixture.app->setVideoGroups(makeCatalogue(std::make_shared<HPTVideoGroup>(), volume));
        user = User2::create(-1, u"Local"_s, u"User"_s, u"local_user"_s, {}, -1, {}, *volume).value();
        fixture.app->setCurrentUser(user);
        while (stored < attempts)
            storeOne();
    }
    int clip(int n) const { return volume->videoLinks.at(n % CLIPS)->testModeVideo->id; }
    void storeOne(bool refresh = true, int remoteId = -1)
    {
        ++stored;
        const DALResult<int> result =
            fixture.dal().insertVideoAttempt(user->id(), clip(stored), stored % 11, u"19.05,19.548,20.1"_s,
                                             false, START.addSecs(stored), refresh, remoteId);
        if (!result)
            qFatal("storing failed: %s", qPrintable(result.error()));
    }
};

Store &store()
{
    static Store instance;
    return instance;
}

// Exactly 10,000 attempts, whatever the other benchmarks have stored.
Store &tenThousandAttempts()
{
    static Store instance(10000);
    return instance;
}

void BM_InsertVideoAttemptWithSummary(benchmark::State &state)
{
    Store &s = store();
    for (auto _ : state)
        s.storeOne();
}

void BM_RefreshScoreAggregates10Clips10000Attempts(benchmark::State &state)
{
    Store &s = tenThousandAttempts();
    for (auto _ : state) {
        if (!s.user->refreshScoreAggregates())
            qFatal("refresh failed");
        benchmark::DoNotOptimize(s.user->numberOfVideosPassed());
    }
}

// What a pull does: every attempt in its own transaction, without the summary refresh.
void BM_Store10000EachInItsOwnTransaction(benchmark::State &state)
{
    Store &s = store();
    for (auto _ : state) {
        for (int i = 0; i < PULLED; ++i)
            s.storeOne(false, 100000 + s.stored);
    }
    state.SetItemsProcessed(state.iterations() * PULLED);
}

// The same statements for the same rows, bound the same way, straight on SQLite: under a single
// commit (argument 1), or one commit each (argument 0) to tell the commits' cost from the layer's.
void BM_Store10000Direct(benchmark::State &state)
{
    const bool oneTransaction = state.range(0) == 1;
    Store &s = store();
    if (!s.fixture.dal().open())
        qFatal("cannot open");
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(s.fixture.databasePath()).constData(), &db, SQLITE_OPEN_READWRITE,
                    nullptr);
    sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    sqlite3_stmt *lookup = nullptr;
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM userVideos WHERE userId = ?1 AND testModeVideoId = ?2 ORDER BY id",
                       -1, &lookup, nullptr);
    sqlite3_prepare_v2(
        db,
        "INSERT INTO userVideoAttempts (userVideoId, score, clicks, hasCheated, attemptDate, remoteId) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
        -1, &insert, nullptr);
    const QByteArray clicks = QByteArrayLiteral("19.05,19.548,20.1");
    for (auto _ : state) {
        if (oneTransaction)
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int i = 0; i < PULLED; ++i) {
            if (!oneTransaction)
                sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            ++s.stored;
            sqlite3_bind_int64(lookup, 1, s.user->id());
            sqlite3_bind_int64(lookup, 2, s.clip(s.stored));
            const int userVideoId = sqlite3_step(lookup) == SQLITE_ROW ? sqlite3_column_int(lookup, 0) : -1;
            sqlite3_reset(lookup);
            sqlite3_bind_int64(insert, 1, userVideoId);
            sqlite3_bind_int64(insert, 2, s.stored % 11);
            sqlite3_bind_text(insert, 3, clicks.constData(), int(clicks.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(insert, 4, 0);
            sqlite3_bind_int64(insert, 5, START.toSecsSinceEpoch() + s.stored);
            sqlite3_bind_int64(insert, 6, 100000 + s.stored);
            if (sqlite3_step(insert) != SQLITE_DONE)
                qFatal("insert failed: %s", sqlite3_errmsg(db));
            sqlite3_reset(insert);
            if (!oneTransaction && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
                qFatal("commit failed: %s", sqlite3_errmsg(db));
        }
        if (oneTransaction && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            qFatal("commit failed: %s", sqlite3_errmsg(db));
    }
    sqlite3_finalize(lookup);
    sqlite3_finalize(insert);
    sqlite3_close_v2(db);
    state.SetItemsProcessed(state.iterations() * PULLED);
}
} // namespace

BENCHMARK(BM_InsertVideoAttemptWithSummary)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefreshScoreAggregates10Clips10000Attempts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Store10000EachInItsOwnTransaction)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Store10000Direct)
    ->ArgName("oneTransaction")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
