#include "FakeVideoStage.h"
#include "ShellDriver.h"
#include "StoreFixture.h"
#include "WarningCollector.h"

#include "classes/AppUtils.h"
#include "classes/CheatDetection.h"
#include "classes/LoginChooseAccountItem.h"
#include "classes/MockTestFormat.h"
#include "classes/objects/GettingStartedOption.h"
#include "components/HPTVideoPlayer.h"
#include "platform/SimulatedDevice.h"
#include "platform/ViewNavigator.h"
#include "popups/BusyIndicatorPopup.h"
#include "views/private_zone/LZVideoFileManagementView.h"
#include "views/private_zone/LZVideoPlayerView.h"
#include "views/private_zone/LZVideoResultsView.h"
#include "views/public_zone/LoginChooseAccountView.h"

#include <QAccessible>
#include <QSet>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

using namespace Qt::StringLiterals;

Q_IMPORT_QML_PLUGIN(HazardPerceptionPlugin)

namespace {
// How long a screen may take to show on a small machine that is busy with other work.
constexpr int SCREEN_LIMIT_MS = 30000;

// The roles of what a person presses, checks or types into.
const QSet<QAccessible::Role> INTERACTIVE_ROLES{
    QAccessible::Button,   QAccessible::CheckBox, QAccessible::RadioButton, QAccessible::EditableText,
    QAccessible::ListItem, QAccessible::PageTab,  QAccessible::Slider,      QAccessible::ComboBox};

// The name a screen reader is given. Qt names a control or a label after its text by itself, but
// only while a screen reader is attached, which a headless test cannot do; the text stands in.
QString spokenName(QAccessibleInterface *iface)
{
    const QString name = iface->text(QAccessible::Name);
    const QObject *object = iface->object();
    if (name.isEmpty() && (object->inherits("QQuickAbstractButton") || object->inherits("QQuickLabel")))
        return object->property("text").toString();
    return name;
}
// A password field is announced as one by its role and state; Qt never gives it a name.
bool namedEnough(QAccessibleInterface *iface)
{
    return iface->state().passwordEdit || !spokenName(iface).trimmed().isEmpty();
}
// The item's Accessible attached object, made by the item's QML.
QObject *accessibleAttached(const QObject *item)
{
    const QObjectList children = item->children();
    const auto found = std::find_if(children.cbegin(), children.cend(), [](const QObject *child) {
        return child->inherits("QQuickAccessibleAttached");
    });
    return found == children.cend() ? nullptr : *found;
}

QString describe(const QObject *object)
{
    const QString name = object->objectName();
    return (name.isEmpty() ? u"an unnamed item"_s : name) + u" ("_s +
           QString::fromLatin1(object->metaObject()->className()) + u')';
}

// An item that takes presses or typing: a control, a text field, or an item under a mouse area
// or with a tap handler of its own.
QQuickItem *controlOf(QQuickItem *item)
{
    if (item->inherits("QQuickAbstractButton") || item->inherits("QQuickTextInput"))
        return item;
    if (item->inherits("QQuickMouseArea"))
        return item->isEnabled() ? item->parentItem() : nullptr;
    const QObjectList children = item->children();
    const bool tapped = std::any_of(children.cbegin(), children.cend(), [](const QObject *child) {
        return child->inherits("QQuickTapHandler") && child->property("enabled").toBool();
    });
    return tapped ? item : nullptr;
}
} // namespace

// Every screen of the app in its real shell, on the iOS and Android phones and tablets, read as a
// screen reader reads it: each control a person can press, check or type into is reached with its role and a
// name, and each text shown is reached as text. The player runs on a stand-in stream, so that the
// walk needs no screen.
class TestAccessibilityWalk : public QObject
{
    Q_OBJECT

    QTemporaryDir settingsFolder;
    std::unique_ptr<StoreFixture> store;
    std::shared_ptr<FakeVideoStage> stage;
    ShellDriver shell;
    // What the walk found wrong, each "screen: what".
    QStringList problems;

    VELKHazardPerceptionVideoPlayerMobile2 &app() { return *store->app; }
    ViewNavigator *videosTab() { return app().tabbedNavigator()->tabs().at(1); }

