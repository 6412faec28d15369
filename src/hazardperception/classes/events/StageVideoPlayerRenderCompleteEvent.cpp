#include "StageVideoPlayerRenderCompleteEvent.h"

const QString StageVideoPlayerRenderCompleteEvent::RENDER_COMPLETE = QStringLiteral("renderComplete");
