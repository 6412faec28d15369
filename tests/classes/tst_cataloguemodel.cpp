/*
 * Pins how a video, a link pairing a test with a learn video, and a few related records derive
 * their answers from plain fields. Many cases start from testVideo, which builds a clip with a
 * given hazard count, score and attempt time; links are then filled by hand with one, both or
 * neither of the videos. The colour table holds a video and its link to the same expected values,
 * and later cases cover fallbacks, a cached answer, mode selection, ordering and reading a
 * database row.
 */
#include "classes/objects/CurrentlyShowingVideo.h"
#include "classes/objects/HPTVideoGroup.h"
#include "classes/objects/VideoAttempt.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Zero attemptSecs leaves the date invalid, which stands for a clip never attempted; a negative
// value still gives a valid date, before 1970. The hazards are default ones and matter only by
// their count.
HPTVideoPtr testVideo(int hazards, int lastScore, qint64 attemptSecs)
{
    auto v = std::make_shared<HPTVideo>();
    v->isTestClip = true;
    v->displayName = v->name = u"CGI Video 1"_s;
    for (int i = 0; i < hazards; ++i)
        v->scoringHazards.append(HPTScoringHazard{});
    v->lastScore = lastScore;
    if (attemptSecs != 0)
        v->lastAttemptDate = QDateTime::fromSecsSinceEpoch(attemptSecs, Qt::UTC);
    return v;
}
} // namespace

// The pass rule and the clip properties that every count and screen reads.
class TestCatalogueModel : public QObject
{
    Q_OBJECT

private slots:
    void indicatorColour_data()
    {
        QTest::addColumn<int>("hazards");
        QTest::addColumn<int>("lastScore");
        QTest::addColumn<qint64>("attemptSecs");
        QTest::addColumn<QString>("colour");
        const qint64 attempted = 1417091304;
        // The maximum is five points per hazard, so one hazard and a score of 4 give 4 / 5 = 0.8.
        // The limit itself belongs to green, and 0.4 likewise to amber; 7 / 10 and 3 / 10 fall
        // below them.
        QTest::newRow("4 of 5 is exactly 0.8") << 1 << 4 << attempted << HPTVideo::INDICATOR_COLOR_GREEN;
        QTest::newRow("5 of 5") << 1 << 5 << attempted << HPTVideo::INDICATOR_COLOR_GREEN;
        QTest::newRow("3 of 5") << 1 << 3 << attempted << HPTVideo::INDICATOR_COLOR_AMBER;
        QTest::newRow("2 of 5 is exactly 0.4") << 1 << 2 << attempted << HPTVideo::INDICATOR_COLOR_AMBER;
        QTest::newRow("1 of 5") << 1 << 1 << attempted << HPTVideo::INDICATOR_COLOR_RED;
        QTest::newRow("0 of 5") << 1 << 0 << attempted << HPTVideo::INDICATOR_COLOR_RED;
        QTest::newRow("8 of 10") << 2 << 8 << attempted << HPTVideo::INDICATOR_COLOR_GREEN;
        QTest::newRow("7 of 10") << 2 << 7 << attempted << HPTVideo::INDICATOR_COLOR_AMBER;
        QTest::newRow("3 of 10") << 2 << 3 << attempted << HPTVideo::INDICATOR_COLOR_RED;
        // With no hazards the maximum is 0 and there is no ratio to compare, yet an attempted clip
        // must still come out red, not neutral.
        QTest::newRow("0 of 0 is red") << 0 << 0 << attempted << HPTVideo::INDICATOR_COLOR_RED;
        // Full marks, yet neutral: the missing attempt outranks the score. The cast is needed
        // because Qt Test checks each streamed value against its column's type.
        QTest::newRow("never attempted") << 1 << 5 << qint64(0) << HPTVideo::INDICATOR_COLOR_NEUTRAL;
        QTest::newRow("before the epoch") << 1 << 5 << qint64(-60) << HPTVideo::INDICATOR_COLOR_NEUTRAL;
    }
    void indicatorColour()
    {
        QFETCH(int, hazards);
        QFETCH(int, lastScore);
        QFETCH(qint64, attemptSecs);
        QFETCH(QString, colour);
        const HPTVideoPtr v = testVideo(hazards, lastScore, attemptSecs);
        QCOMPARE(v->maxScorePossible(), 5 * hazards);
        QCOMPARE(v->indicatorColor(), colour);
        QCOMPARE(v->lastScoreWasAPass(), colour == HPTVideo::INDICATOR_COLOR_GREEN);
        QCOMPARE(v->hasBeenAttempted(), attemptSecs > 0);

        HPTVideoLink link;
        link.testModeVideo = v;
        QCOMPARE(link.indicatorColor(), colour);
        QCOMPARE(link.lastScoreWasAPass(), colour == HPTVideo::INDICATOR_COLOR_GREEN);
    }

    void dateAtTheEpochIsNotAnAttempt()
    {
        const HPTVideoPtr v = testVideo(1, 5, 0);
        // Set by hand because testVideo treats 0 as no date. This date is valid, but an attempt
        // needs a time later than the epoch.
        v->lastAttemptDate = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
        QVERIFY(!v->hasBeenAttempted());
        QCOMPARE(v->indicatorColor(), HPTVideo::INDICATOR_COLOR_NEUTRAL);
    }

