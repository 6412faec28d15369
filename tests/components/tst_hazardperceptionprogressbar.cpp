/*
 * Drives a HazardPerceptionProgressBar with times, taps and mouse positions and checks the
 * geometry, lists and scrub events that result. Times become positions through the bar's width and
 * the video's length, and the marks, markers and playhead are all placed by that conversion. Each
 * test builds its own Bar, which records the scrubs sent. The application has to exist before a
 * bar is used, so it is created before every test and released after it. The last test swaps in a
 * clock that looks at the tracer's stack to see which operations were traced.
 */
#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "classes/AppUtils.h"
#include "classes/DateUtils.h"
#include "components/HazardPerceptionProgressBar.h"
#include "platform/Clock.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// The bar of the worked examples: 300 units wide for a video of 60 seconds.
struct Bar
{
    // With 300 units for 60 seconds, one second is 5 units wide, which the positions expected
    // below rely on. The lambda keeps a pointer to this object, so a Bar has to stay where it was
    // built.
    Bar()
    {
        bar.totalLength = 60;
        bar.setArea(QRectF(0, 360, 300, 30));
        bar.yellowMarkerColour = u"0xEEEE00"_s;
        bar.yellowMarkerAlpha = u"0.7"_s;
        bar.blueMarkerColour = u"0x0000FF"_s;
        bar.blueMarkerAlpha = u"0.5"_s;
        bar.showCuePointLocations = true;
        bar.showClickLocations = true;
        QObject::connect(&bar, &HazardPerceptionProgressBar::scrub,
                         [this](const HazardPerceptionProgressBarScrubEvent &e) {
                             // Inside the lambda a failed QCOMPARE returns from the lambda only,
                             // so that scrub is reported and not recorded.
                             QCOMPARE(e.type(), u"scrub"_s);
                             scrubs.append(e.VideoPlaybackLocation());
                         });
    }

    QList<double> markerXs() const
    {
        QList<double> xs;
        for (const ClickMarker &marker : bar.clickMarkerList())
            xs.append(marker.x);
        return xs;
    }

    HazardPerceptionProgressBar bar;
    QList<double> scrubs;
};

// Gives the text of either kind of active cue point. A scoring hazard is tried first; std::get
// would throw if the variant held neither type.
QString describe(const ActiveCuePoint &cuePoint)
{
    if (const auto *hazard = std::get_if<HPTScoringHazard>(&cuePoint))
        return hazard->text;
    return std::get<HPTVideoCuePoint>(cuePoint).text;
}

// Notes, each time an entry is stamped, the name and parameters of the entry beneath it.
class StackWatchingClock final : public Clock
{
public:
    // Mutable because the clock is asked for the time through a const method.
    mutable QList<std::pair<QString, QVariantMap>> entriesBelow;
    qint64 currentMSecsSinceEpoch() const override
    {
        // The new entry is not yet on the stack when its time is taken, so the top is the
        // operation that called it. An operation is therefore noted only if another one is traced
        // while it runs.
        if (const StackNode *top = AppUtils::Application()->globalTracer().functionStack().top())
            entriesBelow.append({top->data.FunctionName(), top->data.Params().toMap()});
        return 0;
    }
};
} // namespace

// The progress bar of learn mode: its conversions, marks, markers, active cue points and scrubs.
class TestHazardPerceptionProgressBar : public QObject
{
    Q_OBJECT

    std::unique_ptr<VELKHazardPerceptionVideoPlayerMobile2> m_app;

private slots:
    // Qt Test calls init and cleanup around every test function and every data row, so no run
    // inherits the tracer of the one before.
    void init() { m_app = std::make_unique<VELKHazardPerceptionVideoPlayerMobile2>(); }
    void cleanup()
    {
        // The watching clock is a local of its test and is already gone here, so it is taken out
        // before anything else can ask for the time.
        DateUtils::setClock(nullptr);
        QVERIFY(m_app->globalTracer().functionStack().isEmpty());
        m_app.reset();
    }

