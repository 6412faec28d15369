/*
 * Plays a three-second clip through the app's own player, once intact and then damaged in five
 * ways, and checks both what the learner sees and what the database keeps. The clip is made once
 * and its bytes are kept; before each test and data row a fresh fixture is built and those bytes
 * are written to the path of every video in the volume, so a test can damage its files freely. The
 * run then walks the screens up to the player and waits for either the results view or an alert
 * popup.
 */
#include "NumberedClip.h"
#include "StudyScreensFixture.h"

#include "classes/AppUtils.h"
#include "classes/DAL.h"
#include "platform/ViewNavigator.h"
#include "popups/AlertPopup.h"
#include "views/private_zone/LZVideoModeSelectorView.h"
#include "views/private_zone/LZVideoPlayerView.h"
#include "views/private_zone/LZVideoReadyToPlayView.h"
#include "views/private_zone/LZVideoResultsView.h"
#include "views/private_zone/LZVideosView.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
constexpr int CLIP_SECONDS = 3;
// How long the app may take to report what is waited for, on a small machine that is busy with
// other work.
constexpr int REPORT_LIMIT_MS = 60000;

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}
} // namespace

// A test run of a clip whose file cannot be played, decoded for real by the app's own stream:
// the learner is told, nothing is stored, and the screen before the run shows again.
class TestUnplayableVideo : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    // Read once from the intact clip and written out again before each data row, because the rows
    // delete or overwrite the files.
    QByteArray m_clipBytes;
    std::unique_ptr<StudyScreensFixture> screens;
    HPTVideoGroupPtr volume;
    User2Ptr user;

    VELKHazardPerceptionVideoPlayerMobile2 &app() { return screens->app(); }
    ViewNavigator *videosTab() { return app().tabbedNavigator()->tabs().at(1); }
    HPTVideoPtr testVideo() { return volume->videoLinks.first()->testModeVideo; }
    QString testVideoPath() { return AppUtils::getEmbeddedVideoFilePath(*testVideo()); }

    // The videos tab with the player starting a test of the clip, through the screens before it.
    LZVideoPlayerView *startTest()
    {
        // Each step acts on the view that the step before it made active and dereferences it at
        // once, so the order cannot change.
        app().showVideosTab();
        screens->activeViewAs<LZVideosView>()->chooseVideo(0);
        screens->activeViewAs<LZVideoModeSelectorView>()->chooseMode(0);
        screens->activeViewAs<LZVideoReadyToPlayView>()->start();
        screens->flush();
        // The callers check this for null, so a run that never reached the player fails there and
        // not at a later wait.
        return screens->activeViewAs<LZVideoPlayerView>();
    }

