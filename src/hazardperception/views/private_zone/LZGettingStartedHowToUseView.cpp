/*
 * Supplies the title and text of the guide section on tapping and scoring; the base class's
 * created() fetches the text once and publishes it.
 */
#include "LZGettingStartedHowToUseView.h"

using namespace Qt::StringLiterals;

LZGettingStartedHowToUseView::LZGettingStartedHowToUseView(QObject *parent)
    : LZGettingStartedTextView(u"How To Use The Videos"_s, parent)
{}

// Several facts here are repeated elsewhere as separate text: the limit of 5 points and the silent
// clips in the real test section, and the red flags and the "See the answers" label in the help
// for choosing a mode. Change them together, or the guide and the help will disagree.
QString LZGettingStartedHowToUseView::bodyText() const
{
    return u"Each video shows a drive seen from the driver's seat, and every clip contains at least one developing hazard. A developing hazard is something that will end up making you, the driver, change course, change speed or stop.\n\n"
           u"Tap anywhere on the video as soon as you see a hazard starting to develop. Each tap puts a red flag under the video, so you can see when you responded.\n\n"
           u"Each developing hazard is worth up to 5 points. The earlier you respond once it starts to develop, the more points you score, and once the hazard has passed a tap scores nothing.\n\n"
           u"In the real test you have one chance at each clip. You cannot watch a clip again or change your responses, so practise responding the first time you see something.\n\n"
           u"Tapping over and over, or in a regular rhythm, is penalised in the real test: that clip scores zero marks. Respond when you see a hazard developing, not all the way through.\n\n"
           u"Spotting hazards early takes practice. After a test, use \"See the answers\" to find out when each hazard started to develop, then try the clip again.\n\n"
           u"Stay alert from the first second to the last. A hazard can develop at any moment, and some clips have more than one.\n\n"
           u"The videos have no sound, just like the clips in the real test, so you can only rely on what you see."_s;
}
