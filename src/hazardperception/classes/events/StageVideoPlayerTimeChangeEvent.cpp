/*
 * Defines the type string that marks a playback position report.
 */
#include "StageVideoPlayerTimeChangeEvent.h"

using namespace Qt::StringLiterals;

const QString StageVideoPlayerTimeChangeEvent::TIME_CHANGED = u"timeChanged"_s;
