/*
 * Supplies the title and text of a guide section that lists hazards to watch for; the base class's
 * created() fetches the text and hands it to the page as one string.
 */
#include "LZGettingStartedHintsAndTipsView.h"

using namespace Qt::StringLiterals;

LZGettingStartedHintsAndTipsView::LZGettingStartedHintsAndTipsView(QObject *parent)
    : LZGettingStartedTextView(u"Hints And Tips"_s, parent)
{}

// The list is plain text, not markup: an item is a dash, a space and a closing newline. The last
// item has no newline, so when adding one after it, first end the old last item with a newline, or
// the two will run together on one line.
QString LZGettingStartedHintsAndTipsView::bodyText() const
{
    return u"Keep scanning the whole scene, near and far, and look out for things like these:\n\n"
           u"- Pedestrians stepping off the pavement or waiting to cross\n"
           u"- Children playing or walking near the road, especially around schools\n"
           u"- Cyclists, particularly at junctions or when they look over their shoulder\n"
           u"- Motorcyclists filtering through traffic or coming up from behind\n"
           u"- Horse riders, and animals in or near the road\n"
           u"- Vehicles pulling out of junctions, driveways or car parks\n"
           u"- Vehicles signalling or slowing down to turn\n"
           u"- Parked vehicles that may pull away or open their doors\n"
           u"- Buses pulling away from stops, and people getting off them\n"
           u"- Narrow roads where there is not enough room to pass\n"
           u"- Junctions with no road markings or signs\n"
           u"- Bends and hill crests that hide what is ahead\n"
           u"- Slow vehicles such as tractors and road sweepers\n"
           u"- Emergency vehicles with flashing lights or sirens\n"
           u"- Large vehicles that need extra room to turn\n"
           u"- Road works, lane closures and temporary traffic lights\n"
           u"- Debris, leaves or branches blown into the road in windy weather"_s;
}
