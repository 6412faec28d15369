#include "ClipFixture.h"
#include "NumberedClip.h"
#include "components/HPTVideoPlayer.h"
#include "components/StageVideoPlayer.h"
#include "platform/QtVideoStage.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSGRendererInterface>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <chrono>
#include <memory>

using namespace Qt::StringLiterals;

Q_IMPORT_QML_PLUGIN(HazardPerceptionPlugin)

namespace {
constexpr int CLIP_SECONDS = 4;
// How long the player may take to report what is waited for, on a small machine that is busy
// with other work.
constexpr int REPORT_LIMIT_MS = 30000;
// How long before it reaches the player the platform stamps a test's press.
constexpr int PRESS_AGE_MS = 150;
// How far a tap time may lie from the start of the frame on screen at the press, as
// bench_taptime measures it on two busy cores.
constexpr int TAP_SPREAD_LOW_MS = -40;
constexpr int TAP_SPREAD_HIGH_MS = 0;

QStringList g_qmlWarnings;
QtMessageHandler g_previousHandler = nullptr;

void collectQmlWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QString file = QString::fromUtf8(context.file);
    if (type != QtDebugMsg && type != QtInfoMsg && (file.endsWith(u".qml") || message.contains(u".qml")))
        g_qmlWarnings.append(message);
    g_previousHandler(type, context, message);
}