    void linkWithoutTestVideo()
    {
        auto learn = std::make_shared<HPTVideo>();
        learn->displayName = u"DVSA Introduction"_s;
        learn->thumbnailImageUrl = u"intro.png"_s;
        // With a score and date on the learn video, the zero and invalid results below show that
        // the link does not fall back to it for them.
        learn->lastScore = 3;
        learn->lastAttemptDate = QDateTime::fromSecsSinceEpoch(1417091304, Qt::UTC);
        learn->isFilePresent = true;
        HPTVideoLink link;
        link.learnModeVideo = learn;
        QCOMPARE(link.displayName(), u"DVSA Introduction"_s);
        QCOMPARE(link.thumbnailImageUrl(), u"intro.png"_s);
        // Compares addresses: the link hands out a pointer to the learn video's own list, usable
        // only while that list exists.
        QCOMPARE(link.scoringHazards(), &learn->scoringHazards);
        QCOMPARE(link.lastScore(), 0);
        QCOMPARE(link.maxScorePossible(), 0);
        QCOMPARE(link.indicatorColor(), HPTVideo::INDICATOR_COLOR_NEUTRAL);
        QVERIFY(!link.hasBeenAttempted());
        QVERIFY(!link.lastScoreWasAPass());
        QVERIFY(!link.lastAttemptDate().isValid());
        QVERIFY(!link.isAllFilesPresent());

        const HPTVideoLink empty;
        QCOMPARE(empty.displayName(), QString());
        QCOMPARE(empty.scoringHazards(), nullptr);
    }

    void hasBeenAttemptedIsCachedUntilCleared()
    {
        HPTVideoLink link;
        link.testModeVideo = testVideo(1, 4, 0);
        // This first call makes the link store false, so the date written next goes unnoticed
        // until the cache is cleared.
        QVERIFY(!link.hasBeenAttempted());
        link.testModeVideo->lastAttemptDate = QDateTime::fromSecsSinceEpoch(1417091304, Qt::UTC);
        QVERIFY(!link.hasBeenAttempted()); // the player screen's direct write is not seen yet
        QCOMPARE(link.indicatorColor(), HPTVideo::INDICATOR_COLOR_GREEN); // not cached
        link.clearHasBeenAttemptedCache();
        QVERIFY(link.hasBeenAttempted());
    }

    void filesPresentNeedsBothVideos()
    {
        HPTVideoLink link;
        link.testModeVideo = testVideo(1, 0, 0);
        link.learnModeVideo = testVideo(1, 0, 0);
        link.testModeVideo->isFilePresent = true;
        QVERIFY(!link.isAllFilesPresent());
        link.learnModeVideo->isFilePresent = true;
        QVERIFY(link.isAllFilesPresent());
    }

    void currentlyShowingVideoFollowsTheMode()
    {
        auto link = std::make_shared<HPTVideoLink>();
        link->testModeVideo = testVideo(1, 0, 0);
        link->learnModeVideo = testVideo(1, 0, 0);
        QCOMPARE(CurrentlyShowingVideo{}.currentlyShowingVideo(), nullptr);
        CurrentlyShowingVideo showing;
        showing.videoLink = link;
        QCOMPARE(showing.currentlyShowingVideo(), link->learnModeVideo); // learn mode unless asked
        showing.isTestMode = true;
        QCOMPARE(showing.currentlyShowingVideo(), link->testModeVideo);
    }

    void sortVideoLinksIsNumeric()
    {
        QList<HPTVideoLinkPtr> links;
        // Added in descending order. Sorted as text, 10 would come before 2 and leave 2 at index
        // 2, which the last check rules out.
        for (const double order : {10.0, 2.0, 1.0}) {
            links.append(std::make_shared<HPTVideoLink>());
            links.last()->sortOrder = order;
        }
        HPTVideoGroup::sortVideoLinks(links);
        QCOMPARE(links.at(0)->sortOrder, 1.0);
        QCOMPARE(links.at(2)->sortOrder, 10.0);
    }

    void videoAttemptFromRow()
    {
        // Keys are column names. The clicks stay one comma-separated text, 0 becomes false, and
        // the attempt date remains a plain number.
        const VideoAttempt a = VideoAttempt::GetFromSqlDataObject({{u"id"_s, 12},
                                                                   {u"testModeVideoId"_s, 1201},
                                                                   {u"score"_s, 4},
                                                                   {u"clicks"_s, u"19.05,20"_s},
                                                                   {u"hasCheated"_s, 0},
                                                                   {u"attemptDate"_s, 1417091304}});
        QCOMPARE(a.id, 12);
        QCOMPARE(a.testModeVideoId, 1201);
        QCOMPARE(a.score, 4);
        QCOMPARE(a.clicks, u"19.05,20"_s);
        QVERIFY(!a.hasCheated);
        QCOMPARE(a.attemptDate, 1417091304);
    }
};

QTEST_GUILESS_MAIN(TestCatalogueModel)
#include "tst_cataloguemodel.moc"
