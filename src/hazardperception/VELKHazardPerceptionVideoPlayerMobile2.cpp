#include "VELKHazardPerceptionVideoPlayerMobile2.h"

#include "classes/AppUtils.h"

const QString VELKHazardPerceptionVideoPlayerMobile2::FOLDER_ASSETS = QStringLiteral("assets/data");
const QString VELKHazardPerceptionVideoPlayerMobile2::IOS = QStringLiteral("IOS");
const QString VELKHazardPerceptionVideoPlayerMobile2::ANDROID = QStringLiteral("ANDROID");

VELKHazardPerceptionVideoPlayerMobile2::VELKHazardPerceptionVideoPlayerMobile2(QObject *parent) : QObject(parent)
{
    AppUtils::registerApplication(this);
}

VELKHazardPerceptionVideoPlayerMobile2::~VELKHazardPerceptionVideoPlayerMobile2()
{
    AppUtils::unregisterApplication(this);
}

void VELKHazardPerceptionVideoPlayerMobile2::setVideoGroups(QList<HPTVideoGroupPtr> groups)
{
    m_videoGroups = std::move(groups);
    emit videoGroupsChanged();
}
