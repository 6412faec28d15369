#pragma once

#include <QQuickPaintedItem>
#include <QVideoFrame>
#include <QVideoSink>

// The software video object: paints the frames of its sink with QPainter, scaled to its own
// size, for scenes whose renderer cannot draw a VideoOutput.
class SoftwareVideoItem : public QQuickPaintedItem
{
    Q_OBJECT

public:
    explicit SoftwareVideoItem(QQuickItem *parent = nullptr);

    QVideoSink *videoSink() { return &m_sink; }
    void paint(QPainter *painter) override;

private:
    QVideoSink m_sink;
    QVideoFrame m_frame;
};
