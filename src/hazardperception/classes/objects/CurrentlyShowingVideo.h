#pragma once

#include "HPTVideoLink.h"
#include "MockTestRun.h"
#include "classes/CheatDetectionResults.h"

#include <memory>

// The clip and mode that the test screens pass from one to the next.
struct CurrentlyShowingVideo
{
    HPTVideoLinkPtr videoLink;
    bool isTestMode = false;
    // The abnormal-tapping verdict of the last test run made with this selection; none before one ends.
    std::shared_ptr<CheatDetectionResults> lastCheatDetectionResult;
    // The mock test this test run is a clip of; none for a single test or the answers.
    std::shared_ptr<MockTestRun> mockTest;
    // The results of a stored attempt, opened from a mock test's result, rather than of the run
    // just ended: the attempt's id, and the mock test to go back to.
    int attemptId = -1;
    int mockTestId = -1;

    // The test video in test mode, else the learn video.
    HPTVideoPtr currentlyShowingVideo() const
    {
        if (!videoLink)
            return nullptr;
        return isTestMode ? videoLink->testModeVideo : videoLink->learnModeVideo;
    }
};
