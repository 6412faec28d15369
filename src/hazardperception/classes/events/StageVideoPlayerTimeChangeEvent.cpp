#include "StageVideoPlayerTimeChangeEvent.h"

const QString StageVideoPlayerTimeChangeEvent::TIME_CHANGED = QStringLiteral("timeChanged");
