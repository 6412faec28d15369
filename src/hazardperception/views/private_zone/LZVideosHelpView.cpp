/*
 * Gives the videos list's help screen its title and one fixed block of text. The text is written
 * out by hand, 80% and 40% limits included, so a change to the list's bands or row contents has to
 * be repeated here.
 */
#include "LZVideosHelpView.h"

LZVideosHelpView::LZVideosHelpView(QObject *parent) : View(parent)
{
    setTitle(u"Help"_qs);
}

QString LZVideosHelpView::helpText() const
{
    // The compiler joins these adjacent literals into one string, so the suffix on the last covers
    // them all; each \n\n leaves a blank line between paragraphs.
    return u"This list shows every practice clip in the app, in the same order each time.\n\n"
           u"Each row shows a picture from the clip, its name and a coloured bar for your last attempt at it: green when you passed (scored at least 80%), amber for a near miss (between 40% and 80%), red when you scored less than 40%, and grey when you have not watched the clip yet.\n\n"
           u"Under the bar you can see the score of your last attempt and the date you made it. A clip you have not tried yet is marked \"Not yet seen\".\n\n"
           u"Tap a clip to choose what to do with it: take the test, or see the answers to find out where the hazards were and when you tapped.\n\n"
           u"The list is brought up to date every time you come back to it, so a test you have just taken shows straight away."_qs;
}
