/*
 * Drives the videos list through a signed-in app on a fixture of its own for each run. A run
 * writes attempts straight into the database, opens the list through its tab and reads the rows
 * back, so the rows can only show what the list itself loaded. The volume made before each run
 * supplies both the clips the user sees and the expected names, ids and links. Other runs cover
 * the list and come back to it, choose a clip, or break the database first.
 */
#include "StudyScreensFixture.h"
#include "TestScreens.h"

#include "classes/DAL.h"
#include "views/HelpView.h"
#include "views/private_zone/LZVideosView.h"
#include "views/private_zone/LZVideosViewRow.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
using App = VELKHazardPerceptionVideoPlayerMobile2;

// 05/03/2015 14:07:09 in London.
const QDateTime MARCH = QDateTime::fromSecsSinceEpoch(1425564429, Qt::UTC);
// 23:30 UTC on 1 July is already 2 July in London's summer time.
const QDateTime JULY_NIGHT = QDateTime(QDate(2015, 7, 1), QTime(23, 30), Qt::UTC);

// An index outside the list gives null, since value() then yields a null object and the cast
// passes it on. Callers use the result unchecked, so they must ask only for rows that exist.
LZVideosViewRow *rowAt(LZVideosView *view, int index)
{
    return qobject_cast<LZVideosViewRow *>(view->rows().value(index));
}
} // namespace

// The videos list: what each row shows for the clip's last result, the list read again from the
// database whenever it comes back, and where choosing a clip leads.
class TestLZVideosView : public QObject
{
    Q_OBJECT

    std::unique_ptr<StudyScreensFixture> screens;
    HPTVideoGroupPtr volume;
    User2Ptr user;

