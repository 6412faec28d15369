/*
 * Explains a mock test and starts it. created picks the format for the user's account type and
 * builds the rules from it; start draws clips with that same format, puts them in a MockTestRun
 * and passes it to the clip start screen, which takes this screen's place. The description and
 * format are kept from created on, so the test taken matches the rules shown.
 */
#include "LZMockTestIntroView.h"

#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "classes/AppUtils.h"
#include "classes/MockTestDraw.h"
#include "classes/objects/MockTestRun.h"
#include "platform/ViewNavigator.h"

using namespace Qt::StringLiterals;

const QString LZMockTestIntroView::CLIP_START_VIEW = u"LZMockTestClipStartView"_s;

LZMockTestIntroView::LZMockTestIntroView(QObject *parent) : View(parent)
{
    setTitle(u"Mock test"_s);
    setTabBarVisible(false);
}

void LZMockTestIntroView::created()
{
    const User2 *user = AppUtils::Application()->currentUser();
    // Without a user the description is empty, and the format and reason are those given for an
    // empty one.
    m_testGroupDescription = user ? user->testGroupDescription() : QString();
    m_format = MockTestFormat::forAccountType(m_testGroupDescription);
    // In the scoring paragraph %1 occurs twice and the first arg fills both: a maximum of 75 and a
    // pass mark of 44 read "up to 75" and "44 out of 75".
    const QStringList paragraphs{
        u"This mock test is taken like the hazard perception part of the real theory test."_s,
        u"You will see %1 clips, one after another. Each has one developing hazard, except one clip that has two: %2 hazards in all."_s
            .arg(m_format.clipCount)
            .arg(m_format.hazardCount),
        u"Each clip starts 10 seconds after its start screen shows, or when you tap the screen. Tap as soon as you see a hazard begin to develop; clicking too often, too fast or in a pattern scores 0 for that clip."_s,
        u"Each hazard scores up to 5 points, so you can score up to %1. The pass mark for your account type is %2 out of %1."_s
            .arg(m_format.maxScore())
            .arg(m_format.passMark),
        u"You cannot pause a clip, and there are no answers until the end: then you see your total and each clip's score, and from there each clip's answers."_s,
    };
    m_rules = paragraphs.join(u"\n\n"_s);
    m_reason = MockTestFormat::reasonFor(m_testGroupDescription);
    emit textsChanged();
}

void LZMockTestIntroView::activated()
{
    AppUtils::Application()->allowAnyOrientation();
}

void LZMockTestIntroView::start()
{
    VELKHazardPerceptionVideoPlayerMobile2 *app = AppUtils::Application();
    const HPTVideoGroupPtr volume = AppUtils::getVideoGroupForCurrentVolume();
    if (!volume)
        return;
    MockTestDraw::Result drawn = MockTestDraw::drawClips(*volume, m_format, app->nextMockTestSeed());
    // A failed draw leaves this screen open after the alert, so the learner can start again, with
    // another call for a seed.
    if (!drawn.ok()) {
        app->alert(drawn.error);
        return;
    }
    auto run = std::make_shared<MockTestRun>();
    run->testGroupDescription = m_testGroupDescription;
    run->format = m_format;
    run->clips = std::move(drawn.clips);
    navigator()->replaceView(CLIP_START_VIEW, QVariant::fromValue(run));
}
