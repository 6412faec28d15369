#pragma once

#include "HPTVideoLink.h"
#include "classes/CheatDetectionResults.h"

#include <memory>

// The clip and mode that the test screens pass from one to the next.
struct CurrentlyShowingVideo
{
    HPTVideoLinkPtr videoLink;
    bool isTestMode = false;
    // The abnormal-tapping verdict of the last test run made with this selection; none before one ends.
    std::shared_ptr<CheatDetectionResults> lastCheatDetectionResult;

    // The test video in test mode, else the learn video.
    HPTVideoPtr currentlyShowingVideo() const
    {
        if (!videoLink)
            return nullptr;
        return isTestMode ? videoLink->testModeVideo : videoLink->learnModeVideo;
    }
};
