#include "ShellDriver.h"
#include "StoreFixture.h"
#include "WarningCollector.h"

#include "classes/ScoreCalculator.h"
#include "classes/ScoreExplanation.h"
#include "components/HPTVideoPlayer.h"
#include "components/StageVideoPlayer.h"
#include "platform/SimulatedDevice.h"
#include "views/private_zone/LZVideoPlayerView.h"

#include <QSettings>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

using namespace Qt::StringLiterals;

Q_IMPORT_QML_PLUGIN(HazardPerceptionPlugin)

namespace {
// How long the app may take to report what is waited for, on a small machine that is busy with
// other work.
constexpr int REPORT_LIMIT_MS = 60000;
} // namespace

// The real app in its real shell on an X server, with the carried clips, taken through a test as
// a learner would: the taps during the first clip's hazard earn their score, the answers show
// them, the list shows the result, and the database holds the one attempt.
class TestVideoRunOnScreen : public QObject
{
    Q_OBJECT

    QTemporaryDir settingsFolder;
    std::unique_ptr<StoreFixture> store;
    ShellDriver shell;

private slots:
    void initTestCase()
    {
        WarningCollector::install();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
        store = std::make_unique<StoreFixture>();
        store->app->setDevice(std::make_shared<SimulatedDevice>(SimulatedDevice::profileNamed(u"iphone"_s)));
        store->app->preinitialize();
        QVERIFY(shell.open(*store->app));
    }
    void cleanupTestCase()
    {
        shell.close();
        store.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void takeATestAndSeeTheAnswers()
    {
        QVERIFY2(shell.signInLocally(), qPrintable(shell.failure()));
        const User2 *user = store->app->currentUser();
        QVERIFY(user);
        SideConnection side(store->databasePath());
        const QString before = side.dump(u"SELECT count(*) FROM userVideoAttempts"_s);

        QVERIFY2(shell.chooseClip(0, u"TEST"_s), qPrintable(shell.failure()));
        QTRY_VERIFY(shell.shows(u"LZVideoReadyToPlayView"_s));
        QTRY_COMPARE(shell.textOf(u"lblHeader"_s), u"Take a test"_s);
        LZVideoPlayerView *player = shell.startClip();
        QVERIFY2(player, qPrintable(shell.failure()));
        const HPTVideoLinkPtr link = player->loadedVideo()->videoLink;
        QTRY_VERIFY_WITH_TIMEOUT(!player->curtainVisible(), REPORT_LIMIT_MS);

        // Two taps a little after the hazard starts to develop.
        const double hazardStart = link->testModeVideo->scoringHazards.first().start5;
        const StageVideoPlayer *surface = player->player()->surface();
        QTRY_VERIFY_WITH_TIMEOUT(surface->time() > hazardStart + 0.2, REPORT_LIMIT_MS);
        shell.tap(u"gOverlays"_s);
        QCOMPARE(player->clicks().size(), 1);
        // The second a little later in the clip, from the keyboard, while the play button has the
        // focus: the key taps, and does not pause the video.
        QTRY_VERIFY_WITH_TIMEOUT(surface->time() > player->clicks().first() + 0.4, REPORT_LIMIT_MS);
        QQuickItem *playPause = shell.find(u"btnPlayPause"_s);
        QVERIFY(playPause);
        playPause->forceActiveFocus();
        QTRY_VERIFY(playPause->hasActiveFocus());
        shell.key(Qt::Key_Space, u" "_s);
        QCOMPARE(player->clicks().size(), 2);
        QVERIFY(player->player()->isVideoPlaying());
        const QList<double> taps = player->clicks();

        QTRY_VERIFY_WITH_TIMEOUT(shell.shows(u"LZVideoResultsView"_s), REPORT_LIMIT_MS);
        const int earned = ScoreCalculator::calculateScore(taps, link->testModeVideo->scoringHazards);
        QVERIFY(earned > 0);
        QTRY_COMPARE(shell.textOf(u"lblScore"_s),
                     u"You scored %1 out of %2."_s.arg(earned).arg(link->maxScorePossible()));
        // Below the results texts, how each hazard scored: the first from the first tap.
        const QList<HPTScoringHazard> &hazards = link->testModeVideo->scoringHazards;
        const int firstScore = ScoreCalculator::scoreHazard(taps, hazards.first()).score;
        QCOMPARE(shell.textOf(u"lblBreakdownTitle"_s), ScoreExplanation::TITLE_SCORED);
        const QString firstLine = shell.textOf(u"lblBreakdown_0"_s);
        QVERIFY2(firstLine.startsWith(u"Hazard 1: %1 point"_s.arg(firstScore)), qPrintable(firstLine));
        QVERIFY2(firstLine.contains(u"your tap at %1\u00A0s"_s.arg(taps.first(), 0, 'f', 1)),
                 qPrintable(firstLine));
        const QStringList breakdown = ScoreExplanation::hazardLines(taps, hazards);
        QCOMPARE(breakdown.size(), hazards.size());
        for (qsizetype i = 0; i < breakdown.size(); ++i) {
            const QQuickItem *line = shell.find(u"lblBreakdown_%1"_s.arg(i));
            QVERIFY(line);
            QCOMPARE(line->property("text").toString(), breakdown.at(i));
            // Wrapped to the page's width, never cut short.
            QCOMPARE(line->width(), shell.find(u"lblMessage"_s)->width());
            QVERIFY(!line->property("truncated").toBool());
        }
        QCOMPARE(side.dump(u"SELECT count(*) - %1 FROM userVideoAttempts"_s.arg(before)), u"1"_s);
        QCOMPARE(
            side.dump(u"SELECT a.score, a.clicks FROM userVideoAttempts a JOIN userVideos v ON "
                      u"v.id = a.userVideoId WHERE v.userId = %1 AND v.testModeVideoId = %2"_s.arg(user->id())
                          .arg(link->testModeVideo->id)),
            u"%1|%2"_s.arg(earned).arg(LZVideoPlayerView::clicksText(taps)));

        // The answers draw the taps just made. The results let the phone turn back upright, as it
        // is held, and lay themselves out for it.
        QTRY_COMPARE(shell.window()->contentItem()->size().toSize(), QSize(640, 960));
        shell.tap(u"btnShowAnswers"_s);
        QTRY_VERIFY(shell.shows(u"LZVideoReadyToPlayView"_s));
        shell.tap(u"page_LZVideoReadyToPlayView"_s);
        QTRY_VERIFY(shell.shows(u"LZVideoPlayerView"_s));
        player = qobject_cast<LZVideoPlayerView *>(shell.activeView());
        QVERIFY(player && !player->loadedVideo()->isTestMode);
        QTRY_VERIFY(player->player()->progressBar());
        QTRY_COMPARE(player->player()->progressBar()->clickMarkerList().size(), taps.size());
        // At the hazard the answers tell what the test's taps earned there.
        HazardPerceptionProgressBar *bar = player->player()->progressBar();
        QTRY_VERIFY_WITH_TIMEOUT(player->player()->surface()->time() > 0 && bar->area().width() > 0,
                                 REPORT_LIMIT_MS);
        const double inHazard = link->learnModeVideo->scoringHazards.first().start5 + 0.2;
        bar->onMouseDown((inHazard + HazardPerceptionProgressBar::SCRUB_LEAD_IN_SECONDS) *
                             bar->area().width() / bar->totalLength,
                         5);
        // Which tap, and when: the first tap scored there.
        QTRY_COMPARE(
            shell.textOf(u"lblTapResult"_s),
            u"Your tap, %1\u00A0s after this: %2"_s.arg(taps.first() - hazards.first().start5, 0, 'f', 1)
                .arg(firstScore == 1 ? u"1 point"_s : u"%1 points"_s.arg(firstScore)));
        QTRY_VERIFY(shell.find(u"lblTapResult"_s)->isVisible());
        shell.tap(u"btnBack"_s);
        QTRY_VERIFY(shell.shows(u"LZVideoModeSelectorView"_s));
        QVERIFY(store->app->device().rotate(Device::Orientation::Default));
        QVERIFY(!store->app->device().keepAwake());
        shell.tap(u"btnBack"_s);
        QTRY_VERIFY(shell.shows(u"LZVideosView"_s));
        QTRY_VERIFY(shell.find(u"video_0"_s));
        QTRY_COMPARE(findItem(shell.find(u"video_0"_s), u"lblScore"_s, true)->property("text").toString(),
                     u"%1 out of %2"_s.arg(earned).arg(link->maxScorePossible()));
        QCOMPARE(findItem(shell.find(u"video_0"_s), u"lblWhen"_s, true)->property("text").toString(),
                 QDate::currentDate().toString(u"dd/MM/yyyy"_s));
        QCOMPARE(side.dump(u"SELECT count(*) - %1 FROM userVideoAttempts"_s.arg(before)), u"1"_s);
        // The test's X server has no sound server for the player's audio output to reach.
        WarningCollector::warnings().removeIf(
            [](const QString &w) { return w.startsWith(u"PulseAudioService"); });
        QVERIFY2(WarningCollector::warnings().isEmpty(),
                 qPrintable(WarningCollector::warnings().join(u'\n')));
    }
};

QTEST_MAIN(TestVideoRunOnScreen)
#include "tst_videorunonscreen.moc"
