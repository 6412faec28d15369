#include "HazardPerceptionVideoPlaybackFailedEvent.h"

const QString HazardPerceptionVideoPlaybackFailedEvent::FAILED = QStringLiteral("videoFailed");
