/*
 * Defines the type string that marks a failure of video playback.
 */
#include "HazardPerceptionVideoPlaybackFailedEvent.h"

using namespace Qt::StringLiterals;

const QString HazardPerceptionVideoPlaybackFailedEvent::FAILED = u"videoFailed"_s;
