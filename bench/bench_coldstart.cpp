// A cold start of the app, from process start to the first frame of the start screen with the
// catalogue loaded, beside the same for a minimal Qt Quick window showing one frame. Each run is
// a new process, this program started again in one of its two child roles.
// Run it where windows can be shown, e.g. xvfb-run -a bench_coldstart.
#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "platform/FileLocations.h"
#include "platform/ShellWindow.h"

#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

Q_IMPORT_QML_PLUGIN(HazardPerceptionPlugin)

extern char **environ;

namespace {
const char *g_self = nullptr;

// Ends the process at the first frame the window shows once the condition holds.
void exitAtFirstFrame(QQuickWindow *window, std::function<bool()> ready)
{
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [ready] {
        if (ready())
            _exit(0);
    });
}

// A first start: the storage folder, made and removed by the parent, is empty.
int runApp(int argc, char *argv[], const QString &storage)
{
    QGuiApplication qtApp(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    VELKHazardPerceptionVideoPlayerMobile2 app;
    app.setFileLocations(std::make_shared<FileLocations>(QString::fromUtf8(HP_APP_FOLDER),
                                                         storage + u"/private"_s, storage + u"/cache"_s,
                                                         u"uk.example.hazardperception"_s));
    app.preinitialize();
    QQmlApplicationEngine engine;
    QQuickWindow *window = ShellWindow::open(engine, app);
    if (!window)
        return 1;
    exitAtFirstFrame(window, [&app] { return !app.videoGroups().isEmpty(); });
    return QGuiApplication::exec();
}

int runMinimal(int argc, char *argv[])
{
    QGuiApplication qtApp(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\n"
                    "Window { visible: true; width: 640; height: 960\n"
                    "    Rectangle { anchors.fill: parent; color: \"white\"\n"
                    "        Text { anchors.centerIn: parent; text: \"Hazard Perception\" } } }\n");
    auto *window =
        engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window)
        return 1;
    exitAtFirstFrame(window, [] { return true; });
    return QGuiApplication::exec();
}

void runChild(benchmark::State &state, const char *role)
{
    for (auto _ : state) {
        const QTemporaryDir storage;
        const QByteArray storagePath = QFile::encodeName(storage.path());
        char *childArgv[] = {const_cast<char *>(g_self), const_cast<char *>("--child"),
                             const_cast<char *>(role), const_cast<char *>(storagePath.constData()), nullptr};
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, g_self, nullptr, nullptr, childArgv, environ) != 0) {
            state.SkipWithError("cannot start the child process");
            return;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        const auto end = std::chrono::steady_clock::now();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the child process failed");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

void BM_ColdStartApp(benchmark::State &state)
{
    runChild(state, "app");
}
BENCHMARK(BM_ColdStartApp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ColdStartMinimalQuickWindow(benchmark::State &state)
{
    runChild(state, "minimal");
}
BENCHMARK(BM_ColdStartMinimalQuickWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace

int main(int argc, char *argv[])
{
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0)
        return std::strcmp(argv[2], "app") == 0 ? runApp(argc, argv, QFile::decodeName(argv[3]))
                                                : runMinimal(argc, argv);
    g_self = argv[0];
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
