#include "VELKHazardPerceptionVideoPlayerMobile2.h"

#include "classes/AppUtils.h"
#include "platform/CredentialStore.h"
#include "platform/FileLocations.h"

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

FileLocations &VELKHazardPerceptionVideoPlayerMobile2::fileLocations()
{
    if (!m_fileLocations)
        m_fileLocations = FileLocations::standard();
    return *m_fileLocations;
}

void VELKHazardPerceptionVideoPlayerMobile2::setFileLocations(std::shared_ptr<FileLocations> locations)
{
    m_dal.reset();
    m_fileLocations = std::move(locations);
}

void VELKHazardPerceptionVideoPlayerMobile2::setCredentialStore(std::shared_ptr<CredentialStore> store)
{
    m_dal.reset();
    m_credentialStore = std::move(store);
}

DAL &VELKHazardPerceptionVideoPlayerMobile2::dal()
{
    if (!m_dal) {
        fileLocations();
        std::shared_ptr<CredentialStore> credentials =
            m_credentialStore ? m_credentialStore : CredentialStore::standard(*m_fileLocations);
        m_dal = std::make_unique<DAL>(m_fileLocations, std::move(credentials));
    }
    return *m_dal;
}

void VELKHazardPerceptionVideoPlayerMobile2::setCurrentUser(User2Ptr user)
{
    if (user == m_currentUser)
        return;
    m_currentUser = std::move(user);
    emit currentUserChanged();
}
