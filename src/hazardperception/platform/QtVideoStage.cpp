/*
 * Lends one hardware video layer of a Qt Quick scene to one player at a time, and adds software
 * video items to the same scene. The layer is either handed in ready-made or built from
 * m_layerSource on first use; a non-empty m_layerSource therefore also marks the layer as the
 * stage's own to destroy. A stream pairs showOnHardwareLayer() with releaseHardwareLayer(),
 * passing the same player.
 */
#include "QtVideoStage.h"

#include "QtVideoStream.h"
#include "SoftwareVideoItem.h"

#include <QMediaPlayer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>

using namespace Qt::StringLiterals;

namespace {
// Stacks the item under every other child of the root.
void putAtTheVeryBack(QQuickItem *item, QQuickItem *root)
{
    item->setParentItem(root);
    const QList<QQuickItem *> children = root->childItems();
    // stackBefore() works only between siblings, so the item has to be parented first; it may then
    // be the first child itself.
    if (!children.isEmpty() && children.first() != item)
        item->stackBefore(children.first());
}
} // namespace

QtVideoStage::QtVideoStage(QQuickItem *videoLayer, QObject *parent)
    : VideoStage(parent), m_scene(videoLayer ? videoLayer->parentItem() : nullptr),
      m_hardwareLayer(videoLayer)
{}

QtVideoStage::QtVideoStage(QQuickItem *scene, const QUrl &videoLayer, QObject *parent)
    : VideoStage(parent), m_scene(scene), m_layerSource(videoLayer)
{}

QtVideoStage::~QtVideoStage()
{
    dropMadeLayer();
}

void QtVideoStage::requestAvailabilityReport()
{
    // Queued, so the signal comes after this call has returned, with the availability as it is
    // then.
    QMetaObject::invokeMethod(
        this, [this] { emit availabilityReported(isHardwareLayerAvailable()); }, Qt::QueuedConnection);
}

std::unique_ptr<VideoStream> QtVideoStage::openStream()
{
    return std::make_unique<QtVideoStream>(this);
}

QQuickWindow *QtVideoStage::window() const
{
    if (m_scene)
        return m_scene->window();
    return m_hardwareLayer ? m_hardwareLayer->window() : nullptr;
}

bool QtVideoStage::isHardwareLayerAvailable() const
{
    // The renderer interface answers which graphics API the window uses even before its scene
    // graph has started.
    const QQuickWindow *window = this->window();
    return window && QSGRendererInterface::isApiRhiBased(window->rendererInterface()->graphicsApi());
}

QQuickItem *QtVideoStage::hardwareLayer()
{
    if (m_hardwareLayer || m_layerSource.isEmpty() || !m_scene)
        return m_hardwareLayer;
    // The component is kept, so a layer destroyed on release can be made again without loading its
    // QML anew.
    if (!m_layerComponent) {
        QQmlEngine *engine = qmlEngine(m_scene);
        if (!engine)
            return nullptr;
        m_layerComponent = new QQmlComponent(engine, m_layerSource, m_scene);
    }
    QObject *made = m_layerComponent->create(qmlContext(m_scene));
    auto *layer = qobject_cast<QQuickItem *>(made);
    if (!layer) {
        delete made;
        return nullptr;
    }
    // The scene's own, as if it had declared it there.
    layer->setParent(m_scene);
    putAtTheVeryBack(layer, m_scene);
    m_hardwareLayer = layer;
    return layer;
}

void QtVideoStage::dropMadeLayer()
{
    // A layer the scene made stays. Deleting clears the QPointer, so the next hardwareLayer() call
    // builds a fresh one.
    if (!m_layerSource.isEmpty())
        delete m_hardwareLayer;
}

QQuickItem *QtVideoStage::showOnHardwareLayer(QMediaPlayer *player)
{
    QQuickItem *layer = hardwareLayer();
    if (!layer)
        return nullptr;
    if (m_shownOnHardwareLayer && m_shownOnHardwareLayer != player)
        m_shownOnHardwareLayer->setVideoOutput(nullptr);
    m_shownOnHardwareLayer = player;
    player->setVideoOutput(layer);
    return layer;
}

void QtVideoStage::releaseHardwareLayer(QMediaPlayer *player)
{
    // A player that has lost the layer to another still calls this on closing, and must not take
    // it from its successor.
    if (m_shownOnHardwareLayer != player)
        return;
    // Detached first, while the layer still exists.
    player->setVideoOutput(nullptr);
    m_shownOnHardwareLayer = nullptr;
    if (!m_layerSource.isEmpty())
        dropMadeLayer();
    else if (m_hardwareLayer)
        m_hardwareLayer->setSize(QSizeF(0, 0));
}

SoftwareVideoItem *QtVideoStage::addSoftwareVideo()
{
    auto *video = new SoftwareVideoItem();
    video->setObjectName(u"softwareVideo"_s);
    video->setSize(QSizeF(0, 0));
    // Without a scene the item has no parent, and the stream deletes it on closing.
    if (m_scene)
        putAtTheVeryBack(video, m_scene);
    return video;
}
