/*
 * Builds the help screens by handing fixed texts to a shared base. A screen's constructor chooses
 * the heading, body text and label name, and the base stores them under a common title; the home
 * screen adds a note that shows when synchronising is enabled. QML sees these values as constant
 * properties with no change signal, so they have to be in place by the end of construction, before
 * a page reads them.
 */
#include "HelpView.h"

#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "classes/AppUtils.h"

using namespace Qt::StringLiterals;

// Every help screen's texts, kept together so their wording reads as one.
namespace {

// Shared by the screens whose help label carries this name; the login screen passes a different
// one.
const QString HELP_LABEL = u"lblHelp"_s;

// Adjacent literals join into one string and the closing _s applies to the whole, so paragraphs
// are parted only by the newlines written inside the text.
QString loginHelpText()
{
    return u"Log in with the username and password of the account you made on our web site. Your test results are then kept with your account: the tests you take on this device are sent to it, and the tests you took on other devices are brought back here, each time you synchronise.\n\n"
           "If you have more than one type of account, for example a car and a motorcycle account, you are asked which one to use.\n\n"
           "Tick \"Remember my username\" to have your username filled in next time. Your password is never remembered on the login screen.\n\n"
           "You need a network connection the first time you log in on this device. After that you can log in without one, with the same username and password, and synchronise when you are back online."_s;
}

// The 80% and 40% limits are typed here and again in videosHelpText(), so change them in both. By
// this wording 4 points out of 5 (80%) is green, 2 out of 5 (40%) is amber and 1 out of 5 (20%) is
// red.
QString homeHelpText()
{
    return u"This screen shows how you are doing on the practice clips.\n\n"
           "The bar at the top shows all the clips at once: green for the clips you passed, amber for near misses, red for the clips you failed and grey for the clips you have not tried yet.\n\n"
           "A clip counts as passed when your latest test on it scored at least 80% of its points, and as a near miss from 40%. Only your latest test on each clip counts, so you can improve a result by taking the test again.\n\n"
           "Use the Videos tab to pick a clip, and the Getting Started tab to learn how the hazard perception test works."_s;
}

// Kept apart from homeHelpText() so that LZHomeHelpView can hide it when synchronising is off.
QString homeSyncHelpText()
{
    return u"Your results are kept on this device and on your online account. The sync button sends the tests you took here to your account and brings back the tests you took on other devices. The time of the last synchronisation shows beside it."_s;
}

QString videosHelpText()
{
    return u"This list shows every practice clip in the app, in the same order each time.\n\n"
           u"Each row shows a picture from the clip, its name and a coloured bar for your last attempt at it: green when you passed (scored at least 80%), amber for a near miss (between 40% and 80%), red when you scored less than 40%, and grey when you have not watched the clip yet.\n\n"
           u"Under the bar you can see the score of your last attempt and the date you made it. A clip you have not tried yet is marked \"Not yet seen\".\n\n"
           u"Tap a clip to choose what to do with it: take the test, or see the answers to find out where the hazards were and when you tapped.\n\n"
           u"The list is brought up to date every time you come back to it, so a test you have just taken shows straight away."_s;
}

// The button names in quotes are plain text, not read from the buttons, so renaming a button means
// editing this text too.
QString videoModeSelectorHelpText()
{
    return u"Choose \"Take a test\" to watch the clip as you would in the real test. Tap the video each time you see a hazard begin to develop; a red flag below the video shows that your tap has counted. At the end of the clip you get your score.\n\n"
           u"Choose \"See the answers\" to watch the clip again with its hazards marked. The video pauses at each one to explain it, and the progress bar shows where you tapped in your last test.\n\n"
           u"Both need the clip's video files on your device. If any are missing, you are taken to the screen where you can download them first."_s;
}

// Makes promises about downloading and deleting: finished files survive a failure, partial ones do
// not, and results are untouched. A change in that behaviour needs a change here.
QString videoFileManagementHelpText()
{
    return u"Every practice clip, and the DVSA introduction video, needs its video files on your device before it can play. When any of them is missing, this screen lets you fetch them all.\n\n"
           u"Tap \"Download the videos\" to fetch every file from our video service. The files come one after the other; the window shows which file of how many is on its way, how fast it is coming, and how far the file and the whole download have got. Use a Wi-Fi connection if you can: the files are large.\n\n"
           u"If the connection is lost or your device runs out of space, the files fetched so far stay, and nothing half-fetched is kept. Download again to fetch everything afresh.\n\n"
           u"Tap \"Delete the videos\" to remove the downloaded files and free the space again. Your results are not touched, and you can download the files again at any time."_s;
}

} // namespace

HelpView::HelpView(const QString &heading, const QString &helpText, const QString &helpName, QObject *parent)
    : View(parent), m_heading(heading), m_helpText(helpText), m_helpName(helpName)
{
    setTitle(u"Help"_s);
}

// Stores the text even when visible is false, and emits nothing. Call it from a derived
// constructor: after a page has read the properties, a new value would not reach it. Screens that
// skip this call keep the note hidden.
void HelpView::setNote(const QString &text, const QString &name, bool visible)
{
    m_noteText = text;
    m_noteName = name;
    m_noteVisible = visible;
}

LoginHelpView::LoginHelpView(QObject *parent) : HelpView({}, loginHelpText(), u"lblThisApp"_s, parent)
{
    setTabBarVisible(false);
}

LZHomeHelpView::LZHomeHelpView(QObject *parent) : HelpView({}, homeHelpText(), HELP_LABEL, parent)
{
    setTabBarVisible(false);
    // The sync setting is read once, here, so the note keeps that state for as long as the screen
    // lives. The application object must exist before this screen is made.
    setNote(homeSyncHelpText(), u"lblSyncHelp"_s, AppUtils::Application()->syncEnabled());
}

// Unlike the login and home screens, this one and the two below leave the tab bar setting alone.
LZVideosHelpView::LZVideosHelpView(QObject *parent)
    : HelpView(u"Your practice clips"_s, videosHelpText(), HELP_LABEL, parent)
{}

LZVideoModeSelectorHelpView::LZVideoModeSelectorHelpView(QObject *parent)
    : HelpView(u"Test or answers"_s, videoModeSelectorHelpText(), HELP_LABEL, parent)
{}

LZVideoFileManagementHelpView::LZVideoFileManagementHelpView(QObject *parent)
    : HelpView(u"Your video files"_s, videoFileManagementHelpText(), HELP_LABEL, parent)
{}