    // Every accessible object under the interface that a screen reader can reach.
    static void reach(QAccessibleInterface *iface, QSet<QObject *> &reached,
                      QList<QAccessibleInterface *> &all)
    {
        if (!iface || !iface->isValid() || iface->state().invisible)
            return;
        reached.insert(iface->object());
        all.append(iface);
        for (int i = 0; i < iface->childCount(); ++i)
            reach(iface->child(i), reached, all);
    }
    static void itemsOf(QQuickItem *item, QList<QQuickItem *> &controls, QList<QQuickItem *> &texts)
    {
        const QObject *attached = accessibleAttached(item);
        if (!item->isVisible() || (attached && attached->property("ignored").toBool()))
            return;
        if (QQuickItem *control = controlOf(item); control && !controls.contains(control))
            controls.append(control);
        if (item->inherits("QQuickText") && !item->property("text").toString().isEmpty())
            texts.append(item);
        for (QQuickItem *child : item->childItems())
            itemsOf(child, controls, texts);
    }

    QString shownScreen() const
    {
        const View *view = shell.activeView();
        return view ? QString::fromLatin1(view->metaObject()->className()) : QString();
    }
    // The screen in front, and its page drawn.
    void open(const QString &screen)
    {
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY2_WITH_TIMEOUT(shell.shows(screen),
                                  qPrintable(screen + u" in front of "_s + shownScreen()), SCREEN_LIMIT_MS);
        shell.frame();
    }
    void note(const QString &screen, const QObject *object, const QString &what)
    {
        const QString problem = screen + u": "_s + describe(object) + u' ' + what;
        if (!problems.contains(problem))
            problems.append(problem);
    }
    // Reads the screen in front through the accessibility interface and notes what is wrong.
    void read(const QString &screen)
    {
        if (QTest::currentTestFailed())
            return;
        // What the platform tells the controls when a screen reader attaches: they then join the
        // accessible tree with their roles.
        QAccessible::setActive(true);
        QSet<QObject *> reached;
        QList<QAccessibleInterface *> all;
        reach(QAccessible::queryAccessibleInterface(shell.window()), reached, all);
        for (QAccessibleInterface *iface : std::as_const(all))
            if (INTERACTIVE_ROLES.contains(iface->role()) && !namedEnough(iface))
                note(screen, iface->object(), u"has no name"_s);

        QList<QQuickItem *> controls;
        QList<QQuickItem *> texts;
        itemsOf(shell.window()->contentItem(), controls, texts);
        for (QQuickItem *control : std::as_const(controls)) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control);
            if (!reached.contains(control))
                note(screen, control, u"cannot be reached"_s);
            else if (iface->role() == QAccessible::NoRole || iface->role() == QAccessible::Client)
                note(screen, control, u"has no role"_s);
            else if (!namedEnough(iface))
                note(screen, control, u"has no name"_s);
        }
        for (QQuickItem *text : std::as_const(texts)) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(text);
            if (!reached.contains(text) || iface->role() != QAccessible::StaticText ||
                spokenName(iface) != text->property("text").toString())
                note(screen, text,
                     u"does not read as its text \""_s + text->property("text").toString() + u'"');
        }
    }
    void openAndRead(const QString &screen, const QString &label = {})
    {
        open(screen);
        read(label.isEmpty() ? screen : label);
    }
    void back(const QString &below)
    {
        if (QTest::currentTestFailed())
            return;
        shell.tap(u"btnBack"_s);
        open(below);
    }
    QAccessibleInterface *interfaceOf(const QString &name)
    {
        QQuickItem *item = shell.find(name);
        return item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    }
    // What a screen reader does to activate the item: its press action, not a tap.
    void press(QQuickItem *item)
    {
        QVERIFY(item);
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
        QVERIFY2(iface && iface->actionInterface(), qPrintable(describe(item)));
        QVERIFY2(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()),
                 qPrintable(describe(item)));
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
    // The dialog has faded in: a screen reader skips what cannot be seen.
    bool dialogOpened(const QString &name) const
    {
        const QObject *popup = shell.window()->findChild<QObject *>(name);
        return popup && popup->property("opened").toBool();
    }
    // The application's dialogs over the screen in front: an alert, then the busy indicator.
    void readDialogs(const QString &screen)
    {
        app().alert(u"The service did not answer. Try again later."_s);
        QTRY_VERIFY(dialogOpened(u"alertPopup"_s));
        shell.frame();
        read(screen + u" (alert)"_s);
        press(shell.find(u"btnOk"_s));
        QTRY_VERIFY(!app().alertPopup());
        app().showBusyIndicator(LZVideoFileManagementView::progressText(4, 21, 250));
        app().busyIndicatorPopup()->setProgress(0.6, 3.6 / 21);
        QTRY_VERIFY(dialogOpened(u"busyIndicatorPopup"_s));
        shell.frame();
        read(screen + u" (busy)"_s);
        app().hideBusyIndicator();
        QTRY_VERIFY(!shell.find(u"pbRun"_s));
    }

    // The start screen and the login screens; then in, as the device's own start screen lets in.
    void walkStartScreens()
    {
        const QString start = app().isANDROID() ? u"HomeView_Android"_s : u"HomeView_iOS"_s;
        openAndRead(start);
        shell.tap(u"btnLoginWithVelkAccount"_s);
        openAndRead(u"LoginView"_s);
        // A screen reader's press checks the box as a tap does, and the screen hears of it.
        press(shell.find(u"chkRememberUsername"_s));
        QTRY_VERIFY(shell.find(u"chkRememberUsername"_s)->property("checked").toBool());
        QVERIFY(shell.activeView()->property("rememberUsername").toBool());
        shell.frame();
        read(u"LoginView (remembering the name)"_s);
        // So do the action bar's buttons.
        press(shell.find(u"btnHelp"_s));
        openAndRead(u"LoginHelpView"_s);
        press(shell.find(u"btnBack"_s));
        open(u"LoginView"_s);
        const LoginAccounts accounts{AccountRecord{101, u"Sam"_s, u"Learner"_s, u"Bike"_s},
                                     AccountRecord{102, u"Sam"_s, u"Learner"_s, u"Car"_s}};
        shell.activeView()->navigator()->pushView<LoginChooseAccountView>(QVariant::fromValue(accounts));
        openAndRead(u"LoginChooseAccountView"_s);
        back(u"LoginView"_s);
        back(start);
        if (app().isIOS()) {
            shell.tap(u"btnLoginWithLocalAccount"_s);
            return;
        }
        // Android offers only the web-service login; its user is signed in directly.
        DALResult<User2Ptr> user = User2::create(-1, u"Sam"_s, u"Learner"_s, u"sam"_s, u"secret"_s, -1, {},
                                                 *AppUtils::getVideoGroupForCurrentVolume());
        QVERIFY2(user, qPrintable(user.error()));
        app().setCurrentUser(user.value());
        app().showPrivateTabs();
    }

    // A test of the first clip with a tap in its first hazard, the flag bar counting the taps.
    void walkTestRun()
    {
        shell.tap(u"video_0"_s);
        openAndRead(u"LZVideoModeSelectorView"_s);
        shell.tap(u"btnHelp"_s);
        openAndRead(u"LZVideoModeSelectorHelpView"_s);
        back(u"LZVideoModeSelectorView"_s);
        shell.tap(u"mode_TEST"_s);
        openAndRead(u"LZVideoReadyToPlayView"_s, u"LZVideoReadyToPlayView (test)"_s);
        press(shell.find(u"page_LZVideoReadyToPlayView"_s));
        open(u"LZVideoPlayerView"_s);
        if (QTest::currentTestFailed())
            return;
        auto *player = qobject_cast<LZVideoPlayerView *>(shell.activeView());
        QVERIFY(player);
        const HPTVideoLinkPtr link = player->loadedVideo()->videoLink;
        FakeVideoStream *stream = showFirstFrame();
        QVERIFY(stream);
        QTRY_VERIFY(!player->curtainVisible());
        QTRY_VERIFY(shell.find(u"flagBar"_s));
        shell.frame();
        read(u"LZVideoPlayerView (test)"_s);

        QAccessibleInterface *flags = interfaceOf(u"flagBar"_s);
        QVERIFY(flags);
        QCOMPARE(flags->role(), QAccessible::StaticText);
        QCOMPARE(flags->text(QAccessible::Name), u"No taps"_s);
        // Each change of the name is what tells a screen reader to say the new count.
        QObject *attached = accessibleAttached(shell.find(u"flagBar"_s));
        QVERIFY(attached);
        QSignalSpy renamed(attached, SIGNAL(nameChanged()));
        stream->position = link->testModeVideo->scoringHazards.first().start5 + 0.5;
        for (const QString &spoken : {u"1 tap"_s, u"2 taps"_s, u"3 taps"_s}) {
            const qsizetype before = renamed.size();
            shell.tap(u"gOverlays"_s);
            QTRY_COMPARE(flags->text(QAccessible::Name), spoken);
            QCOMPARE(renamed.size(), before + 1);
            stream->position += 0.4;
        }
        QCOMPARE(player->clicks().size(), 3);

        stream->position = link->testModeVideo->duration;
        emit stream->playStopped();
        openAndRead(u"LZVideoResultsView"_s, u"LZVideoResultsView (scored)"_s);
        if (QTest::currentTestFailed())
            return;
        verifyBreakdownReadsAsText();
    }
    void verifyBreakdownReadsAsText()
    {
        const auto *results = qobject_cast<LZVideoResultsView *>(shell.activeView());
        QVERIFY(results);
        QVERIFY(!results->breakdown().isEmpty());
        QAccessibleInterface *title = interfaceOf(u"lblBreakdownTitle"_s);
        QVERIFY(title);
        QCOMPARE(title->role(), QAccessible::StaticText);
        QCOMPARE(spokenName(title), results->breakdownTitle());
        for (qsizetype i = 0; i < results->breakdown().size(); ++i) {
            QAccessibleInterface *line = interfaceOf(u"lblBreakdown_%1"_s.arg(i));
            QVERIFY(line);
            QCOMPARE(line->role(), QAccessible::StaticText);
            QCOMPARE(spokenName(line), results->breakdown().at(i));
        }
    }

    // The answers of the same clip, paused at its first cue point with the text over the video.
    void walkAnswersRun()
    {
        shell.tap(shell.find(u"btnShowAnswers2"_s) ? u"btnShowAnswers2"_s : u"btnShowAnswers"_s);
        openAndRead(u"LZVideoReadyToPlayView"_s, u"LZVideoReadyToPlayView (answers)"_s);
        shell.tap(u"page_LZVideoReadyToPlayView"_s);
        open(u"LZVideoPlayerView"_s);
        if (QTest::currentTestFailed())
            return;
        auto *player = qobject_cast<LZVideoPlayerView *>(shell.activeView());
        QVERIFY(player);
        FakeVideoStream *stream = showFirstFrame();
        QVERIFY(stream);
        QTRY_VERIFY(!player->curtainVisible());
        const HPTVideoPtr learn = player->loadedVideo()->videoLink->learnModeVideo;
        QVERIFY(!learn->scoringHazards.isEmpty());
        stream->position = learn->scoringHazards.first().start5 + 1.5;
        QTRY_VERIFY_WITH_TIMEOUT(player->player()->cuePointTextOnLayer(), SCREEN_LIMIT_MS);
        shell.frame();
        read(u"LZVideoPlayerView (answers)"_s);
        back(u"LZVideoModeSelectorView"_s);
        back(u"LZVideosView"_s);
    }

    // A run voided for abnormal tapping, as the player screen leaves it.
    void walkVoidedResults()
    {
        const HPTVideoLinkPtr link = AppUtils::getVideoGroupForCurrentVolume()->videoLinks.first();
        QList<double> taps;
        for (int i = 0; i < 20; ++i)
            taps.append(1.0 + i * 0.8);
        auto selection = std::make_shared<CurrentlyShowingVideo>();
        selection->videoLink = link;
        selection->isTestMode = true;
        selection->lastCheatDetectionResult =
            CheatDetection::checkForCheating(taps, link->testModeVideo.get());
        QVERIFY(selection->lastCheatDetectionResult->hasCheatingBeenDetected());
        videosTab()->pushView<LZVideoResultsView>(QVariant::fromValue(selection));
        openAndRead(u"LZVideoResultsView"_s, u"LZVideoResultsView (voided)"_s);
        verifyBreakdownReadsAsText();
        videosTab()->popView();
        open(u"LZVideosView"_s);
    }

    // A mock test: its introduction, a clip's start and the question of leaving it, a clip playing,
    // then a stored mock test's result.
    void walkMockTest()
    {
        shell.tap(u"btnMockTest"_s);
        openAndRead(u"LZMockTestIntroView"_s);
        shell.tap(u"btnStartMockTest"_s);
        openAndRead(u"LZMockTestClipStartView"_s);
        shell.tap(u"btnBack"_s);
        QTRY_VERIFY(dialogOpened(u"alertPopup"_s));
        shell.frame();
        read(u"LZMockTestClipStartView (leave?)"_s);
        shell.tap(u"btnOk"_s);
        QTRY_VERIFY(!app().alertPopup());
        press(shell.find(u"page_LZMockTestClipStartView"_s));
        open(u"LZVideoPlayerView"_s);
        if (QTest::currentTestFailed())
            return;
        FakeVideoStream *stream = showFirstFrame();
        QVERIFY(stream);
        QTRY_VERIFY(shell.find(u"flagBar"_s));
        shell.frame();
        read(u"LZVideoPlayerView (mock test)"_s);
        QVERIFY(!shell.find(u"btnPlayPause"_s));
        // The clip ends and the next one's start replaces the player: its way back asks again.
        auto *player = qobject_cast<LZVideoPlayerView *>(shell.activeView());
        QVERIFY(player);
        stream->position = player->loadedVideo()->videoLink->testModeVideo->duration;
        emit stream->playStopped();
        open(u"LZMockTestClipStartView"_s);
        QCOMPARE(shell.activeView()->title(), u"Clip 2 of 14"_s);
        shell.tap(u"btnBack"_s);
        QTRY_VERIFY(dialogOpened(u"alertPopup"_s));
        shell.tap(u"btnOk"_s);
        QTRY_VERIFY(!app().alertPopup());
        // So does Escape, as Android's back key.
        shell.key(Qt::Key_Escape, {});
        QTRY_VERIFY(dialogOpened(u"alertPopup"_s));
        shell.tap(u"btnOk"_s);
        QTRY_VERIFY(!app().alertPopup());
        QVERIFY(shell.shows(u"LZMockTestClipStartView"_s));
        videosTab()->popToFirstView();
        open(u"LZVideosView"_s);

        // A finished one, as the player stores it: the first clip voided, the others scored.
        const HPTVideoGroupPtr volume = AppUtils::getVideoGroupForCurrentVolume();
        const MockTestFormat format = MockTestFormat::forAccountType({});
        QList<MockTestClip> clips;
        for (int i = 0; i < format.clipCount; ++i) {
            const HPTVideoPtr test = volume->videoLinks.at(i)->testModeVideo;
            DALResult<int> attempt = app().dal().insertVideoAttempt(
                app().currentUser()->id(), test->id, i == 0 ? 0 : 4,
                u"%1"_s.arg(test->scoringHazards.first().start5 + 0.6), i == 0, QDateTime::currentDateTime());
            QVERIFY(attempt);
            clips.append({test->id, attempt.value(), i == 0 ? 0 : 4, i == 0});
        }
        DALResult<int> id = app().dal().insertMockTest(
            MockTestRecord::finished(app().currentUser()->id(), 1766000000, {}, format, clips));
        QVERIFY(id);
        videosTab()->pushView(u"LZMockTestResultView"_s, QVariant(id.value()));
        openAndRead(u"LZMockTestResultView"_s);
        // A row opens that clip's results, voided here, whose way on leads back to the mock test's
        // result.
        press(shell.find(u"clip_0"_s));
        openAndRead(u"LZVideoResultsView"_s, u"LZVideoResultsView (mock test clip)"_s);
        press(shell.find(u"btnWatchAnotherVideo"_s));
        open(u"LZMockTestResultView"_s);
        videosTab()->popView();
        open(u"LZVideosView"_s);
    }

    // Both groups of video file management, the second with one file of the volume missing.
    void walkFileManagement()
    {
        videosTab()->pushView<LZVideoFileManagementView>();
        openAndRead(u"LZVideoFileManagementView"_s, u"LZVideoFileManagementView (present)"_s);
        back(u"LZVideosView"_s);
        const HPTVideoPtr video =
            AppUtils::getVideoGroupForCurrentVolume()->videoLinks.first()->testModeVideo;
        const QString name = std::exchange(video->filenameWithExtButNoPath, u"missing.mp4"_s);
        videosTab()->pushView<LZVideoFileManagementView>();
        openAndRead(u"LZVideoFileManagementView"_s, u"LZVideoFileManagementView (missing)"_s);
        QVERIFY(shell.find(u"btnDownloadFiles"_s));
        shell.tap(u"btnHelp"_s);
        openAndRead(u"LZVideoFileManagementHelpView"_s);
        back(u"LZVideoFileManagementView"_s);
        video->filenameWithExtButNoPath = name;
        back(u"LZVideosView"_s);
    }

    void walkGuide()
    {
        shell.tap(u"tab_Getting Started"_s);
        openAndRead(u"LZGettingStartedView"_s);
        View *guide = shell.activeView();
        const QVariantList sections = guide->property("sections").toList();
        QVERIFY(!sections.isEmpty());
        for (int i = 0; i < sections.size(); ++i) {
            const QString target = sections.at(i).value<GettingStartedOption>().targetViewClass;
            QMetaObject::invokeMethod(guide, "chooseSection", Q_ARG(int, i));
            openAndRead(target);
            // The picture's frame is the button.
            if (QQuickItem *picture = shell.find(u"imgDvsaIntroThumbnail"_s)) {
                press(picture->parentItem());
                openAndRead(u"LZVideoPlayerView"_s, u"LZVideoPlayerView (introduction)"_s);
                back(target);
            }
            back(u"LZGettingStartedView"_s);
        }
    }

    // The stand-in stream of the player just opened, showing its first frame; none if it made none.
    FakeVideoStream *showFirstFrame()
    {
        stage->report(true);
        FakeVideoStream *stream = stage->stream();
        if (stream) {
            stream->size = QSize(1280, 720);
            emit stream->renderStateChanged();
        }
        return stream;
    }

