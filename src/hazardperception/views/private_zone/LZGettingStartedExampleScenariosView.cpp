/*
 * Supplies the title and text of a guide section that follows one parked car until it becomes a
 * developing hazard; the base class's created() calls bodyText() and publishes the result.
 */
#include "LZGettingStartedExampleScenariosView.h"

using namespace Qt::StringLiterals;

LZGettingStartedExampleScenariosView::LZGettingStartedExampleScenariosView(QObject *parent)
    : LZGettingStartedTextView(u"Example Scenarios"_s, parent)
{}

// The paragraphs follow the car in time order: parked (no score), indicator flashing (scoring
// starts), moving off (respond again). Keep that order, since the second opens with "Then".
QString LZGettingStartedExampleScenariosView::bodyText() const
{
    return u"Imagine a car parked at the side of the road ahead of you. At first it is only a potential hazard: it could move, but nothing shows that it is about to, so a response at this point scores nothing. Keep an eye on it all the same.\n\n"
           u"Then its indicator starts to flash. The driver is getting ready to pull out, so the parked car has become a developing hazard, and you may need to slow down or move out. Respond now: from this moment a response scores, and the sooner you respond, the more you score.\n\n"
           u"When the car starts to move off, respond again, as you may now have to slow down or stop. In other clips, look for other signs that a hazard is starting to develop, such as a pedestrian looking across the road, brake lights coming on ahead, or a cyclist glancing over their shoulder before moving out."_s;
}
