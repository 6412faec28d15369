#include "HazardPerceptionVideoPlaybackFinishedEvent.h"

const QString HazardPerceptionVideoPlaybackFinishedEvent::FINISHED = QStringLiteral("videoFinished");
