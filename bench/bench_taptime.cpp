// Tap-time fidelity, which scoring depends on: a generated clip plays in a window of an X server
// (run it under xvfb-run) and is tapped 200 times by synthetic input events: presses of the
// pointer or of the Space key, quick or held. For each tap the tap time the player reports is
// compared with the start of the video frame on screen at the moment of the press, read back from
// the screen: every frame of the clip shows its own number. The input events wait 0 to 30 ms in
// the queue, as they do behind a busy interface thread. Each kind of input runs the clip several
// times; the aggregates give the median and the lowest and highest run of each figure. Also the process's
// processor load while the clip plays.
#include "ClipFixture.h"
#include "NumberedClip.h"
#include "components/HPTVideoPlayer.h"
#include "components/StageVideoPlayer.h"
#include "platform/QtVideoStage.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QRandomGenerator>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

Q_IMPORT_QML_PLUGIN(HazardPerceptionPlugin)

namespace {
constexpr int TAPS = 200;
constexpr int CLIP_SECONDS = 20;
constexpr int MAX_QUEUE_DELAY_MS = 30;
constexpr int LOAD_SECONDS = 5;
constexpr int REPETITIONS = 3;
// A held press is released this long after it; a held key repeats meanwhile, as X repeats keys.
constexpr quint64 HELD_MS = 1500;
constexpr quint64 KEY_REPEAT_DELAY_MS = 500;
constexpr quint64 KEY_REPEAT_INTERVAL_MS = 33;

// How the learner taps.
enum Input : int64_t
{
    POINTER,
    KEY,
    HELD_POINTER,
    HELD_KEY
};

QString g_clip;

quint64 eventClockNow()
{
    using namespace std::chrono;
    return quint64(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void processEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Processor time of this process, user and system, in seconds.
double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double percentile(QList<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    const double rank = fraction * double(values.size() - 1);
    const auto below = qsizetype(std::floor(rank));
    const qsizetype above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (rank - double(below));
}

// A test run of the clip in a window, as the player screen shows it, playing.
struct Run
{
    Run() : clip(g_clip)
    {
        view.engine()->addImportPath(u"qrc:/qt/qml"_s);
        auto *rootComponent = new QQmlComponent(view.engine(), &view);
        rootComponent->setData(
            "import QtQuick\nimport HazardPerception\nItem { width: 800; height: 630; VideoLayer {} }",
            QUrl());
        view.setContent(QUrl(), rootComponent, rootComponent->create());
        view.setColor(Qt::black);
        view.show();
        stage = std::make_unique<QtVideoStage>(view.rootObject()->childItems().value(0));

        player.setSize(QSizeF(800, 630));
        QObject::connect(&player, &HPTVideoPlayer::videoReadyToStart, [this] { ready = true; });
        QObject::connect(&player, &HPTVideoPlayer::clickedSurface,
                         [this](const HazardPerceptionVideoClickEvent &e) {
                             taps.append(e.VideoPlaybackLocation());
                             positionsWhenHandled.append(player.surface()->time());
                         });
        player.initialiseVideoPlayer(stage.get(), clip.selection(true));
        QQmlComponent component(view.engine());
        component.setData("import HazardPerception\nHPTVideoPlayerPanel {}", QUrl());
        panel.reset(component.createWithInitialProperties({{u"player"_s, QVariant::fromValue(&player)}}));
        if (auto *item = qobject_cast<QQuickItem *>(panel.get()))
            item->setParentItem(view.rootObject());
        player.resumeVideo();

        QElapsedTimer waited;
        waited.start();
        while ((!ready || player.surface()->time() < 0.5) && waited.elapsed() < 10000)
            processEventsFor(10);
        playing = ready && player.surface()->time() >= 0.5;
    }
    ~Run() { player.dispose(); }

    // The number of the frame that the X server shows in the video's rectangle now.
    int frameOnScreen() const
    {
        const QRectF video = player.videoRect();
        const int y = int(video.y() + video.height() / 2);
        const QImage line =
            view.screen()->grabWindow(view.winId(), int(video.x()), y, int(video.width()), 1).toImage();
        return NumberedClip::frameNumberIn(line, QRectF(0, 0, video.width(), 1));
    }

    // The press and its release, and for a held key its repeats; the events of a held press
    // are stamped as the platform would stamp them but queued at once, behind the press.
    void postTap(Input input, quint64 pressedAt)
    {
        const bool held = input == HELD_POINTER || input == HELD_KEY;
        const quint64 releasedAt = held ? pressedAt + HELD_MS : pressedAt;
        if (input == POINTER || input == HELD_POINTER) {
            postMouse(QEvent::MouseButtonPress, pressedAt);
            postMouse(QEvent::MouseButtonRelease, releasedAt);
            return;
        }
        postKey(QEvent::KeyPress, pressedAt, false);
        for (quint64 at = pressedAt + KEY_REPEAT_DELAY_MS; held && at < releasedAt;
             at += KEY_REPEAT_INTERVAL_MS) {
            postKey(QEvent::KeyRelease, at, true);
            postKey(QEvent::KeyPress, at, true);
        }
        postKey(QEvent::KeyRelease, releasedAt, false);
    }

    void postMouse(QEvent::Type type, quint64 timestamp)
    {
        const QPointF at(400, 300);
        auto *event = new QMouseEvent(type, at, at, view.mapToGlobal(at), Qt::LeftButton,
                                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                      Qt::NoModifier, QPointingDevice::primaryPointingDevice());
        event->setTimestamp(timestamp);
        QCoreApplication::postEvent(&view, event);
    }

    void postKey(QEvent::Type type, quint64 timestamp, bool autoRepeat)
    {
        auto *event = new QKeyEvent(type, Qt::Key_Space, Qt::NoModifier, u" "_s, autoRepeat);
        event->setTimestamp(timestamp);
        QCoreApplication::postEvent(&view, event);
    }

    ClipFixture clip;
    QQuickView view;
    std::unique_ptr<QtVideoStage> stage;
    HPTVideoPlayer player;
    std::unique_ptr<QObject> panel;
    bool ready = false;
    bool playing = false;
    QList<double> taps;
    QList<double> positionsWhenHandled;
};

void BM_TapTimeAgainstFrameOnScreen(benchmark::State &state)
{
    const auto input = Input(state.range(0));
    state.SetLabel(std::array{"pointer", "key", "held pointer", "held key"}[input]);
    QRandomGenerator random(20150305);
    for (auto _ : state) {
        Run run;
        if (!run.playing) {
            state.SkipWithError("the clip did not start");
            return;
        }
        QList<double> differences;
        QList<double> differencesWhenHandled;
        for (int i = 0; i < TAPS; ++i) {
            processEventsFor(30 + int(random.bounded(50)));
            const quint64 tappedAt = eventClockNow();
            const int frame = run.frameOnScreen();
            run.postTap(input, tappedAt);
            // The interface thread is busy before it gets to the tap.
            const quint64 busyUntil = tappedAt + random.bounded(MAX_QUEUE_DELAY_MS + 1);
            while (eventClockNow() < busyUntil) {
            }
            const qsizetype before = run.taps.size();
            QCoreApplication::processEvents();
            if (frame < 0 || run.taps.size() != before + 1)
                continue;
            const double frameStart = double(frame) / NumberedClip::FRAMES_PER_SECOND;
            differences.append((run.taps.last() - frameStart) * 1000);
            differencesWhenHandled.append((run.positionsWhenHandled.last() - frameStart) * 1000);
        }
        if (differences.size() < TAPS * 9 / 10) {
            state.SkipWithError("too few taps could be matched with a frame on screen");
            return;
        }
        QList<double> absolute;
        for (const double d : differences)
            absolute.append(std::abs(d));
        state.counters["matched"] = double(differences.size());
        state.counters["diff_p50_ms"] = percentile(differences, 0.5);
        state.counters["absdiff_p50_ms"] = percentile(absolute, 0.5);
        state.counters["absdiff_p99_ms"] = percentile(absolute, 0.99);
        state.counters["diff_min_ms"] = percentile(differences, 0);
        state.counters["diff_max_ms"] = percentile(differences, 1);
        // What reading the position when the handler runs would have given instead.
        state.counters["handled_diff_p50_ms"] = percentile(differencesWhenHandled, 0.5);
        state.counters["handled_diff_p99_ms"] = percentile(differencesWhenHandled, 0.99);
    }
}

void BM_PlaybackProcessorLoad(benchmark::State &state)
{
    for (auto _ : state) {
        Run run;
        if (!run.playing) {
            state.SkipWithError("the clip did not start");
            return;
        }
        QElapsedTimer wall;
        const double processorBefore = processorSeconds();
        wall.start();
        processEventsFor(LOAD_SECONDS * 1000);
        const double processor = processorSeconds() - processorBefore;
        state.counters["cpu_percent_of_one_core"] = 100 * processor / (double(wall.elapsed()) / 1000);
    }
}

double highest(const std::vector<double> &values)
{
    return *std::max_element(values.begin(), values.end());
}

double lowest(const std::vector<double> &values)
{
    return *std::min_element(values.begin(), values.end());
}

BENCHMARK(BM_TapTimeAgainstFrameOnScreen)
    ->ArgName("input")
    ->DenseRange(POINTER, HELD_KEY)
    ->Iterations(1)
    ->Repetitions(REPETITIONS)
    ->ComputeStatistics("max", highest)
    ->ComputeStatistics("min", lowest)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_PlaybackProcessorLoad)->Iterations(1)->Unit(benchmark::kSecond);
} // namespace

int main(int argc, char *argv[])
{
    benchmark::Initialize(&argc, argv);
    QGuiApplication app(argc, argv);
    QTemporaryDir folder;
    g_clip = NumberedClip::make(folder.path(), CLIP_SECONDS);
    if (g_clip.isEmpty())
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