    void convertsBetweenTimesAndPositions()
    {
        Bar b;
        QCOMPARE(b.bar.getXForTime(10.0), 50);
        // 10.01 s lies at 50.05 units and gives 51: a fraction is rounded up.
        QCOMPARE(b.bar.getXForTime(10.01), 51);
        QCOMPARE(b.bar.getTimeForX(150), 30.0);
        // The span of 5 s covers 25 of the 300 units, which is 8.33 percent.
        QCOMPARE(b.bar.getRectWidthPercentForTimeSpan(18.0, 23.0), 25.0 / 3);
        // Times far outside the video pin to the ends of int; the span between them is still whole.
        QVERIFY(b.bar.getRectWidthPercentForTimeSpan(-1e300, 1e300) > 0);
        b.bar.setProgress(10.01);
        // playheadX is the left edge, half the playhead's width before the position of the time,
        // so the playhead is centred on it.
        QCOMPARE(b.bar.playheadX(), 51 - HazardPerceptionProgressBar::PLAYHEAD_WIDTH / 2);

        // A video without a length, or a bar without a width, puts everything at the left edge.
        b.bar.totalLength = 0;
        // Dividing by a length or a width of zero has to be avoided; the result is 0 instead.
        QCOMPARE(b.bar.getXForTime(10.0), 0);
        b.bar.totalLength = 60;
        b.bar.setArea(QRectF());
        QCOMPARE(b.bar.getTimeForX(150), 0.0);
        QCOMPARE(b.bar.getRectWidthPercentForTimeSpan(18.0, 23.0), 0.0);
    }

    void marksTheCuePointsAndScoringWindows()
    {
        Bar b;
        b.bar.nonScoringHazards = {{8.0, 9.0, HPTVideoCuePoint::TYPE_YELLOW_CIRCLE, u"yellow"_s},
                                   {30.0, 31.0, HPTVideoCuePoint::TYPE_BLUE_SQUARE, u"blue"_s}};
        // The second window lies past the video's end: drawn where it falls, clipped by the bar.
        b.bar.scoringHazards = {{18.0, 19.0, 20.0, 21.0, 22.0, 23.0, u"red"_s},
                                {61.0, 62.0, 63.0, 64.0, 65.0, 66.0, u"late"_s}};
        // A null list of clicks is allowed and means that there are no earlier taps to mark.
        b.bar.createCuePointsAndClickLocations(nullptr, 0);

        const QList<CuePointRect> &rects = b.bar.cuePointRects();
        QCOMPARE(rects.size(), 4);
        // The cue point at 8 s falls on 40; its thin mark of 3 units starts one unit before that.
        QCOMPARE(rects[0].x, 39.0);
        QCOMPARE(rects[0].width, 3.0);
        QCOMPARE(rects[0].startTime, 8.0);
        // A QColor made from a plain number is opaque, so the transparency is kept and compared
        // separately as alpha.
        QCOMPARE(rects[0].colour, QColor(0xEEEE00));
        QCOMPARE(rects[0].alpha, 0.7);
        QVERIFY(!rects[0].fading);
        QCOMPARE(rects[1].colour, QColor(0x0000FF));
        QCOMPARE(rects[1].alpha, 0.5);
        // A scoring hazard is one span from the start of its first window to the end of its last:
        // 18 s is at 90, and the 5 s up to 23 take 25 units.
        QCOMPARE(rects[2].x, 90.0);
        QCOMPARE(rects[2].width, 25.0);
        QCOMPARE(rects[2].startTime, 18.0);
        QVERIFY(rects[2].fading);
        QCOMPARE(rects[2].colour, QColor(Qt::red));
        QCOMPARE(rects[3].x, 305.0);

        // Each went in under the ones before it: the red spans are drawn first, the thin marks last.
        const QVariantList drawn = b.bar.property("cuePointMarks").toList();
        // The drawing order is the reverse of cuePointRects(), so the entry at 305, last in that
        // list, comes first here.
        QCOMPARE(drawn.first().value<CuePointRect>().x, 305.0);
        QCOMPARE(drawn.last().value<CuePointRect>().x, 39.0);
        QVERIFY(b.bar.clickMarkerList().isEmpty());
    }

