#include "QtVideoStage.h"

#include "QtVideoStream.h"
#include "SoftwareVideoItem.h"

#include <QMediaPlayer>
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
    if (!children.isEmpty() && children.first() != item)
        item->stackBefore(children.first());
}
} // namespace

QtVideoStage::QtVideoStage(QQuickItem *videoLayer, QObject *parent)
    : VideoStage(parent), m_hardwareLayer(videoLayer)
{}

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
    return m_hardwareLayer ? m_hardwareLayer->window() : nullptr;
}

bool QtVideoStage::isHardwareLayerAvailable() const
{
    // The renderer interface answers which graphics API the window uses even before its scene
    // graph has started.
    const QQuickWindow *window = this->window();
    return window && QSGRendererInterface::isApiRhiBased(window->rendererInterface()->graphicsApi());
}

QQuickItem *QtVideoStage::showOnHardwareLayer(QMediaPlayer *player)
{
    QQuickItem *layer = m_hardwareLayer;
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
    video->setObjectName(u"softwareVideo"_s);
    video->setSize(QSizeF(0, 0));
    if (QQuickItem *scene = m_hardwareLayer ? m_hardwareLayer->parentItem() : nullptr)
        putAtTheVeryBack(video, scene);
    return video;
}
