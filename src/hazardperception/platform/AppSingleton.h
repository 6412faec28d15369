#pragma once

#include "VELKHazardPerceptionVideoPlayerMobile2.h"

#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;

// Gives QML the one application object as the singleton App, rather than letting the engine make
// a second one.
struct AppSingleton
{
    Q_GADGET
    QML_FOREIGN(VELKHazardPerceptionVideoPlayerMobile2)
    QML_NAMED_ELEMENT(App)
    QML_SINGLETON

public:
    static VELKHazardPerceptionVideoPlayerMobile2 *create(QQmlEngine *, QJSEngine *);
};
