#pragma once

#include "VideoStage.h"

#include <QPointer>

class QMediaPlayer;
class QQuickItem;
class QQuickWindow;
class SoftwareVideoItem;

// The stage of a Qt Quick scene: videos lie behind everything else in the scene's root item.
// The hardware video layer is a VideoOutput at the very back of the root; it can be used when
// the window renders through a graphics API, as VideoOutput draws with the GPU. Otherwise
// streams draw on a software video object, painted with QPainter.
class QtVideoStage : public VideoStage
{
    Q_OBJECT

public:
    explicit QtVideoStage(QQuickItem *root, QObject *parent = nullptr);
    ~QtVideoStage() override;

    void requestAvailabilityReport() override;
    std::unique_ptr<VideoStream> openStream() override;

    // For the stage's streams.
    bool isHardwareLayerAvailable() const;
    QQuickWindow *window() const;
    // Shows the player on the hardware layer, taking the layer from the player shown there before.
    // The layer is made on first use; none without a scene to put it in.
    QQuickItem *showOnHardwareLayer(QMediaPlayer *player);
    void releaseHardwareLayer(QMediaPlayer *player);
    // A new software video object of size 0 x 0 at the very back of the root.
    SoftwareVideoItem *addSoftwareVideo();

private:
    QQuickItem *hardwareLayer();

    QPointer<QQuickItem> m_root;
    QPointer<QQuickItem> m_hardwareLayer;
    QPointer<QMediaPlayer> m_shownOnHardwareLayer;
};
