/*
 * Defines the type string that marks a tap on the video.
 */
#include "HazardPerceptionVideoClickEvent.h"

using namespace Qt::StringLiterals;

const QString HazardPerceptionVideoClickEvent::CLICK = u"clickedSurface"_s;
