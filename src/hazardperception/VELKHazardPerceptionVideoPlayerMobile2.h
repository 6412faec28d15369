#pragma once

#include "classes/DAL.h"
#include "classes/GlobalTracer.h"
#include "classes/objects/HPTVideoGroup.h"
#include "classes/objects/User2.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class CredentialStore;
class FileLocations;

// The one application object: owns the services every screen shares and is reached through
// AppUtils::Application().
class VELKHazardPerceptionVideoPlayerMobile2 : public QObject
{
    Q_OBJECT
    Q_PROPERTY(User2 *currentUser READ currentUser NOTIFY currentUserChanged)

public:
    static constexpr int VOLUME_NUMBER = 6;
    static constexpr double VIDEO_ASPECT_RATIO = 16.0 / 9.0;
    static constexpr quint32 BAR_CHART_COLOR_NEUTRAL = 0xE0E0E0;
    static constexpr quint32 BAR_CHART_COLOR_RED = 0xFF0000;
    static constexpr quint32 BAR_CHART_COLOR_AMBER = 0xFF9E00;
    static constexpr quint32 BAR_CHART_COLOR_GREEN = 0x33CC33;
    static const QString FOLDER_ASSETS;
    static const QString IOS;
    static const QString ANDROID;

    explicit VELKHazardPerceptionVideoPlayerMobile2(QObject *parent = nullptr);
    ~VELKHazardPerceptionVideoPlayerMobile2() override;

    GlobalTracer &globalTracer() { return m_globalTracer; }

    const QList<HPTVideoGroupPtr> &videoGroups() const { return m_videoGroups; }
    void setVideoGroups(QList<HPTVideoGroupPtr> groups);

    // The platform's folders and credential storage; the desktop's own unless set (tests set
    // temporary ones). Setting either drops the database connection made over the old ones.
    FileLocations &fileLocations();
    void setFileLocations(std::shared_ptr<FileLocations> locations);
    void setCredentialStore(std::shared_ptr<CredentialStore> store);

    // Made on first read; its connection opens on its first operation and stays open.
    DAL &dal();

    // The user in use; none while nobody is signed in.
    User2 *currentUser() const { return m_currentUser.get(); }
    const User2Ptr &currentUserPtr() const { return m_currentUser; }
    void setCurrentUser(User2Ptr user);

signals:
    void videoGroupsChanged();
    void currentUserChanged();

private:
    GlobalTracer m_globalTracer;
    QList<HPTVideoGroupPtr> m_videoGroups;
    std::shared_ptr<FileLocations> m_fileLocations;
    std::shared_ptr<CredentialStore> m_credentialStore;
    std::unique_ptr<DAL> m_dal;
    User2Ptr m_currentUser;
};