private slots:
    void initTestCase()
    {
        WarningCollector::install();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
    }
    // What the walk found, also when it stopped short.
    void cleanup()
    {
        const QStringList found = std::exchange(problems, {});
        shell.close();
        store.reset();
        stage.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QStringList warnings = std::exchange(WarningCollector::warnings(), {});
        for (const QString &problem : found)
            qWarning().noquote() << problem;
        WarningCollector::warnings().clear();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
        QVERIFY2(found.isEmpty(),
                 qPrintable(u"%1 items a screen reader cannot use, listed above"_s.arg(found.size())));
    }

    void everyScreenNamesItsControlsAndTexts_data()
    {
        QTest::addColumn<QString>("device");
        QTest::newRow("phone") << u"iphone"_s;
        QTest::newRow("tablet") << u"ipad"_s;
        QTest::newRow("Android phone") << u"android-phone"_s;
        QTest::newRow("Android tablet") << u"android-tablet"_s;
    }
    void everyScreenNamesItsControlsAndTexts()
    {
        QFETCH(QString, device);
        store = std::make_unique<StoreFixture>();
        app().setDevice(std::make_shared<SimulatedDevice>(SimulatedDevice::profileNamed(device)));
        app().preinitialize();
        QVERIFY(shell.open(app()));
        // Over the stage the shell gave the app, so that the player plays the stand-in.
        stage = std::make_shared<FakeVideoStage>();
        app().setVideoStage(stage);

        walkStartScreens();
        if (QTest::currentTestFailed())
            return;
        openAndRead(u"LZHomeView"_s, u"LZHomeView (first visit)"_s);
        shell.tap(u"btnHelp"_s);
        openAndRead(u"LZHomeHelpView"_s);
        back(u"LZHomeView"_s);

        press(shell.find(u"tab_Videos"_s));
        openAndRead(u"LZVideosView"_s, u"LZVideosView (not yet seen)"_s);
        shell.tap(u"btnHelp"_s);
        openAndRead(u"LZVideosHelpView"_s);
        back(u"LZVideosView"_s);
        walkTestRun();
        if (QTest::currentTestFailed())
            return;
        walkAnswersRun();
        if (QTest::currentTestFailed())
            return;
        read(u"LZVideosView (with a result)"_s);
        walkVoidedResults();
        if (QTest::currentTestFailed())
            return;
        walkMockTest();
        if (QTest::currentTestFailed())
            return;

        // A web-service user sees the synchronisation group.
        app().currentUser()->setRemoteId(101);
        app().setSyncEnabled(true);
        shell.tap(u"tab_Progress"_s);
        openAndRead(u"LZHomeView"_s, u"LZHomeView (web account)"_s);
        QVERIFY(shell.find(u"btnSyncWithServer"_s));
        // The mock test stored above is the chart's one point; a screen reader's press on it opens
        // its result.
        QVERIFY(shell.find(u"mockTestChart"_s));
        QVERIFY(!shell.find(u"mockTestPoint1"_s));
        press(shell.find(u"mockTestPoint0"_s));
        openAndRead(u"LZMockTestResultView"_s, u"LZMockTestResultView (from the progress screen)"_s);
        back(u"LZHomeView"_s);
        readDialogs(u"LZHomeView"_s);
        walkGuide();
        // Last, as it leaves the catalogue's note of a file missing.
        shell.tap(u"tab_Videos"_s);
        open(u"LZVideosView"_s);
        walkFileManagement();
    }
};

QTEST_MAIN(TestAccessibilityWalk)
#include "tst_accessibilitywalk.moc"
