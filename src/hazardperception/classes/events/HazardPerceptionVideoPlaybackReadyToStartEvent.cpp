#include "HazardPerceptionVideoPlaybackReadyToStartEvent.h"

const QString HazardPerceptionVideoPlaybackReadyToStartEvent::READY_TO_START =
    QStringLiteral("videoReadyToStart");
