#pragma once

#include "HPTVideoLink.h"

// The clip and mode that the test screens pass from one to the next.
struct CurrentlyShowingVideo
{
    HPTVideoLinkPtr videoLink;
    bool isTestMode = false;

    // The test video in test mode, else the learn video.
    HPTVideoPtr currentlyShowingVideo() const
    {
        if (!videoLink)
            return nullptr;
        return isTestMode ? videoLink->testModeVideo : videoLink->learnModeVideo;
    }
};
