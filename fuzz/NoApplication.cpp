#include "classes/AppUtils.h"

// The parsers run here without the application object, as they may before it is made, so nothing
// is traced and the rest of the app need not be linked.
VELKHazardPerceptionVideoPlayerMobile2 *AppUtils::Application()
{
    return nullptr;
}
