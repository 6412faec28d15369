/*
 * Supplies the fixed help texts of the progress screen and a flag, taken from the application when
 * the screen is made, that tells whether the synchronisation part shows.
 */
#include "LZHomeHelpView.h"

#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "classes/AppUtils.h"

// Read once, as the CONSTANT property requires; a later change is not followed.
LZHomeHelpView::LZHomeHelpView(QObject *parent)
    : View(parent), m_syncHelpVisible(AppUtils::Application()->syncEnabled())
{
    setTitle(u"Help"_qs);
    setTabBarVisible(false);
}

QString LZHomeHelpView::helpText() const
{
    // The 80% and 40% limits repeat those in the category sentences of LZHomeView, so change both
    // together.
    return u"This screen shows how you are doing on the practice clips.\n\n"
           "The bar at the top shows all the clips at once: green for the clips you passed, amber for near misses, red for the clips you failed and grey for the clips you have not tried yet.\n\n"
           "A clip counts as passed when your latest test on it scored at least 80% of its points, and as a near miss from 40%. Only your latest test on each clip counts, so you can improve a result by taking the test again.\n\n"
           "Use the Videos tab to pick a clip, and the Getting Started tab to learn how the hazard perception test works."_qs;
}

QString LZHomeHelpView::syncHelpText() const
{
    return u"Your results are kept on this device and on your online account. The sync button sends the tests you took here to your account and brings back the tests you took on other devices. The time of the last synchronisation shows beside it."_qs;
}
