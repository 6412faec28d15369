/*
 * Sends synthetic mouse, touch and key events into a window and checks which of them the player's
 * panel counts as taps. Each row builds a fresh PanelRun, which loads the panel through QML over a
 * fake stage; the test brings the player into the wanted state, waits for ready(), sends events
 * carrying its own timestamps and compares the collected signals with the expected list. The
 * position reported with a tap comes from the fake stream, so the test chooses it. Collected
 * warnings are checked after every row, so one can fail a row whose comparisons all passed.
 */
#include "ClipFixture.h"
#include "FakeVideoStage.h"
#include "QuickItemSearch.h"
#include "WarningCollector.h"
#include "components/HPTVideoPlayer.h"
#include "components/StageVideoPlayer.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QStyleHints>
#include <QTest>
#include <QTouchEvent>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

using namespace Qt::StringLiterals;

// Refers to the module's static plugin from this binary; without a reference the linker may drop
// it and the import of HazardPerception would not resolve.
Q_IMPORT_QML_PLUGIN(HazardPerceptionPlugin)

namespace {
// Input events are stamped by the test, on a clock of its own.
constexpr quint64 PRESSED_AT = 700000;
constexpr double POSITION = 12.345;
// In window coordinates: inside the 600 by 390 player and above the button, which starts at y 400.
const QPointF ON_THE_VIDEO(300, 200);

enum class Pointer
{
    Mouse,
    Touch
};

// The player's panel in a window, over a fake video surface whose position the test sets, beside
// a button that has the keyboard focus, as the play button may have on the player screen.
struct PanelRun
{
    // Builds the scene in the order its parts depend on each other: window content, player, panel,
    // then the stage report that opens the stream. The panel joins the root after the button.
    explicit PanelRun(bool testMode)
    {
        // Has to come before the panel's setData(), which resolves its imports along these paths.
        view.engine()->addImportPath(u"qrc:/qt/qml"_s);
        QQmlComponent rootComponent(view.engine());
        // The button asks for focus, so keys the panel leaves alone reach it. Its clicks are
        // counted on the root item, where buttonClicks() reads them.
        rootComponent.setData("import QtQuick\nimport QtQuick.Controls.Basic\n"
                              "Item { width: 600; height: 440; property int clicks: 0\n"
                              "  Button { objectName: 'btnFocused'; y: 400; text: 'Play'; focus: true;"
                              "           onClicked: parent.clicks++ } }",
                              QUrl());
        view.setContent(QUrl(), &rootComponent, rootComponent.create());
        button = findItem(view.rootObject(), u"btnFocused"_s);

        player.setSize(QSizeF(600, 390));
        // Connected before the player is initialised. An entry reads like "clickedSurface 12.345",
        // so one list comparison covers the number of taps, their type and their video position.
        QObject::connect(&player, &HPTVideoPlayer::clickedSurface,
                         [this](const HazardPerceptionVideoClickEvent &e) {
                             sent.append(e.type() + u' ' + QString::number(e.VideoPlaybackLocation()));
                         });
        player.initialiseVideoPlayer(&stage, clip.selection(testMode));
        QQmlComponent component(view.engine());
        component.setData("import HazardPerception\nHPTVideoPlayerPanel {}", QUrl());
        // The cast gives null if the component fails to load or its root is not an item; ready()
        // then returns false and the test stops at its QVERIFY.
        panel.reset(qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{u"player"_s, QVariant::fromValue(&player)}})));
        if (panel)
            panel->setParentItem(view.rootObject());

        // The stream exists only after this report. Its position and size are set before
        // renderStateChanged, because the hardware path lays the video out on that signal.
        stage.report(true);
        stream = stage.stream();
        stream->position = POSITION;
        stream->size = QSize(1280, 720);
        emit stream->renderStateChanged();
        view.show();
        view.requestActivate();
    }

    // The window shows, the button has the focus, and the panel is ready to be tapped.
    bool ready()
    {
        // Evaluated left to right, so a null panel or button is never dereferenced, and focus is
        // read only once the window is active, as no item has active focus before that. Either bar
        // will do, since the tests run with test mode on and off.
        return panel && button && QTest::qWaitForWindowActive(&view) && button->hasActiveFocus() &&
               (player.flagBar() || player.progressBar());
    }

    // sendEvent() delivers before it returns, so a test can compare results on the next line. Only
    // the autoRepeat flag tells a repeat of a held key from a real press or release.
    void key(QEvent::Type type, int key, quint64 timestamp, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             bool autoRepeat = false)
    {
        QKeyEvent event(type, key, modifiers, key == Qt::Key_Space ? u" "_s : u"\r"_s, autoRepeat);
        event.setTimestamp(timestamp);
        QCoreApplication::sendEvent(&view, &event);
    }

    // Turns one pointer step into the matching mouse or touch event. The window itself is the
    // receiver, so local and scene positions are the same point.
    void point(Pointer device, QEventPoint::State state, QPointF at, quint64 timestamp)
    {
        if (device == Pointer::Mouse) {
            const QEvent::Type type = state == QEventPoint::Pressed    ? QEvent::MouseButtonPress
                                      : state == QEventPoint::Released ? QEvent::MouseButtonRelease
                                                                       : QEvent::MouseMove;
            // The argument after the button is the set of buttons still down once the event has
            // happened, hence empty for a release.
            QMouseEvent event(type, at, at, view.mapToGlobal(at), Qt::LeftButton,
                              state == QEventPoint::Released ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier,
                              QPointingDevice::primaryPointingDevice());
            event.setTimestamp(timestamp);
            QCoreApplication::sendEvent(&view, &event);
            return;
        }
        const QEvent::Type type = state == QEventPoint::Pressed    ? QEvent::TouchBegin
                                  : state == QEventPoint::Released ? QEvent::TouchEnd
                                                                   : QEvent::TouchUpdate;
        // The constant point id 1 ties updates and release to the press, so they form one finger's
        // sequence.
        QTouchEvent event(type, touchScreen(), Qt::NoModifier,
                          {QEventPoint(1, state, at, view.mapToGlobal(at))});
        event.setTimestamp(timestamp);
        QCoreApplication::sendEvent(&view, &event);
    }

    // Created on first use and kept for the whole program, so that the runs share one touch device
    // instead of registering another each time.
    static const QPointingDevice *touchScreen()
    {
        static const QPointingDevice *device = QTest::createTouchDevice();
        return device;
    }

    int buttonClicks() const { return view.rootObject()->property("clicks").toInt(); }

    // Members are destroyed in reverse order: the panel goes before the view whose engine made it
    // and before the player it refers to, and the player goes before the stage.
    ClipFixture clip;
    FakeVideoStage stage;
    HPTVideoPlayer player;
    QQuickView view;
    // Owned here, because a visual parent does not delete its child items.
    std::unique_ptr<QQuickItem> panel;
    QQuickItem *button = nullptr;
    FakeVideoStream *stream = nullptr;
    QStringList sent;
};

