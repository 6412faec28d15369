#include "StoreFixture.h"
#include "WarningCollector.h"

#include "QuickItemSearch.h"
#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "classes/ScoreCalculator.h"
#include "components/HPTVideoPlayer.h"
#include "components/StageVideoPlayer.h"
#include "platform/ShellWindow.h"
#include "platform/SimulatedDevice.h"
#include "platform/TabbedViewNavigator.h"
#include "views/private_zone/LZVideoPlayerView.h"

#include <QMouseEvent>
#include <QPointingDevice>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <chrono>

Q_IMPORT_QML_PLUGIN(HazardPerceptionPlugin)

namespace {
// How long the app may take to report what is waited for, on a small machine that is busy with
// other work.
constexpr int REPORT_LIMIT_MS = 60000;

// Milliseconds of the monotonic clock that stamps the platform's input events.
quint64 eventClockNow()
{
    using namespace std::chrono;
    return quint64(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
} // namespace

// The real app in its real shell on an X server, with the carried clips, taken through a test as
// a learner would: the taps during the first clip's hazard earn their score, the answers show
// them, the list shows the result, and the database holds the one attempt.
class TestVideoRunOnScreen : public QObject
{
    Q_OBJECT

    QTemporaryDir settingsFolder;
    std::unique_ptr<StoreFixture> store;
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow *window = nullptr;

    QQuickItem *find(const QString &name) const { return findItem(window->contentItem(), name, true); }
    View *activeView() const { return store->app->tabbedNavigator()->activeView(); }
    bool shows(const QString &screen) const
    {
        const View *view = activeView();
        const QQuickItem *loader = find(u"screenLoader"_qs);
        return view && QString::fromLatin1(view->metaObject()->className()) == screen && loader &&
               loader->property("status").toInt() == 1 /* Loader.Ready */;
    }
    // A press and release at the item's centre, stamped by the clock the platform stamps with.
    void tap(const QString &name)
    {
        QQuickItem *item = nullptr;
        QTRY_VERIFY2((item = find(name)), qPrintable(name));
        QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
        window->update();
        QVERIFY(swapped.wait());
        const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, at, window->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier, QPointingDevice::primaryPointingDevice());
            event.setTimestamp(eventClockNow());
            QCoreApplication::sendEvent(window, &event);
        }
    }
    QString textOf(const QString &name) const
    {
        const QQuickItem *item = find(name);
        return item ? item->property("text").toString() : QString();
    }

private slots:
    void initTestCase()
    {
        WarningCollector::install();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
        store = std::make_unique<StoreFixture>();
        store->app->setDevice(std::make_shared<SimulatedDevice>(SimulatedDevice::profileNamed(u"iphone"_qs)));
        store->app->preinitialize();
        engine = std::make_unique<QQmlApplicationEngine>();
        window = ShellWindow::open(*engine, *store->app);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    void cleanupTestCase()
    {
        engine.reset();
        store.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void takeATestAndSeeTheAnswers()
    {
        QTRY_VERIFY(shows(u"HomeView_iOS"_qs));
        tap(u"btnLoginWithLocalAccount"_qs);
        QTRY_VERIFY(shows(u"LZHomeView"_qs));
        const User2 *user = store->app->currentUser();
        QVERIFY(user);
        SideConnection side(store->databasePath());
        const QString before = side.dump(u"SELECT count(*) FROM userVideoAttempts"_qs);

        tap(u"tab_Videos"_qs);
        QTRY_VERIFY(shows(u"LZVideosView"_qs));
        tap(u"video_0"_qs);
        QTRY_VERIFY(shows(u"LZVideoModeSelectorView"_qs));
        tap(u"mode_TEST"_qs);
        QTRY_VERIFY(shows(u"LZVideoReadyToPlayView"_qs));
        QTRY_COMPARE(textOf(u"lblHeader"_qs), u"Take a test"_qs);
        tap(u"page_LZVideoReadyToPlayView"_qs);
        QTRY_VERIFY(shows(u"LZVideoPlayerView"_qs));
        auto *player = qobject_cast<LZVideoPlayerView *>(activeView());
        QVERIFY(player);
        const HPTVideoLinkPtr link = player->loadedVideo()->videoLink;
        QTRY_VERIFY_WITH_TIMEOUT(!player->curtainVisible(), REPORT_LIMIT_MS);

        // Two taps a little after the hazard starts to develop.
        const double hazardStart = link->testModeVideo->scoringHazards.first().start5;
        const StageVideoPlayer *surface = player->player()->surface();
        QTRY_VERIFY_WITH_TIMEOUT(surface->time() > hazardStart + 0.2, REPORT_LIMIT_MS);
        tap(u"gOverlays"_qs);
        QCOMPARE(player->clicks().size(), 1);
        // The second a little later in the clip.
        QTRY_VERIFY_WITH_TIMEOUT(surface->time() > player->clicks().first() + 0.4, REPORT_LIMIT_MS);
        tap(u"gOverlays"_qs);
        QCOMPARE(player->clicks().size(), 2);
        const QList<double> taps = player->clicks();

        QTRY_VERIFY_WITH_TIMEOUT(shows(u"LZVideoResultsView"_qs), REPORT_LIMIT_MS);
        const int earned = ScoreCalculator::calculateScore(taps, link->testModeVideo->scoringHazards);
        QVERIFY(earned > 0);
        QTRY_COMPARE(textOf(u"lblScore"_qs),
                     u"You scored %1 out of %2."_qs.arg(earned).arg(link->maxScorePossible()));
        QCOMPARE(side.dump(u"SELECT count(*) - %1 FROM userVideoAttempts"_qs.arg(before)), u"1"_qs);
        QCOMPARE(side.dump(
                     u"SELECT a.score, a.clicks FROM userVideoAttempts a JOIN userVideos v ON "
                     u"v.id = a.userVideoId WHERE v.userId = %1 AND v.testModeVideoId = %2"_qs.arg(user->id())
                         .arg(link->testModeVideo->id)),
                 u"%1|%2"_qs.arg(earned).arg(LZVideoPlayerView::clicksText(taps)));

        // The answers draw the taps just made.
        tap(find(u"btnShowAnswers2"_qs) ? u"btnShowAnswers2"_qs : u"btnShowAnswers"_qs);
        QTRY_VERIFY(shows(u"LZVideoReadyToPlayView"_qs));
        tap(u"page_LZVideoReadyToPlayView"_qs);
        QTRY_VERIFY(shows(u"LZVideoPlayerView"_qs));
        player = qobject_cast<LZVideoPlayerView *>(activeView());
        QVERIFY(player && !player->loadedVideo()->isTestMode);
        QTRY_VERIFY(player->player()->progressBar());
        QTRY_COMPARE(player->player()->progressBar()->clickMarkerList().size(), taps.size());
        tap(u"btnBack"_qs);
        QTRY_VERIFY(shows(u"LZVideoModeSelectorView"_qs));
        QVERIFY(store->app->device().rotate(Device::Orientation::Default));
        QVERIFY(!store->app->device().keepAwake());
        tap(u"btnBack"_qs);
        QTRY_VERIFY(shows(u"LZVideosView"_qs));
        QTRY_VERIFY(find(u"video_0"_qs));
        QTRY_COMPARE(findItem(find(u"video_0"_qs), u"lblScore"_qs, true)->property("text").toString(),
                     u"%1 out of %2"_qs.arg(earned).arg(link->maxScorePossible()));
        QCOMPARE(findItem(find(u"video_0"_qs), u"lblWhen"_qs, true)->property("text").toString(),
                 QDate::currentDate().toString(u"dd/MM/yyyy"_qs));
        QCOMPARE(side.dump(u"SELECT count(*) - %1 FROM userVideoAttempts"_qs.arg(before)), u"1"_qs);
        // The test's X server has no sound server for the player's audio output to reach.
        WarningCollector::warnings().removeIf(
            [](const QString &w) { return w.startsWith(u"PulseAudioService"); });
        QVERIFY2(WarningCollector::warnings().isEmpty(),
                 qPrintable(WarningCollector::warnings().join(u'\n')));
    }
};

QTEST_MAIN(TestVideoRunOnScreen)
#include "tst_videorunonscreen.moc"