    void marksThePreviousTaps_data()
    {
        QTest::addColumn<bool>("showClickLocations");
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<double>("offset");
        QTest::addColumn<QList<double>>("markers");
        // 19.05 s lies at 95.25, rounded up to 96, and the marker starts 4 units before it, at 92.
        QTest::newRow("tap at 19.05") << true << QStringList{u"19.05"_s} << 0.0 << QList<double>{92};
        // The offset is added to the tap's time before conversion: 21.05 s lies at 105.25, rounded
        // up to 106, less 4 gives 102.
        QTest::newRow("learn video starting 2 s earlier")
            << true << QStringList{u"19.05"_s} << 2.0 << QList<double>{102};
        // The last tap, 20, gives 100 - 4 = 96 and comes before the 46 of tap 10. The text "nan"
        // needs a check of its own, since QString converts it to a number without reporting a
        // failure.
        QTest::newRow("last tap first, texts that are not numbers skipped")
            << true << QStringList{u"10"_s, u"abc"_s, u""_s, u"nan"_s, u"20"_s} << 0.0
            << QList<double>{96, 46};
        QTest::newRow("no taps") << true << QStringList{} << 0.0 << QList<double>{};
        QTest::newRow("markers off") << false << QStringList{u"19.05"_s} << 0.0 << QList<double>{};
    }
    void marksThePreviousTaps()
    {
        QFETCH(bool, showClickLocations);
        QFETCH(QStringList, clicks);
        QFETCH(double, offset);
        QFETCH(QList<double>, markers);
        Bar b;
        b.bar.showClickLocations = showClickLocations;
        b.bar.createCuePointsAndClickLocations(&clicks, offset);
        QCOMPARE(b.markerXs(), markers);
    }

    void addsAndRemovesTapMarkers()
    {
        Bar b;
        b.bar.addClickMarker(19.05);
        // The icon size counts when a marker is added: the first one keeps 12 by 9 although large
        // icons are switched on afterwards.
        b.bar.useLargeIcons = true;
        b.bar.addClickMarker(10.0);
        const QList<ClickMarker> &markers = b.bar.clickMarkerList();
        QCOMPARE(markers.size(), 2);
        QCOMPARE(std::pair(markers[0].width, markers[0].height), std::pair(12.0, 9.0));
        QCOMPARE(std::pair(markers[1].width, markers[1].height), std::pair(24.0, 18.0));
        // A large marker also starts 4 units before its position, so 10 s at 50 gives 46.
        QCOMPARE(markers[1].x, 46.0);
        b.bar.removeUserClicks();
        QVERIFY(b.bar.clickMarkerList().isEmpty());
        // With the locations switched off, addClickMarker leaves the list as it is.
        b.bar.showClickLocations = false;
        b.bar.addClickMarker(19.05);
        QVERIFY(b.bar.clickMarkerList().isEmpty());
    }

    void activeCuePointsComeInTheirOrderWithBothEndsIncluded_data()
    {
        QTest::addColumn<double>("time");
        QTest::addColumn<QStringList>("active");
        // The order is by kind, not by start time: pop-ups, then non-scoring cue points, then
        // scoring hazards. The pop-up starts and ends at 10.0, so it is found only because both
        // ends count.
        QTest::newRow("all three kinds")
            << 10.0 << QStringList{u"pop-up"_s, u"yellow"_s, u"blue"_s, u"hazard"_s};
        QTest::newRow("exactly at the ends") << 12.0 << QStringList{u"yellow"_s, u"hazard"_s};
        QTest::newRow("just after the pop-up's end")
            << 10.0001 << QStringList{u"yellow"_s, u"blue"_s, u"hazard"_s};
        QTest::newRow("just after every end") << 12.0001 << QStringList{};
        QTest::newRow("start of the first window") << 4.0 << QStringList{u"hazard"_s};
    }
    void activeCuePointsComeInTheirOrderWithBothEndsIncluded()
    {
        QFETCH(double, time);
        QFETCH(QStringList, active);
        Bar b;
        // A hazard is active from the start of its first window, 4.0, to the end of its last,
        // 12.0.
        b.bar.scoringHazards = {{4.0, 5.0, 6.0, 7.0, 8.0, 12.0, u"hazard"_s}};
        b.bar.nonScoringHazards = {{5.0, 12.0, HPTVideoCuePoint::TYPE_YELLOW_CIRCLE, u"yellow"_s},
                                   {9.0, 11.0, HPTVideoCuePoint::TYPE_BLUE_SQUARE, u"blue"_s}};
        b.bar.textPopUps = {{10.0, 10.0, HPTVideoCuePoint::TYPE_TEXT_POP_UP, u"pop-up"_s}};
        QStringList found;
        for (const ActiveCuePoint &cuePoint : b.bar.getActiveCuePointsForTime(time))
            found.append(describe(cuePoint));
        QCOMPARE(found, active);
    }

