/*
 * Defines the type string that marks a finished surface layout.
 */
#include "StageVideoPlayerRenderCompleteEvent.h"

using namespace Qt::StringLiterals;

const QString StageVideoPlayerRenderCompleteEvent::RENDER_COMPLETE = u"renderComplete"_s;
