#include "HazardPerceptionProgressBarScrubEvent.h"

const QString HazardPerceptionProgressBarScrubEvent::SCRUB = QStringLiteral("scrub");
