#pragma once

#include "classes/objects/HPTVideoGroup.h"

class VELKHazardPerceptionVideoPlayerMobile2;

// Static helpers that reach the one application object and the parts of its catalogue in use.
class AppUtils
{
public:
    AppUtils() = delete;

    static VELKHazardPerceptionVideoPlayerMobile2 *Application();

    // Index 0 and index VOLUME_NUMBER of the catalogue; none while it holds fewer categories.
    static HPTVideoGroupPtr getVideoGroupForIntroduction();
    static HPTVideoGroupPtr getVideoGroupForCurrentVolume();

    static double getFooterBarHeight(double height) { return height * 2.0 / 3.0; }

private:
    friend class VELKHazardPerceptionVideoPlayerMobile2;
    static void registerApplication(VELKHazardPerceptionVideoPlayerMobile2 *app);
    static void unregisterApplication(VELKHazardPerceptionVideoPlayerMobile2 *app);
};
