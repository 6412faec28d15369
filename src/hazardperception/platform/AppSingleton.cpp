#include "AppSingleton.h"

#include "classes/AppUtils.h"

#include <QJSEngine>

VELKHazardPerceptionVideoPlayerMobile2 *AppSingleton::create(QQmlEngine *, QJSEngine *)
{
    VELKHazardPerceptionVideoPlayerMobile2 *app = AppUtils::Application();
    // The application outlives the engine and is not the engine's to delete.
    QJSEngine::setObjectOwnership(app, QJSEngine::CppOwnership);
    return app;
}
