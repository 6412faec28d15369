#include "AppUtils.h"

#include "VELKHazardPerceptionVideoPlayerMobile2.h"

namespace {
VELKHazardPerceptionVideoPlayerMobile2 *g_application = nullptr;

HPTVideoGroupPtr groupAt(qsizetype index)
{
    if (!g_application || index >= g_application->videoGroups().size())
        return nullptr;
    return g_application->videoGroups().at(index);
}
} // namespace

VELKHazardPerceptionVideoPlayerMobile2 *AppUtils::Application()
{
    return g_application;
}

HPTVideoGroupPtr AppUtils::getVideoGroupForIntroduction()
{
    return groupAt(0);
}

HPTVideoGroupPtr AppUtils::getVideoGroupForCurrentVolume()
{
    return groupAt(VELKHazardPerceptionVideoPlayerMobile2::VOLUME_NUMBER);
}

void AppUtils::registerApplication(VELKHazardPerceptionVideoPlayerMobile2 *app)
{
    Q_ASSERT_X(!g_application, "AppUtils", "there is exactly one application object");
    g_application = app;
}

void AppUtils::unregisterApplication(VELKHazardPerceptionVideoPlayerMobile2 *app)
{
    if (g_application == app)
        g_application = nullptr;
}