// Milliseconds of the monotonic clock that stamps the platform's input events.
quint64 eventClockNow()
{
    using namespace std::chrono;
    return quint64(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void sendTap(QWindow *window, QPointF at, quint64 pressedAt, quint64 releasedAt)
{
    for (const auto &[type, timestamp] : {std::pair(QEvent::MouseButtonPress, pressedAt),
                                          std::pair(QEvent::MouseButtonRelease, releasedAt)}) {
        QMouseEvent event(type, at, at, window->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier,
                          QPointingDevice::primaryPointingDevice());
        event.setTimestamp(timestamp);
        QCoreApplication::sendEvent(window, &event);
    }
}

// One look at the screen: when, and the number of the frame in the video's rectangle (-1 for none).
struct ScreenSample
{
    quint64 at;
    int frame;
};

// Looks at the video's rectangle on the screen every few milliseconds for the given time, and at
// least once, letting the window render meanwhile: the frames as they reach the screen.
QList<ScreenSample> watchScreen(QWindow *window, const QRectF &video, int ms)
{
    QList<ScreenSample> samples;
    const int y = int(video.y() + video.height() / 2);
    const quint64 until = eventClockNow() + quint64(ms);
    do {
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
        const QImage line =
            window->screen()->grabWindow(window->winId(), int(video.x()), y, int(video.width()), 1).toImage();
        samples.append({eventClockNow(), NumberedClip::frameNumberIn(line, QRectF(0, 0, video.width(), 1))});
    } while (eventClockNow() < until);
    return samples;
}

QQuickItem *findItem(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}
} // namespace

// The video surface and the player on the real Qt Multimedia stream, drawing a generated clip in
// a window of an X server.
class TestVideoOnScreen : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    QString m_clip;
    std::unique_ptr<QQuickView> m_view;

    QQuickItem *root() const { return m_view->rootObject(); }
    QQuickItem *videoLayer() const { return findItem(root(), u"stageVideo"_s); }
    // What the X server shows of the window.
    QImage screen() const { return m_view->screen()->grabWindow(m_view->winId()).toImage(); }

private slots:
    void initTestCase()
    {
        g_previousHandler = qInstallMessageHandler(collectQmlWarnings);
        m_clip = NumberedClip::make(m_folder.path(), CLIP_SECONDS);
        QVERIFY(!m_clip.isEmpty());
    }

    void init()
    {
        g_qmlWarnings.clear();
        m_view = std::make_unique<QQuickView>();
        // Where the app's own QML module lies in its resources.
        m_view->engine()->addImportPath(u"qrc:/qt/qml"_s);
        auto *component = new QQmlComponent(m_view->engine(), m_view.get());
        // The video layer at the back, as the shell declares it.
        component->setData("import QtQuick\nimport HazardPerception\n"
                           "Rectangle { width: 800; height: 630; color: 'transparent'; VideoLayer {} }",
                           QUrl());
        m_view->setContent(QUrl(), component, component->create());
        m_view->setColor(Qt::darkBlue);
        QVERIFY(videoLayer());
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    }

    void cleanup()
    {
        m_view.reset();
        QVERIFY2(g_qmlWarnings.isEmpty(), qPrintable(g_qmlWarnings.join(u'\n')));
    }

    void holdsTheFirstFrameThenReportsEveryHalfSecondUntilTheEnd()
    {
        QtVideoStage stage(videoLayer());
        StageVideoPlayer surface(&stage, QRectF(0, 0, 800, 600), QUrl::fromLocalFile(m_clip).toString(),
                                 QString());
        int renders = 0;
        bool finished = false;
        QElapsedTimer clock;
        QList<std::pair<qint64, double>> reports;
        connect(&surface, &StageVideoPlayer::renderComplete, this, [&renders] { ++renders; });
        connect(&surface, &StageVideoPlayer::videoFinished, this, [&finished] { finished = true; });
        connect(&surface, &StageVideoPlayer::timeChanged, this,
                [&](const StageVideoPlayerTimeChangeEvent &e) {
                    reports.append({clock.elapsed(), e.time()});
                });

        QTRY_VERIFY_WITH_TIMEOUT(renders > 0, REPORT_LIMIT_MS);
        const QRectF video = surface.viewPortActualPixels();
        QCOMPARE(video, QRectF(0, 75, 800, 450));
        // Drawn at the very back: on the hardware layer when the window renders through a graphics
        // API, else on the software video object.
        const bool hardware = QSGRendererInterface::isApiRhiBased(m_view->rendererInterface()->graphicsApi());
        const QQuickItem *back = root()->childItems().first();
        QCOMPARE(back->objectName(), hardware ? u"stageVideo"_s : u"softwareVideo"_s);
        QCOMPARE(QRectF(back->position(), back->size()), video);

        // Nobody started it: it stays on its first frame.
        QTest::qWait(3 * StageVideoPlayer::TIMER_INTERVAL_MS);
        QCOMPARE(surface.time(), 0.0);
        QVERIFY(reports.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(NumberedClip::frameNumberIn(screen(), video), 0, REPORT_LIMIT_MS);

        clock.start();
        surface.resume();
        QTRY_VERIFY_WITH_TIMEOUT(!reports.isEmpty(), REPORT_LIMIT_MS);
        // The frame on screen is the one at the stream's position. A busy machine draws it late at
        // times, so the screen is looked at again, while the clip still plays, until it shows it.
        int shown = -1;
        double expected = 0;
        for (;;) {
            shown = watchScreen(m_view.get(), video, 0).first().frame;
            expected = surface.time() * NumberedClip::FRAMES_PER_SECOND;
            if ((shown >= 0 && std::abs(shown - expected) <= 3) || surface.time() > CLIP_SECONDS - 1)
                break;
        }
        QVERIFY2(shown >= 0 && std::abs(shown - expected) <= 3,
                 qPrintable(u"frame %1 on screen at %2 frames"_s.arg(shown).arg(expected)));

        QTRY_VERIFY_WITH_TIMEOUT(finished, REPORT_LIMIT_MS);
        QVERIFY2(reports.size() >= 2 * CLIP_SECONDS - 3, qPrintable(QString::number(reports.size())));
        for (qsizetype i = 1; i < reports.size(); ++i) {
            const qint64 interval = reports[i].first - reports[i - 1].first;
            const double moved = reports[i].second - reports[i - 1].second;
            QVERIFY2(interval > 300 && interval < 800 && moved > 0.3 && moved < 0.8,
                     qPrintable(u"report %1: %2 ms later, %3 s on"_s.arg(i).arg(interval).arg(moved)));
        }
        QVERIFY(reports.last().second <= CLIP_SECONDS);
        QVERIFY(surface.isVideoPlaying());
        surface.dispose();
    }

    // Qt's GStreamer player leaves a pipeline prerolled on its first frame when the interface
    // thread is busy as it starts in a new window, and fails one that starts while another is
    // torn down.
    void startsAlthoughTheInterfaceThreadIsBusyOrAnotherStreamIsClosing()
    {
        for (int run = 0; run < 6; ++run) {
            QQuickView window;
            window.engine()->addImportPath(u"qrc:/qt/qml"_s);
            auto *component = new QQmlComponent(window.engine(), &window);
            component->setData(
                "import QtQuick\nimport HazardPerception\nItem { width: 800; height: 600; VideoLayer {} }",
                QUrl());
            window.setContent(QUrl(), component, component->create());
            window.show();
            QQuickItem *layer = findItem(window.rootObject(), u"stageVideo"_s);
            QVERIFY(layer);
            QtVideoStage stage(layer);
            StageVideoPlayer surface(&stage, QRectF(0, 0, 800, 600), QUrl::fromLocalFile(m_clip).toString(),
                                     QString());
            surface.resume();
            // The availability report opens the stream; then the thread is busy for a while.
            QCoreApplication::processEvents();
            QThread::msleep(300);
            QTRY_VERIFY2_WITH_TIMEOUT(surface.time() > 0.5, qPrintable(u"run %1"_s.arg(run)),
                                      REPORT_LIMIT_MS);
            surface.dispose();
        }
    }

    void aMissingOrUnreadableFileIsReported_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing") << m_folder.filePath(u"nowhere.mp4"_s);
        const QString garbage = m_folder.filePath(u"garbage.mp4"_s);
        QFile file(garbage);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
        QTest::newRow("not a video") << garbage;
        QTest::newRow("no address") << QString();
    }
    void aMissingOrUnreadableFileIsReported()
    {
        QFETCH(QString, path);
        QtVideoStage stage(videoLayer());
        StageVideoPlayer surface(&stage, QRectF(0, 0, 800, 600),
                                 path.isEmpty() ? QString() : QUrl::fromLocalFile(path).toString(),
                                 QString());
        QStringList reports;
        connect(&surface, &StageVideoPlayer::renderComplete, this,
                [&reports] { reports.append(u"render"_s); });
        connect(&surface, &StageVideoPlayer::videoFinished, this,
                [&reports] { reports.append(u"finished"_s); });
        connect(&surface, &StageVideoPlayer::timeChanged, this, [&reports] { reports.append(u"time"_s); });
        connect(&surface, &StageVideoPlayer::videoFailed, this, [&reports] { reports.append(u"failed"_s); });
        surface.resume();
        QTRY_COMPARE_WITH_TIMEOUT(reports, QStringList{u"failed"_s}, REPORT_LIMIT_MS);
        QVERIFY(surface.viewPortActualPixels().isEmpty());
    }

    void playerMainPath_data()
    {
        QTest::addColumn<bool>("testMode");
        QTest::newRow("test") << true;
        QTest::newRow("answers") << false;
    }
    void playerMainPath()
    {
        QFETCH(bool, testMode);
        ClipFixture clip(m_clip);
        clip.link->testModeVideo->duration = clip.link->learnModeVideo->duration = CLIP_SECONDS;
        QtVideoStage stage(videoLayer());
        HPTVideoPlayer player;
        player.setSize(QSizeF(800, 630));
        QStringList sent;
        QList<double> taps;
        connect(&player, &HPTVideoPlayer::videoReadyToStart, this, [&sent] { sent.append(u"ready"_s); });
        connect(&player, &HPTVideoPlayer::videoFinished, this, [&sent] { sent.append(u"finished"_s); });
        connect(
            &player, &HPTVideoPlayer::clickedSurface, this,
            [&taps](const HazardPerceptionVideoClickEvent &e) { taps.append(e.VideoPlaybackLocation()); });
        player.initialiseVideoPlayer(&stage, clip.selection(testMode));

        QQmlComponent component(m_view->engine());
        component.setData("import HazardPerception\nHPTVideoPlayerPanel {}", QUrl());
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        std::unique_ptr<QObject> panel(
            component.createWithInitialProperties({{u"player"_s, QVariant::fromValue(&player)}}));
        QVERIFY2(panel, qPrintable(component.errorString()));
        qobject_cast<QQuickItem *>(panel.get())->setParentItem(root());
        player.resumeVideo();

        QTRY_COMPARE_WITH_TIMEOUT(sent, QStringList{u"ready"_s}, REPORT_LIMIT_MS);
        QCOMPARE(player.videoRect(), QRectF(0, 75, 800, 450));
        QQuickItem *bottomBar = findItem(root(), u"rctBottomBar"_s);
        QVERIFY(bottomBar);
        QCOMPARE(bottomBar->y(), 524.0);
        QVERIFY(findItem(root(), u"rctTopBar"_s) && findItem(root(), u"rctRightBar"_s));
        QVERIFY(!findItem(root(), u"rctLeftBar"_s));
        QVERIFY(findItem(root(), testMode ? u"flags"_s : u"grpMarkers"_s));

        // A tap whose press the platform stamped a while ago counts the frame that was on screen
        // then, as the frames reached the screen, give or take what a busy machine adds.
        QTRY_VERIFY_WITH_TIMEOUT(player.surface()->time() > 1.0, REPORT_LIMIT_MS);
        // The press lies between the last look before it that showed a frame and the first such
        // look after it; a busy machine may hold the test up for a while on either side, so it
        // looks on until there is one on each side. A failure shows the looks around the press.
        const auto shownFrame = [](const ScreenSample &sample) { return sample.frame >= 0; };
        QElapsedTimer watching;
        watching.start();
        QList<ScreenSample> samples;
        quint64 now = 0;
        do {
            samples += watchScreen(m_view.get(), player.videoRect(), 2 * PRESS_AGE_MS);
            now = eventClockNow();
        } while (std::none_of(samples.cbegin(), samples.cend(),
                              [&](const ScreenSample &sample) {
                                  return shownFrame(sample) && sample.at <= now - PRESS_AGE_MS;
                              }) &&
                 watching.elapsed() < REPORT_LIMIT_MS);
        const quint64 pressedAt = now - PRESS_AGE_MS;
        sendTap(m_view.get(), QPointF(400, 300), pressedAt, now);
        const double after = player.surface()->time();
        do {
            samples += watchScreen(m_view.get(), player.videoRect(), 0);
        } while (!shownFrame(samples.last()) && watching.elapsed() < REPORT_LIMIT_MS);
        QCOMPARE(taps.size(), 1);
        qsizetype before = -1;
        qsizetype next = -1;
        for (qsizetype i = 0; i < samples.size(); ++i) {
            if (!shownFrame(samples[i]))
                continue;
            if (samples[i].at <= pressedAt)
                before = i;
            else if (next < 0)
                next = i;
        }
        QStringList seen;
        for (qsizetype i = std::max<qsizetype>(0, before - 2);
             i < samples.size() && (next < 0 || i <= next + 2); ++i)
            seen.append(u"%1 ms: %2"_s.arg(qint64(samples[i].at - pressedAt)).arg(samples[i].frame));
        const int shownBefore = before < 0 ? -1 : samples[before].frame;
        const int shownAfter = next < 0 ? -1 : samples[next].frame;
        QVERIFY2(shownBefore >= 0 && shownAfter >= shownBefore, qPrintable(seen.join(u", ")));
        const qint64 tapMs = qRound64(taps.first() * 1000);
        const int frameMs = 1000 / NumberedClip::FRAMES_PER_SECOND;
        QVERIFY2(tapMs >= shownBefore * frameMs + TAP_SPREAD_LOW_MS &&
                     tapMs <= shownAfter * frameMs + TAP_SPREAD_HIGH_MS &&
                     tapMs < qRound64(after * 1000) - PRESS_AGE_MS + frameMs,
                 qPrintable(u"tap at %1, frames %2 to %3 on screen at the press, %4 s when handled; %5"_s
                                .arg(taps.first())
                                .arg(shownBefore)
                                .arg(shownAfter)
                                .arg(after)
                                .arg(seen.join(u", "))));
        if (testMode)
            QCOMPARE(player.flagBar()->ClickFlags().size(), 1);

        // The video shows between the bars, which are black.
        const QImage shown = screen();
        QVERIFY(NumberedClip::frameNumberIn(shown, player.videoRect()) > 0);
        QCOMPARE(shown.pixelColor(400, 30), QColor(Qt::black));
        QCOMPARE(shown.pixelColor(400, 605), testMode ? QColor(Qt::black) : QColor(0xD2B48C));

        QTRY_COMPARE_WITH_TIMEOUT(sent, (QStringList{u"ready"_s, u"finished"_s}), REPORT_LIMIT_MS);
        player.dispose();
    }
};

QTEST_MAIN(TestVideoOnScreen)
#include "tst_videoonscreen.moc"
