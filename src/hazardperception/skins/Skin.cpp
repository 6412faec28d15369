/*
 * Supplies the shared font, fade time and icon addresses, picking an icon's density from the
 * application's scale factor.
 */
#include "Skin.h"

#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "classes/AppUtils.h"
#include "popups/SkinnablePopup.h"

using namespace Qt::StringLiterals;

Skin::Skin(QObject *parent) : QObject(parent) {}

QString Skin::fontFamily() const
{
    return u"DejaVu Sans"_s;
}

int Skin::fadeDuration() const
{
    return SkinnablePopup::FADE_DURATION_MS;
}

QUrl Skin::icon(const QString &name) const
{
    VELKHazardPerceptionVideoPlayerMobile2 *app = AppUtils::Application();
    // Without an application the scale is 1.0, which picks the 160 icon.
    return iconUrl(name, app ? app->scaleFactor() : 1.0);
}

QUrl Skin::iconUrl(const QString &name, qreal scaleFactor)
{
    // Scale 1.5 already gives 320; 1.4 gives 160.
    return QUrl(u"qrc:/skins/icons/%1_%2.png"_s.arg(name, scaleFactor >= 1.5 ? u"320"_s : u"160"_s));
}
