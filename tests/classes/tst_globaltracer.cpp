/*
 * Watches the tracer's stack while entries are pushed and popped by hand, while a clip's
 * properties are read and while an XML load fails. The traced code reaches its tracer through the
 * current application object, so init makes a new one for each row and a test begins with an empty
 * stack. The clock passed to DateUtils supplies the entries' timestamps, and one test uses that
 * call to look at the stack in the middle of nested reads.
 */
#include "TracerNames.h"
#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "classes/AppUtils.h"
#include "classes/CheatDetection.h"
#include "classes/CheatDetectionResults.h"
#include "classes/DateUtils.h"
#include "classes/GlobalTracer.h"
#include "classes/LoadVideoGroupsXML.h"
#include "platform/Clock.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Tells the time and, each time an entry is stamped, notes what lay on the stack beneath it.
class StackWatchingClock final : public Clock
{
public:
    // Mutable because the clock is asked through a const method. One list is added per timestamp,
    // oldest entry first.
    mutable QList<QStringList> stacksBelowEachEntry;
    // The time is read before the new entry is pushed, so the noted stack holds its callers and
    // not the entry itself.
    qint64 currentMSecsSinceEpoch() const override
    {
        stacksBelowEachEntry.append(namesOnStack(AppUtils::Application()->globalTracer().functionStack()));
        return 1425564429000;
    }
};
} // namespace

// The shadow call stack: balanced on normal returns, left behind by failures.
class TestGlobalTracer : public QObject
{
    Q_OBJECT

    std::unique_ptr<VELKHazardPerceptionVideoPlayerMobile2> m_app;
    GlobalTracer &tracer() { return m_app->globalTracer(); }

private slots:
    void init() { m_app = std::make_unique<VELKHazardPerceptionVideoPlayerMobile2>(); }
    void cleanup()
    {
        DateUtils::setClock(nullptr);
        m_app.reset();
    }

    void pushPopAndClear()
    {
        QVERIFY(tracer().functionStack().isEmpty());
        tracer().functionReturning();
        QVERIFY(tracer().functionStack().isEmpty());

        const ManualClock clock(1425564429123);
        DateUtils::setClock(&clock);
        tracer().newFunctionCalled(u"A.first"_s);
        tracer().newFunctionCalled(u"A.second"_s, {{u"time"_s, 19.5}, {u"name"_s, u"x"_s}});
        // Refers into the top node, so it may be used only until that entry is popped below.
        const FunctionCallMetaData &top = tracer().functionStack().top()->data;
        QCOMPARE(top.FunctionName(), u"A.second"_s);
        QCOMPARE(top.Params().toMap(), (QVariantMap{{u"time"_s, 19.5}, {u"name"_s, u"x"_s}}));
        QCOMPARE(top.Timestamp(), QDateTime::fromMSecsSinceEpoch(1425564429123, Qt::UTC));
        // An entry made without parameters holds a null value, not an empty map.
        QVERIFY(tracer().functionStack().top()->next->data.Params().isNull());

        tracer().functionReturning();
        QCOMPARE(namesOnStack(tracer().functionStack()), QStringList{u"A.first"_s});
        tracer().clearStack();
        QVERIFY(tracer().functionStack().isEmpty());
    }

    void nestedDerivedPropertiesReachThreeDeepAndUnwind()
    {
        HPTVideo video;
        video.scoringHazards.append(HPTScoringHazard{});
        video.lastScore = 4;
        video.lastAttemptDate = QDateTime::fromSecsSinceEpoch(1425564429, Qt::UTC);
        // Pushed before the watching clock is installed, so its own stamp is not among the noted
        // ones.
        tracer().newFunctionCalled(u"Caller.outer"_s);

        StackWatchingClock clock;
        DateUtils::setClock(&clock);
        QVERIFY(video.lastScoreWasAPass());
        DateUtils::setClock(nullptr);

        const QString outer = u"Caller.outer"_s;
        const QString pass = u"HPTVideo.get_lastScoreWasAPass"_s;
        const QString colour = u"HPTVideo.get_indicatorColor"_s;
        // hasBeenAttempted is pushed above indicatorColor above lastScoreWasAPass: three deep.
        const QList<QStringList> expected = {
            {outer}, {outer, pass}, {outer, pass, colour}, {outer, pass, colour}};
        // Four stamps for a depth of three: the last two lists are equal because indicatorColor
        // makes two traced calls in turn, and the first is popped before the second is stamped.
        QCOMPARE(clock.stacksBelowEachEntry, expected);
        QCOMPARE(namesOnStack(tracer().functionStack()), QStringList{outer});
    }

