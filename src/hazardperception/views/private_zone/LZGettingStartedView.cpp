/*
 * Runs the guide's menu: it builds the list of sections, offers it to QML and opens the one
 * chosen. created() fills the list for the current platform, and chooseSection() uses a row's
 * index to find the screen to push. The selection lasts from that choice until deactivated()
 * clears it.
 */
#include "LZGettingStartedView.h"

#include "LZGettingStartedExampleScenariosView.h"
#include "LZGettingStartedHintsAndTipsView.h"
#include "LZGettingStartedHowToUseView.h"
#include "LZGettingStartedTheRealTestView.h"
#include "LZVideoFileManagementView.h"
#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "classes/AppUtils.h"
#include "platform/ViewNavigator.h"

using namespace Qt::StringLiterals;

const QString LZGettingStartedView::ALIAS_INTRO_VIDEO = u"INTRO_VIDEO"_s;
const QString LZGettingStartedView::ALIAS_HOW_TO_USE = u"HOW_TO_USE"_s;
const QString LZGettingStartedView::ALIAS_HINTS_AND_TIPS = u"HINTS_AND_TIPS"_s;
const QString LZGettingStartedView::ALIAS_EXAMPLE_SCENARIOS = u"EXAMPLE_SCENARIOS"_s;
const QString LZGettingStartedView::ALIAS_THE_REAL_TEST = u"THE_REAL_TEST"_s;
const QString LZGettingStartedView::ALIAS_VIDEO_FILE_MANAGEMENT = u"VIDEO_FILE_MANAGEMENT"_s;

LZGettingStartedView::LZGettingStartedView(QObject *parent) : View(parent)
{
    setTitle(u"Getting Started"_s);
    setKeepAlive(true);
}

// Depends on nothing but its argument, so the list for either platform can be made on any device.
// The order here is the order of the rows, and the real test section's text counts on the
// introduction video coming first.
QList<GettingStartedOption> LZGettingStartedView::sectionsFor(bool android)
{
    QList<GettingStartedOption> sections{
        {ALIAS_INTRO_VIDEO, u"Introduction video"_s,
         u"Watch the official DVSA video that explains how the hazard perception test works."_s,
         u"LZGettingStartedIntroVideoView"_s},
        {ALIAS_HOW_TO_USE, u"How to use the videos"_s,
         u"Find out what is shown in each of our videos, and what you need to do while watching the videos."_s,
         ViewRegistry::typeName<LZGettingStartedHowToUseView>()},
        {ALIAS_HINTS_AND_TIPS, u"Hints and tips"_s,
         u"A few examples of the sorts of things you need to look out for in the videos."_s,
         ViewRegistry::typeName<LZGettingStartedHintsAndTipsView>()},
        {ALIAS_EXAMPLE_SCENARIOS, u"Example scenarios"_s,
         u"A run through of the sorts of things you may see in a video, as well as the things you should be thinking of and the ways you should be responding to what you see."_s,
         ViewRegistry::typeName<LZGettingStartedExampleScenariosView>()},
        {ALIAS_THE_REAL_TEST, u"The real test"_s, u"What you should expect when you go for your real test."_s,
         ViewRegistry::typeName<LZGettingStartedTheRealTestView>()},
    };
    // Appended last, so the indexes of the five shared sections (0 to 4) are the same on both
    // platforms and this one is 5.
    if (android)
        sections.append({ALIAS_VIDEO_FILE_MANAGEMENT, u"Video file management"_s,
                         u"Download the video files, or remove them from your device."_s,
                         ViewRegistry::typeName<LZVideoFileManagementView>()});
    return sections;
}

void LZGettingStartedView::created()
{
    m_sections = sectionsFor(AppUtils::Application()->isANDROID());
    emit sectionsChanged();
}

void LZGettingStartedView::activated()
{
    AppUtils::Application()->allowAnyOrientation();
}

void LZGettingStartedView::deactivated()
{
    // -1 means no section is selected. Clearing it here stops the last choice from still being
    // marked when the menu is shown again.
    setSelectedIndex(-1);
}

void LZGettingStartedView::chooseSection(int index)
{
    // Rejects an index outside the list, including any call made before created() has filled it.
    // Without the extra Android entry, 5 is refused too.
    if (index < 0 || index >= m_sections.size())
        return;
    // Selected before the push, so the row is already marked when the new screen opens.
    setSelectedIndex(index);
    navigator()->pushView(m_sections.at(index).targetViewClass);
}

// Keeps the order of m_sections, so a row's position in QML is the index chooseSection() expects.
QVariantList LZGettingStartedView::sectionsForQml() const
{
    QVariantList list;
    list.reserve(m_sections.size());
    for (const GettingStartedOption &option : m_sections)
        list.append(QVariant::fromValue(option));
    return list;
}

void LZGettingStartedView::setSelectedIndex(int index)
{
    // Setting the same index again sends no signal, so deactivated() is silent when nothing was
    // selected.
    if (m_selectedIndex == index)
        return;
    m_selectedIndex = index;
    emit selectedIndexChanged();
}
