#pragma once

#include "VideoStage.h"

#include <QPointer>
#include <QUrl>

class QMediaPlayer;
class QQmlComponent;
class QQuickItem;
class QQuickWindow;
class SoftwareVideoItem;

// The stage of a Qt Quick scene. The scene's hardware video layer (VideoLayer.qml, a VideoOutput)
// lies behind everything else; it can be used when the window renders through a graphics API, as
// VideoOutput draws with the GPU. Otherwise streams draw on software video objects, painted with
// QPainter and put at the very back.
class QtVideoStage : public VideoStage
{
    Q_OBJECT

public:
    // Over a layer that the scene has made already. Without a layer the stage has no scene: its
    // videos play on software objects that show nowhere.
    explicit QtVideoStage(QQuickItem *videoLayer, QObject *parent = nullptr);
    // Over a scene that names its layer's QML file but makes none: the stage makes it at the back of the
    // scene when a stream first goes on it, as making a VideoOutput starts the multimedia backend,
    // and destroys it when the stream lets go. A VideoOutput that has drawn a video must be
    // destroyed while still in its window: taken out of it, it makes a new GStreamer sink that is
    // then disposed of unstopped, which GStreamer reports as a critical fault.
    QtVideoStage(QQuickItem *scene, const QUrl &videoLayer, QObject *parent = nullptr);
    ~QtVideoStage() override;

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
    QQuickItem *hardwareLayer();
    void dropMadeLayer();

    QPointer<QQuickItem> m_scene;
    QUrl m_layerSource;
    QPointer<QQmlComponent> m_layerComponent;
    QPointer<QQuickItem> m_hardwareLayer;
    QPointer<QMediaPlayer> m_shownOnHardwareLayer;
};