    LZVideosView *openVideos()
    {
        screens->app().showVideosTab();
        return screens->activeViewAs<LZVideosView>();
    }
    // Files the result under the clip's test mode video for the signed-in user. A failing QVERIFY
    // returns from this helper only, so the calling test carries on with the failure already
    // recorded.
    void storeAttempt(int clip, int score, bool voided, const QDateTime &date)
    {
        const int videoId = volume->videoLinks.at(clip)->testModeVideo->id;
        QVERIFY(
            screens->app().dal().insertVideoAttempt(user->id(), videoId, score, u"1.5,2"_s, voided, date));
    }

private slots:
    // Runs before each test and again before each data row, so no attempt carries over from one
    // row to the next.
    void init()
    {
        screens = std::make_unique<StudyScreensFixture>();
        screens->app().viewRegistry().add<LZVideosView>({});
        screens->app().viewRegistry().add<LZVideosHelpView>({});
        // Three clips: results of the first two are expected out of 5, those of the third out of
        // 10.
        volume = makeVolume({1, 1, 2});
        // Only the first clip's thumbnail is carried.
        const QString thumbnails = screens->appFolder.filePath(u"assets/videos/vol6"_s);
        QVERIFY(QDir().mkpath(thumbnails));
        QImage picture(32, 18, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QVERIFY(picture.save(QDir(thumbnails).filePath(u"clip1_test.png"_s)));
        user = screens->signIn(volume);
        QVERIFY(user);
    }
    // The app goes first, while the volume and the user it worked with are still held here.
    void cleanup()
    {
        screens.reset();
        volume.reset();
        user.reset();
    }

    // The rows sit around the colour limits: 4 of 5 and 8 of 10 are both 80% and green, 7 of 10 is
    // 70% and still amber, 2 of 5 is 40% and amber, 1 of 5 is 20% and red.
    void rowShowsTheLastResult_data()
    {
        QTest::addColumn<int>("clip");
        QTest::addColumn<int>("score"); // -1: never attempted
        QTest::addColumn<bool>("voided");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<quint32>("color");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("scoreText");
        QTest::addColumn<QString>("whenText");

        const quint32 grey = App::BAR_CHART_COLOR_NEUTRAL;
        QTest::newRow("not yet seen")
            << 0 << -1 << false << QDateTime() << grey << u"Not yet seen"_s << QString() << QString();
        QTest::newRow("4 of 5 green") << 0 << 4 << false << MARCH << App::BAR_CHART_COLOR_GREEN << u"Passed"_s
                                      << u"4 out of 5"_s << u"05/03/2015"_s;
        QTest::newRow("2 of 5 amber") << 1 << 2 << false << MARCH << App::BAR_CHART_COLOR_AMBER
                                      << u"Near miss"_s << u"2 out of 5"_s << u"05/03/2015"_s;
        QTest::newRow("1 of 5 red") << 1 << 1 << false << MARCH << App::BAR_CHART_COLOR_RED << u"Failed"_s
                                    << u"1 out of 5"_s << u"05/03/2015"_s;
        // A voided attempt still counts as attempted: it shows a score of 0 and its date, unlike
        // the clip never seen.
        QTest::newRow("voided red") << 0 << 0 << true << MARCH << App::BAR_CHART_COLOR_RED << u"Failed"_s
                                    << u"0 out of 5"_s << u"05/03/2015"_s;
        QTest::newRow("7 of 10 amber") << 2 << 7 << false << MARCH << App::BAR_CHART_COLOR_AMBER
                                       << u"Near miss"_s << u"7 out of 10"_s << u"05/03/2015"_s;
        // A date formatted in UTC would read 01/07/2015 here, so this row fails if the conversion
        // to local time is lost.
        QTest::newRow("8 of 10 green, local date")
            << 2 << 8 << false << JULY_NIGHT << App::BAR_CHART_COLOR_GREEN << u"Passed"_s << u"8 out of 10"_s
            << u"02/07/2015"_s;
    }
    void rowShowsTheLastResult()
    {
        QFETCH(int, clip);
        QFETCH(int, score);
        QFETCH(bool, voided);
        QFETCH(QDateTime, date);
        // Zero is a real score, so only -1 skips storing. The attempt must be in the database
        // before the list opens and reads it.
        if (score >= 0)
            storeAttempt(clip, score, voided, date);

        LZVideosView *view = openVideos();
        QVERIFY(view);
        QCOMPARE(view->title(), u"Videos"_s);
        QCOMPARE(view->rows().size(), 3);
        LZVideosViewRow *row = rowAt(view, clip);
        QCOMPARE(row->name(), u"Clip %1"_s.arg(clip + 1));

        QFETCH(quint32, color);
        QFETCH(QString, label);
        // The element's value is 1 whatever the score, so the colour and the label tell the result
        // and the bar's length does not.
        QCOMPARE(row->bcScore()->barChartElements, QList<BarChartElement>{BarChartElement(1, label, color)});
        // The one segment fills the bar.
        row->bcScore()->setSize(QSizeF(200, 10));
        QCOMPARE(row->bcScore()->segmentList().size(), 1);
        QCOMPARE(row->bcScore()->segmentList().at(0).rect.width(), 200);

        QFETCH(QString, scoreText);
        QFETCH(QString, whenText);
        QCOMPARE(row->attempted(), score >= 0);
        QCOMPARE(row->scoreText(), scoreText);
        QCOMPARE(row->whenText(), whenText);
        // For a clip never attempted the two texts differ: the row's date is empty, while this
        // function answers "None".
        QCOMPARE(LZVideosView::getLastAttemptDateText(*volume->videoLinks.at(clip)),
                 score >= 0 ? whenText : u"None"_s);
    }

    void thumbnailOrPlaceholder()
    {
        LZVideosView *view = openVideos();
        QVERIFY(view);
        LZVideosViewRow *carried = rowAt(view, 0);
        QCOMPARE(carried->thumbnailRelativeFilePath(), u"assets/videos/vol6/clip1_test.png"_s);
        QCOMPARE(carried->thumbnailSource(),
                 QUrl::fromLocalFile(screens->appFolder.filePath(u"assets/videos/vol6/clip1_test.png"_s)));
        // The relative path is built whether or not the picture exists. Only the source depends on
        // the file, and it stays empty for the second clip.
        LZVideosViewRow *missing = rowAt(view, 1);
        QCOMPARE(missing->thumbnailRelativeFilePath(), u"assets/videos/vol6/clip2_test.png"_s);
        QVERIFY(missing->thumbnailSource().isEmpty());
    }

    void comingBackReadsTheDatabaseAgain()
    {
        LZVideosView *view = openVideos();
        QVERIFY(!rowAt(view, 0)->attempted());

        // An attempt stored while the list is covered, as a finished test stores it.
        view->showHelp();
        screens->flush();
        QVERIFY(screens->activeViewAs<LZVideosHelpView>());
        QCOMPARE(screens->activeView()->title(), u"Help"_s);
        storeAttempt(0, 4, false, MARCH);
        screens->activeView()->navigator()->popView();
        screens->flush();
        // The view is fetched again instead of reusing the old pointer, so the checks do not rely
        // on the covered view having survived.
        view = screens->activeViewAs<LZVideosView>();
        QVERIFY(view);
        QCOMPARE(rowAt(view, 0)->scoreText(), u"4 out of 5"_s);
        QCOMPARE(rowAt(view, 0)->bcScore()->barChartElements.value(0).color, App::BAR_CHART_COLOR_GREEN);

        // One made elsewhere (a synchronisation) shows after a visit to another tab.
        storeAttempt(1, 1, false, MARCH.addDays(1));
        // Leaving for another tab first makes the next openVideos() a real return to the list, not
        // a call on the tab already showing.
        screens->app().tabbedNavigator()->setSelectedIndex(0);
        view = openVideos();
        screens->flush();
        QCOMPARE(rowAt(view, 1)->scoreText(), u"1 out of 5"_s);
        QCOMPARE(rowAt(view, 1)->whenText(), u"06/03/2015"_s);
        // The first clip's result must outlast the second reading, which brought in a change to
        // another clip only.
        QCOMPARE(rowAt(view, 0)->scoreText(), u"4 out of 5"_s);
    }

    void rowsAreAttachedOncePerScreen()
    {
        LZVideosView *view = openVideos();
        const QList<QObject *> rows = view->rows();
        // The spy starts after the list has opened, so the first attaching of the rows is not
        // counted.
        QSignalSpy attached(view, &LZVideosView::rowsChanged);
        // A resize, as turning the device makes, and the rows stay as they were.
        view->bindPortrait();
        QCOMPARE(attached.count(), 0);
        // This compares the row objects themselves, so rows rebuilt with the same content would
        // fail too.
        QCOMPARE(view->rows(), rows);
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(rowAt(view, i)->name(), volume->videoLinks.at(i)->name);
    }

    void choosingAClip()
    {
        LZVideosView *view = openVideos();
        const int depth = view->navigator()->length();

        // No row chosen: nothing happens.
        view->chooseVideo(-1);
        QVERIFY(!screens->app().alertPopup());

        QCOMPARE(view->navigator()->length(), depth);

        // A plain test screen takes the mode selector's place. It has to be registered before a
        // clip is chosen, or the navigator would have no such view to open.
        TestScreen::registerTypes(screens->app().viewRegistry(), {LZVideosView::MODE_SELECTOR_VIEW});
        // Taken before the choice, so that the list is not touched once another screen has covered
        // it.
        ViewNavigator *navigator = view->navigator();
        view->chooseVideo(1);
        screens->flush();
        QCOMPARE(navigator->viewTypes().last(), LZVideosView::MODE_SELECTOR_VIEW);
        QCOMPARE(screens->activeView()->data().value<HPTVideoLinkPtr>(), volume->videoLinks.at(1));
    }

    void databaseFailureIsShown()
    {
        // The table is dropped through a second connection after init() has signed the user in, so
        // it is the list's own reading that fails.
        SideConnection(screens->store->databasePath()).exec(u"DROP TABLE userVideos"_s);
        LZVideosView *view = openVideos();
        QVERIFY(screens->app().alertPopup());
        QVERIFY(screens->app().alertPopup()->message().contains(u"userVideos"_s));
        // The list still shows the clips.
        QCOMPARE(view->rows().size(), 3);
    }
};

QTEST_MAIN(TestLZVideosView)
#include "tst_lzvideosview.moc"
