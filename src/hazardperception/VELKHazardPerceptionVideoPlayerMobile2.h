#pragma once

#include "classes/GlobalTracer.h"
#include "classes/objects/HPTVideoGroup.h"

#include <QList>
#include <QObject>
#include <QString>

// The one application object: owns the services every screen shares and is reached through
// AppUtils::Application().
class VELKHazardPerceptionVideoPlayerMobile2 : public QObject
{
    Q_OBJECT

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

signals:
    void videoGroupsChanged();

private:
    GlobalTracer m_globalTracer;
    QList<HPTVideoGroupPtr> m_videoGroups;
};
