/*
 * Defines the text that serves as a scrub event's type.
 */
#include "HazardPerceptionProgressBarScrubEvent.h"

using namespace Qt::StringLiterals;

const QString HazardPerceptionProgressBarScrubEvent::SCRUB = u"scrub"_s;
