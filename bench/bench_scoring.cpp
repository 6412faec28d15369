// Scoring and checking the taps of one test run, with far more taps than a learner makes, against
// a clip of three hazards. Both run once as a test ends, while the results screen waits on them.
#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "classes/CheatDetection.h"
#include "classes/ScoreCalculator.h"
#include "classes/objects/HPTVideo.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int TAP_COUNT = 1000;

HPTVideo clipWithThreeHazards()
{
    HPTVideo video;
    video.displayName = u"CGI Video 1"_s;
    video.scoringHazards = {HPTScoringHazard{10.0, 11.0, 12.0, 13.0, 14.0, 14.96, {}},
                            HPTScoringHazard{25.0, 25.8, 26.6, 27.4, 28.2, 29.0, {}},
                            HPTScoringHazard{41.5, 42.0, 43.0, 44.0, 45.0, 46.5, {}}};
    return video;
}

// Taps in registered order, that is ascending, spread over a one-minute clip.
QList<double> tapsOverOneMinute()
{
    QRandomGenerator random(20150305);
    QList<double> taps;
    for (int i = 0; i < TAP_COUNT; ++i)
        taps.append(random.bounded(60.0));
    std::sort(taps.begin(), taps.end());
    return taps;
}

// State range(0): 1 with the application object alive, so every traced call is recorded.
std::unique_ptr<VELKHazardPerceptionVideoPlayerMobile2> applicationFor(const benchmark::State &state)
{
    if (state.range(0) == 0)
        return nullptr;
    return std::make_unique<VELKHazardPerceptionVideoPlayerMobile2>();
}

void BM_CalculateScore(benchmark::State &state)
{
    const auto app = applicationFor(state);
    const HPTVideo video = clipWithThreeHazards();
    const QList<double> taps = tapsOverOneMinute();
    for (auto _ : state)
        benchmark::DoNotOptimize(ScoreCalculator::calculateScore(taps, video.scoringHazards));
    state.SetItemsProcessed(int64_t(state.iterations()) * taps.size());
}

void BM_CheckForCheating(benchmark::State &state)
{
    const auto app = applicationFor(state);
    const HPTVideo video = clipWithThreeHazards();
    const QList<double> taps = tapsOverOneMinute();
    for (auto _ : state) {
        const std::shared_ptr<CheatDetectionResults> results = CheatDetection::checkForCheating(taps, &video);
        benchmark::DoNotOptimize(results->hasCheatingBeenDetected());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * taps.size());
}

// The longest search: intervals alternating 1 s and 3 s, so every run is tried and none is found.
void BM_CheckForCheatingNothingFound(benchmark::State &state)
{
    const auto app = applicationFor(state);
    const HPTVideo video = clipWithThreeHazards();
    QList<double> taps;
    for (int i = 0; i < TAP_COUNT; ++i)
        taps.append(100.0 + (i / 2) * 4.0 + (i % 2));
    for (auto _ : state) {
        const std::shared_ptr<CheatDetectionResults> results = CheatDetection::checkForCheating(taps, &video);
        benchmark::DoNotOptimize(results->hasCheatingBeenDetected());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * taps.size());
}

BENCHMARK(BM_CalculateScore)->ArgName("tracing")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CheckForCheating)->ArgName("tracing")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CheckForCheatingNothingFound)->ArgName("tracing")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
