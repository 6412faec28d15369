/*
 * Defines the type string that marks the end of playback.
 */
#include "HazardPerceptionVideoPlaybackFinishedEvent.h"

using namespace Qt::StringLiterals;

const QString HazardPerceptionVideoPlaybackFinishedEvent::FINISHED = u"videoFinished"_s;
