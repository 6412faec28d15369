#pragma once

#include <QString>

class ViewNavigator;

// What the screens of a mock test ask before the learner leaves it: ending goes back to the first
// screen of the tab; the clips already finished stay stored.
namespace MockTestQuestions {
extern const QString TEXT_END_MOCK_TEST;
extern const QString BUTTON_END;
extern const QString BUTTON_CARRY_ON;

void askToEnd(ViewNavigator *navigator);
} // namespace MockTestQuestions
