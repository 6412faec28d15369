/*
 * Supplies the title and text of the guide section on the real test; the base class's created()
 * fetches and publishes it.
 */
#include "LZGettingStartedTheRealTestView.h"

using namespace Qt::StringLiterals;

LZGettingStartedTheRealTestView::LZGettingStartedTheRealTestView(QObject *parent)
    : LZGettingStartedTextView(u"The Real Test"_s, parent)
{}

// By these figures 13 clips with one hazard and one with two make 15 hazards, or 75 points at five
// each. The last paragraph relies on LZGettingStartedView listing the introduction video first.
QString LZGettingStartedTheRealTestView::bodyText() const
{
    return u"The hazard perception test is taken on a computer at the test centre. Instead of tapping the screen, you respond by clicking a mouse button.\n\n"
           u"The test has 14 video clips. Every clip contains at least one developing hazard, and one of them contains two.\n\n"
           u"The earlier you respond once a hazard starts to develop, the more you score, with up to five points for each developing hazard.\n\n"
           u"The same hazard perception test is used whichever category of vehicle you are learning to drive or ride, and, as in this app, the clips have no sound.\n\n"
           u"Before the clips start, the DVSA introduction video explains how the test works. You can watch it in the first section of this guide to find out more."_s;
}
