#pragma once

#include "VideoStage.h"

#include <QPointer>

class QMediaPlayer;
class QQuickItem;
class QQuickWindow;
class SoftwareVideoItem;

// The stage of a Qt Quick scene. The scene declares its hardware video layer (VideoLayer.qml, a
// VideoOutput) behind everything else; it can be used when the window renders through a graphics
// API, as VideoOutput draws with the GPU. Otherwise streams draw on software video objects,
// painted with QPainter and put behind the layer.
class QtVideoStage : public VideoStage
{
    Q_OBJECT

public:
    // Without a layer the stage has no scene: its videos play on software objects that show nowhere.
    explicit QtVideoStage(QQuickItem *videoLayer, QObject *parent = nullptr);

    void requestAvailabilityReport() override;
    std::unique_ptr<VideoStream> openStream() override;

    // For the stage's streams.
    bool isHardwareLayerAvailable() const;
    QQuickWindow *window() const;
    // Shows the player on the hardware layer, taking the layer from the player shown there before;
    // none without a layer.
    QQuickItem *showOnHardwareLayer(QMediaPlayer *player);
    void releaseHardwareLayer(QMediaPlayer *player);
    // A new software video object of size 0 x 0 at the very back of the scene.
    SoftwareVideoItem *addSoftwareVideo();

private:
    QPointer<QQuickItem> m_hardwareLayer;
    QPointer<QMediaPlayer> m_shownOnHardwareLayer;
};