    // Every traced read of a clip's state returns the stack as it found it, on each of its paths.
    void clipReadsLeaveTheStackBalanced_data()
    {
        QTest::addColumn<qint64>("attemptedAt"); // 0: never
        QTest::addColumn<int>("lastScore");
        QTest::addColumn<QString>("colour");
        QTest::newRow("not yet attempted") << qint64(0) << 0 << HPTVideo::INDICATOR_COLOR_NEUTRAL;
        QTest::newRow("passed") << qint64(1425564429) << 5 << HPTVideo::INDICATOR_COLOR_GREEN;
        QTest::newRow("failed") << qint64(1425564429) << 0 << HPTVideo::INDICATOR_COLOR_RED;
    }
    void clipReadsLeaveTheStackBalanced()
    {
        QFETCH(qint64, attemptedAt);
        QFETCH(int, lastScore);
        HPTVideo video;
        video.scoringHazards.append(HPTScoringHazard{});
        video.lastScore = lastScore;
        if (attemptedAt > 0)
            video.lastAttemptDate = QDateTime::fromSecsSinceEpoch(attemptedAt, Qt::UTC);
        tracer().newFunctionCalled(u"Caller.outer"_s);

        QTEST(video.indicatorColor(), "colour");
        QCOMPARE(video.hasBeenAttempted(), attemptedAt > 0);
        QCOMPARE(video.lastScoreWasAPass(), lastScore == 5);
        QCOMPARE(video.maxScorePossible(), 5);
        QVERIFY(!CheatDetection::checkForCheating({}, &video)->hasCheatingBeenDetected());
        // A read that forgot to pop on some path would leave its name above the caller's.
        QCOMPARE(namesOnStack(tracer().functionStack()), QStringList{u"Caller.outer"_s});
    }

    void failedLoadLeavesItsChainWithParameters()
    {
        QByteArray xml =
            "<categories><category id=\"14\" displayName=\"Vol\">"
            "<video id=\"77\" displayName=\"Clip\" isTestClip=\"1\" lastClicks=\"\">"
            "<file id=\"5\" url=\"a.mp4\" duration=\"30\"><cuePoint type=\"1\" times=\"1,2,3\"/></file>"
            "</video></category></categories>";
        QVERIFY(!LoadVideoGroupsXML::loadFromData(xml).ok());

        const Stack &stack = tracer().functionStack();
        // The hazard reader fails innermost, and neither it nor the two readers that called it pop
        // their entries, which leaves the path to the failure readable from the bottom up.
        QCOMPARE(namesOnStack(stack), (QStringList{u"HPTVideoGroup.getFromXML"_s, u"HPTVideo.GetFromXML"_s,
                                                   u"HPTScoringHazard.getFromXML"_s}));
        // Each node leads to its caller, so walking from the top gives the reverse of the list
        // above.
        const StackNode *hazard = stack.top();
        const StackNode *video = hazard->next.get();
        const StackNode *group = video->next.get();
        QCOMPARE(hazard->data.Params().toMap(), (QVariantMap{{u"hazXML"_s, u"hazXML not NULL"_s}}));
        QCOMPARE(video->data.Params().toMap(),
                 (QVariantMap{{u"videoXML"_s, u"videoXML not NULL"_s}, {u"groupID"_s, 14}}));
        QCOMPARE(group->data.Params().toMap(),
                 (QVariantMap{{u"sortOrder"_s, 1}, {u"videoGroupXML"_s, u"XML not NULL"_s}}));
    }

    void tracingIsOptionalWithoutApplication()
    {
        // Reading a property must not depend on a tracer being there. The later reset in cleanup
        // then finds an empty pointer and does nothing.
        m_app.reset();
        HPTVideo video;
        QCOMPARE(video.indicatorColor(), HPTVideo::INDICATOR_COLOR_NEUTRAL);
    }

    // A node owns the next one, so destroying the chain in the default way would nest one call per
    // node, and 200000 of them could exhaust the thread's stack.
    void deepStackIsReleasedWithoutRecursion()
    {
        for (int i = 0; i < 200000; ++i)
            tracer().newFunctionCalled(u"Deep.call"_s);
        QCOMPARE(tracer().functionStack().depth(), 200000);
        tracer().clearStack();
        QVERIFY(tracer().functionStack().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestGlobalTracer)
#include "tst_globaltracer.moc"