// Has to match POSITION as QString::number() prints it, with up to six significant digits; change
// the two together.
const QStringList ONE_TAP{u"clickedSurface 12.345"_s};
} // namespace

// Taps on the player's panel: a press of the pointer or of a tap key while a test plays is one
// tap, timed by the press event's own timestamp, however long it is held or however far it slides.
class TestHPTVideoPlayerPanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { WarningCollector::install(); }
    void cleanup()
    {
        QVERIFY2(WarningCollector::warnings().isEmpty(),
                 qPrintable(WarningCollector::warnings().join(u'\n')));
    }

    void aPressIsOneTapAtItsTime_data()
    {
        QTest::addColumn<Pointer>("device");
        QTest::addColumn<int>("heldMs");
        QTest::addColumn<int>("slide");
        // Read at run time because it depends on the platform. With a threshold of 10 the slides
        // below are 0, 0, 3, 9, 18 and 18 pixels, so both sides of the limit are covered.
        const int threshold = QGuiApplication::styleHints()->startDragDistance();
        for (const auto &[device, name] :
             {std::pair(Pointer::Mouse, "mouse"), std::pair(Pointer::Touch, "touch")}) {
            QTest::addRow("%s: quick", name) << device << 90 << 0;
            QTest::addRow("%s: held 1.5 s", name) << device << 1500 << 0;
            QTest::addRow("%s: slid 3 px", name) << device << 300 << 3;
            QTest::addRow("%s: slid to just under the drag threshold", name)
                << device << 300 << threshold - 1;
            QTest::addRow("%s: slid past the drag threshold", name) << device << 300 << threshold + 8;
            QTest::addRow("%s: held 1.5 s and slid", name) << device << 1500 << threshold + 8;
        }
    }
    void aPressIsOneTapAtItsTime()
    {
        QFETCH(Pointer, device);
        QFETCH(int, heldMs);
        QFETCH(int, slide);
        PanelRun run(true);
        run.player.resumeVideo();
        QVERIFY(run.ready());

        run.point(device, QEventPoint::Pressed, ON_THE_VIDEO, PRESSED_AT);
        // Counted at the press, before any release.
        QCOMPARE(run.sent, ONE_TAP);
        // Moves one pixel at a time, as a real slide would. A slide of 18 is stamped 700010 to
        // 700180, before its release at 700300 or later.
        for (int step = 1; step <= slide; ++step)
            run.point(device, QEventPoint::Updated, ON_THE_VIDEO + QPointF(step, 0), PRESSED_AT + 10 * step);
        const QPointF releasedAt = ON_THE_VIDEO + QPointF(slide, 0);
        run.point(device, QEventPoint::Released, releasedAt, PRESSED_AT + quint64(heldMs));
        // The same list as after the press: the release neither adds a second tap nor delays the
        // first.
        QCOMPARE(run.sent, ONE_TAP);
        // The stream was handed the press time, 700000, and not a release time such as 701500.
        QCOMPARE(run.stream->eventTimestamps, QList<quint64>{PRESSED_AT});
        QCOMPARE(run.player.flagBar()->ClickFlags().size(), 1);
    }

    void aTapKeyIsOneTapAtItsPress_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("repeats");
        QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << 0;
        QTest::newRow("Space held, repeating") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << 6;
        QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << 0;
        QTest::newRow("Return held, repeating") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << 6;
        // The keypad's key arrives with KeypadModifier set, which must not stop the tap as Ctrl
        // does in keysOutsideATestRunAreNoTaps().
        QTest::newRow("Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 0;
        QTest::newRow("Enter held, repeating")
            << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 6;
    }
    void aTapKeyIsOneTapAtItsPress()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, repeats);
        PanelRun run(true);
        run.player.resumeVideo();
        QVERIFY(run.ready());

        run.key(QEvent::KeyPress, key, PRESSED_AT, modifiers);
        QCOMPARE(run.sent, ONE_TAP);
        // A held key repeats as releases and presses of its own.
        for (int i = 1; i <= repeats; ++i) {
            // Six repeats are stamped 700530 to 700680, release and press of a pair at the same
            // time. The release that really ends the hold follows at 701500 without the repeat
            // flag.
            run.key(QEvent::KeyRelease, key, PRESSED_AT + 500 + 30 * i, modifiers, true);
            run.key(QEvent::KeyPress, key, PRESSED_AT + 500 + 30 * i, modifiers, true);
        }
        run.key(QEvent::KeyRelease, key, PRESSED_AT + 1500, modifiers);
        QCOMPARE(run.sent, ONE_TAP);
        QCOMPARE(run.stream->eventTimestamps, QList<quint64>{PRESSED_AT});
        QCOMPARE(run.player.flagBar()->ClickFlags().size(), 1);
        // The focused button saw none of it.
        QCOMPARE(run.buttonClicks(), 0);
        // Checked apart from the clicks, since a button that got the press but not the release
        // would count no click and yet stay down.
        QVERIFY(!run.button->property("pressed").toBool());

        // The next press is the next tap.
        run.stream->position = 14.0;
        // The position has moved on to 14, so the second entry cannot be mistaken for a repeat of
        // the first.
        run.key(QEvent::KeyPress, key, PRESSED_AT + 2000, modifiers);
        run.key(QEvent::KeyRelease, key, PRESSED_AT + 2100, modifiers);
        QCOMPARE(run.sent, ONE_TAP + QStringList{u"clickedSurface 14"_s});
    }

    void keysOutsideATestRunAreNoTaps_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        // One click in each row: the panel lets Space through and the focused button acts on it.
        QTest::addColumn<int>("buttonClicks");
        const Qt::KeyboardModifiers none;
        QTest::newRow("not yet playing") << u"not playing"_s << none << 1;
        QTest::newRow("paused") << u"paused"_s << none << 1;
        QTest::newRow("answers playing") << u"answers"_s << none << 1;
        QTest::newRow("under a dialog") << u"disabled"_s << none << 1;
        QTest::newRow("panel hidden") << u"hidden"_s << none << 1;
        QTest::newRow("after the run") << u"disposed"_s << none << 1;
        // The test is playing here, so the modifier alone keeps the key from being a tap.
        QTest::newRow("with Ctrl held") << u"playing"_s << Qt::KeyboardModifiers(Qt::ControlModifier) << 1;
    }
    void keysOutsideATestRunAreNoTaps()
    {
        QFETCH(QString, situation);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, buttonClicks);
        PanelRun run(situation != u"answers");
        if (situation != u"not playing")
            run.player.resumeVideo();
        // The paused row still counts as playing at this point, because its pause comes after
        // ready().
        QVERIFY(run.player.isVideoPlaying() == (situation != u"not playing"));
        QVERIFY(run.ready());
        // These changes come after ready(), which needs an existing panel and a bar.
        if (situation == u"paused")
            run.player.pauseVideo();
        else if (situation == u"disabled")
            run.panel->setEnabled(false);
        else if (situation == u"hidden")
            run.panel->setVisible(false);
        else if (situation == u"disposed") {
            // Disposal frees the stream only once control is back in the event loop. The stream is
            // read again below, so no event loop may run before the last check.
            run.player.dispose();
            run.panel.reset();
        }
        // Taken after the setup, since resuming in the setup may have raised the count already.
        const int resumes = run.stream->resumes;

        run.key(QEvent::KeyPress, Qt::Key_Space, PRESSED_AT, modifiers);
        run.key(QEvent::KeyRelease, Qt::Key_Space, PRESSED_AT + 90, modifiers);
        QCOMPARE(run.sent, QStringList());
        QVERIFY(run.stream->eventTimestamps.isEmpty());
        // The key went on to the focused button, and it never resumes a paused video itself.
        QCOMPARE(run.buttonClicks(), buttonClicks);
        QCOMPARE(run.stream->resumes, resumes);
    }
};

QTEST_MAIN(TestHPTVideoPlayerPanel)
#include "tst_hptvideoplayerpanel.moc"