    void pressesAndDragsOnTheCuePointBandScrub()
    {
        Bar b;
        b.bar.useLargeIcons = true;
        // 50 s lies at 250, so the large marker covers x 246 to 270, where the click at 248 below
        // lands.
        b.bar.addClickMarker(50);
        b.bar.setProgress(40);
        // Nothing listens before the bar has been created.
        b.bar.onMouseDown(150, 5);
        QVERIFY(b.scrubs.isEmpty());
        b.bar.onInit();
        QVERIFY(b.bar.inputEnabled());

        b.bar.onMouseDown(150, 5);
        b.bar.onClick(150, 5);
        // Press and click each send a scrub. The time is that of the position less half a second:
        // 150 is 30 s, giving 29.5.
        QCOMPARE(b.scrubs, (QList<double>{29.5, 29.5}));
        b.scrubs.clear();
        b.bar.onMouseDown(0, 5);
        // The half second is taken off at the left edge too, so a receiver has to cope with a
        // location below zero.
        QCOMPARE(b.scrubs, QList<double>{-0.5});
        b.scrubs.clear();

        // Not on the tap-marker band, a large marker reaching up over the cue point band, or the
        // playhead (centred on x 200).
        b.bar.onMouseDown(150, 25);
        b.bar.onClick(248, 14);
        b.bar.onMouseDown(200, 5);
        // Moves scrub only with the button held, over the cue point band or the playhead.
        b.bar.onMouseMove(100, 5, false);
        b.bar.onMouseMove(100, 25, true);
        QVERIFY(b.scrubs.isEmpty());
        b.bar.onMouseMove(60, 5, true);
        // The playhead takes drags even at a height where the tap-marker band does not, though a
        // press on it sent nothing above. 200 is 40 s, giving 39.5.
        b.bar.onMouseMove(200, 25, true);
        QCOMPARE(b.scrubs, (QList<double>{11.5, 39.5}));
    }

    void tracesItsOperations()
    {
        StackWatchingClock clock;
        // Set before the bar is used, so that every operation traced from here on is seen.
        DateUtils::setClock(&clock);
        Bar b;
        b.bar.scoringHazards = {{18.0, 19.0, 20.0, 21.0, 22.0, 23.0, u"red"_s}};
        const QStringList clicks{u"19.05"_s};
        b.bar.createCuePointsAndClickLocations(&clicks, 2.0);
        // The bar listens to the mouse only after onInit, so without this the press below would
        // send no scrub and leave nothing to find.
        b.bar.onInit();
        b.bar.onMouseDown(150, 5);

        // Finds the first noted entry of that name and returns its parameters.
        const auto below = [&clock](const QString &name) {
            for (const auto &[entry, params] : clock.entriesBelow) {
                if (entry == name)
                    return params;
            }
            // An operation that was not noted gives a map that equals none of those expected
            // below, so it cannot pass for one without parameters.
            return QVariantMap{{u"missing"_s, name}};
        };
        // The list is noted only as being there or not, while the offset is noted with its value.
        QCOMPARE(below(u"HazardPerceptionProgressBar.createCuePointsAndClickLocations"_s),
                 (QVariantMap{{u"clicks"_s, u"clicks not NULL"_s}, {u"learnModeOffset"_s, 2.0}}));
        QCOMPARE(below(u"HazardPerceptionProgressBar.getRectWidthPercentForTimeSpan"_s),
                 (QVariantMap{{u"start"_s, 18.0}, {u"end"_s, 23.0}}));
        // The learn mode offset is already added when addClickMarker is called: 19.05 + 2.0 =
        // 21.05.
        QCOMPARE(below(u"HazardPerceptionProgressBar.addClickMarker"_s), (QVariantMap{{u"time"_s, 21.05}}));
        QCOMPARE(below(u"HazardPerceptionProgressBar.scrub"_s),
                 (QVariantMap{{u"event"_s, u"event not NULL"_s}}));
        QCOMPARE(below(u"HazardPerceptionProgressBar.onMouseDown"_s),
                 (QVariantMap{{u"event"_s, u"event not NULL"_s}}));
    }
};

QTEST_GUILESS_MAIN(TestHazardPerceptionProgressBar)
#include "tst_hazardperceptionprogressbar.moc"
