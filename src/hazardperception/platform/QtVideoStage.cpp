#include "QtVideoStage.h"

#include "QtVideoStream.h"
#include "SoftwareVideoItem.h"

#include <QMediaPlayer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace {
// Stacks the item under every other child of the root.
void putAtTheVeryBack(QQuickItem *item, QQuickItem *root)
{
    item->setParentItem(root);
    const QList<QQuickItem *> children = root->childItems();
    if (!children.isEmpty() && children.first() != item)
        item->stackBefore(children.first());
}
} // namespace

QtVideoStage::QtVideoStage(QQuickItem *root, QObject *parent) : VideoStage(parent), m_root(root) {}

QtVideoStage::~QtVideoStage()
{
    delete m_hardwareLayer;
}

void QtVideoStage::requestAvailabilityReport()
{
    QMetaObject::invokeMethod(
        this, [this] { emit availabilityReported(isHardwareLayerAvailable()); }, Qt::QueuedConnection);
}

std::unique_ptr<VideoStream> QtVideoStage::openStream()
{
    return std::make_unique<QtVideoStream>(this);
}

QQuickWindow *QtVideoStage::window() const
{
    return m_root ? m_root->window() : nullptr;
}

bool QtVideoStage::isHardwareLayerAvailable() const
{
    // The renderer interface answers which graphics API the window uses even before its scene
    // graph has started.
    const QQuickWindow *window = m_root ? m_root->window() : nullptr;
    return window && qmlEngine(m_root) &&
           QSGRendererInterface::isApiRhiBased(window->rendererInterface()->graphicsApi());
}

QQuickItem *QtVideoStage::hardwareLayer()
{
    if (m_hardwareLayer || !m_root)
        return m_hardwareLayer;
    QQmlEngine *engine = qmlEngine(m_root);
    if (!engine)
        return nullptr;
    QQmlComponent component(engine);
    // Stretched: the viewport is always given in the video's own aspect ratio.
    component.setData("import QtMultimedia\nVideoOutput { fillMode: VideoOutput.Stretch }", QUrl());
    m_hardwareLayer = qobject_cast<QQuickItem *>(component.create());
    if (!m_hardwareLayer)
        return nullptr;
    m_hardwareLayer->setObjectName(QStringLiteral("stageVideo"));
    m_hardwareLayer->setSize(QSizeF(0, 0));
    putAtTheVeryBack(m_hardwareLayer, m_root);
    return m_hardwareLayer;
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
    if (m_shownOnHardwareLayer != player)
        return;
    player->setVideoOutput(nullptr);
    m_shownOnHardwareLayer = nullptr;
    if (m_hardwareLayer)
        m_hardwareLayer->setSize(QSizeF(0, 0));
}

SoftwareVideoItem *QtVideoStage::addSoftwareVideo()
{
    auto *video = new SoftwareVideoItem();
    video->setObjectName(QStringLiteral("softwareVideo"));
    video->setSize(QSizeF(0, 0));
    if (m_root)
        putAtTheVeryBack(video, m_root);
    return video;
}
