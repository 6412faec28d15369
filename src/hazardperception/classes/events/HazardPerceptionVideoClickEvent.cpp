#include "HazardPerceptionVideoClickEvent.h"

const QString HazardPerceptionVideoClickEvent::CLICK = QStringLiteral("clickedSurface");
