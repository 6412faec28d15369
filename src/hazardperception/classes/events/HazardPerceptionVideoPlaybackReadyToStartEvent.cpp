/*
 * Defines the type string that marks a video ready to start.
 */
#include "HazardPerceptionVideoPlaybackReadyToStartEvent.h"

using namespace Qt::StringLiterals;

const QString HazardPerceptionVideoPlaybackReadyToStartEvent::READY_TO_START = u"videoReadyToStart"_s;