private slots:
    void initTestCase()
    {
        const QString clip = NumberedClip::make(m_folder.path(), CLIP_SECONDS);
        QVERIFY(!clip.isEmpty());
        QFile file(clip);
        QVERIFY(file.open(QIODevice::ReadOnly));
        m_clipBytes = file.readAll();
    }

    void init()
    {
        screens = std::make_unique<StudyScreensFixture>();
        ViewRegistry &registry = app().viewRegistry();
        registry.add<LZVideosView>({});
        registry.add<LZVideoModeSelectorView>({});
        registry.add<LZVideoReadyToPlayView>({});
        registry.add<LZVideoPlayerView>({});
        registry.add<LZVideoResultsView>({});
        volume = makeVolume({1});
        for (const HPTVideoPtr &video : std::as_const(volume->videos)) {
            // The catalogue entry has to agree with the clip that was really made. The presence
            // flag is set by hand here; the files themselves are written further down, after the
            // sign-in.
            video->duration = CLIP_SECONDS;
            video->isFilePresent = true;
        }
        user = screens->signIn(volume);
        QVERIFY(user);
        for (const HPTVideoPtr &video : std::as_const(volume->videos)) {
            const QString path = AppUtils::getEmbeddedVideoFilePath(*video);
            // Opening a file for writing does not create its folder, so the folder has to be there
            // first.
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            QVERIFY(writeFile(path, m_clipBytes));
        }
    }
    void cleanup()
    {
        screens.reset();
        user.reset();
    }

    void aWholeClipRunsToTheResults()
    {
        QVERIFY(startTest());
        QTRY_VERIFY_WITH_TIMEOUT(screens->activeViewAs<LZVideoResultsView>(), REPORT_LIMIT_MS);
        // Comparing texts, and not just testing for a popup, makes a failure print the message of
        // the alert that should not have come.
        QCOMPARE(app().alertPopup() ? app().alertPopup()->message() : QString(), QString());
        const DALResult<std::optional<DAL::Row>> stored =
            app().dal().getLastVideoAttempt(user->id(), testVideo()->id);
        QVERIFY2(stored, qPrintable(stored.error()));
        QVERIFY(stored.value().has_value());
    }

    void anUnplayableClipIsToldAndStoresNothing_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("showsFirst"); // the video shows before it fails
        QTest::newRow("deleted before the run") << u"deleted before"_s << false;
        QTest::newRow("deleted as the run opens") << u"deleted as it opens"_s << false;
        QTest::newRow("corrupt") << u"corrupt"_s << false;
        QTest::newRow("empty") << u"empty"_s << false;
        QTest::newRow("cut short") << u"truncated"_s << true;
    }
    void anUnplayableClipIsToldAndStoresNothing()
    {
        QFETCH(QString, damage);
        QFETCH(bool, showsFirst);
        const QString path = testVideoPath();
        // The row "deleted as it opens" matches no branch here: its file has to stay until the
        // player exists, and is removed after startTest.
        if (damage == u"deleted before") {
            QVERIFY(QFile::remove(path));
        } else if (damage == u"corrupt") {
            // 64 KiB of noise, filled as 16384 numbers of four bytes. The fixed seed gives the
            // same bytes on every run, so a failure can be repeated.
            QByteArray noise(64 * 1024, Qt::Uninitialized);
            QRandomGenerator generator(6);
            generator.fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
            QVERIFY(writeFile(path, noise));
        } else if (damage == u"empty") {
            QVERIFY(writeFile(path, {}));
        } else if (damage == u"truncated") {
            // The first half is intact, which is why this is the one row that expects the picture
            // to show before the failure.
            QVERIFY(writeFile(path, m_clipBytes.left(m_clipBytes.size() / 2)));
        }

        LZVideoPlayerView *player = startTest();
        QVERIFY(player);
        // As the videos list read it from the store.
        const QDateTime lastDate = testVideo()->lastAttemptDate;
        bool shown = false;
        // Latches: once the curtain has opened, shown stays true even if the curtain closes again
        // when the failure is reported.
        connect(player, &LZVideoPlayerView::curtainVisibleChanged, this,
                [player, &shown] { shown = shown || !player->curtainVisible(); });
        if (damage == u"deleted as it opens")
            QVERIFY(QFile::remove(path));

        QTRY_VERIFY_WITH_TIMEOUT(app().alertPopup(), REPORT_LIMIT_MS);
        const QString message = app().alertPopup()->message();
        const QString told = LZVideoPlayerView::TEXT_VIDEO_NOT_PLAYED + u"\n\n"_s;
        // The fixed text and a blank line must be followed by something more, so an alert that
        // gives no reason fails too.
        QVERIFY2(message.startsWith(told) && message.size() > told.size(), qPrintable(message));
        QCOMPARE(shown, showsFirst);
        screens->flush();
        // Both the player and the ready-to-play view must have left the stack. The alert must
        // belong to the view that is now active, not to one that was left.
        QCOMPARE(videosTab()->viewTypes(), (QStringList{u"LZVideosView"_s, u"LZVideoModeSelectorView"_s}));
        QCOMPARE(app().alertPopup()->owner(), screens->activeView());

        const DALResult<std::optional<DAL::Row>> stored =
            app().dal().getLastVideoAttempt(user->id(), testVideo()->id);
        // Tells a query that failed from one that found no attempt, since the next check alone is
        // about the empty answer.
        QVERIFY2(stored, qPrintable(stored.error()));
        QVERIFY(!stored.value().has_value());
        QCOMPARE(testVideo()->lastAttemptDate, lastDate);
        QCOMPARE(testVideo()->lastScore, 0);
        QVERIFY(testVideo()->previousAttemptClicks.isEmpty());
        QVERIFY(!app().device().keepAwake());
        QVERIFY(app().device().rotate(Device::Orientation::Default));
    }
};

QTEST_MAIN(TestUnplayableVideo)
#include "tst_unplayablevideo.moc"
