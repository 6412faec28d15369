#include "MockTestQuestions.h"

#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "classes/AppUtils.h"
#include "platform/ViewNavigator.h"

#include <QPointer>

using namespace Qt::StringLiterals;

const QString MockTestQuestions::TEXT_END_MOCK_TEST =
    u"Do you want to end the mock test? The clips you have finished stay in your progress, but the mock test will have no result."_s;
const QString MockTestQuestions::BUTTON_END = u"End the mock test"_s;
const QString MockTestQuestions::BUTTON_CARRY_ON = u"Carry on"_s;

void MockTestQuestions::askToEnd(ViewNavigator *navigator)
{
    // The screen that asked may have moved on (a clip ends under the question) by the answer.
    QPointer<ViewNavigator> stack = navigator;
    AppUtils::Application()->alert(TEXT_END_MOCK_TEST, BUTTON_CARRY_ON, {}, BUTTON_END, [stack] {
        if (stack)
            stack->popToFirstView();
    });
}
