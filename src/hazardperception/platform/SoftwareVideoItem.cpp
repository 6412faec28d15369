/*
 * Keeps the latest frame its sink delivers and asks for a repaint, in which paint() stretches that
 * frame over the whole item.
 */
#include "SoftwareVideoItem.h"

#include <QPainter>

SoftwareVideoItem::SoftwareVideoItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    connect(&m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
        m_frame = frame;
        update();
    });
}

void SoftwareVideoItem::paint(QPainter *painter)
{
    if (m_frame.isValid())
        painter->drawImage(boundingRect(), m_frame.toImage());
}
