#pragma once

#include "ClipScene.h"

#include <QImage>
#include <QPainter>
#include <QString>

#include <memory>

// The frames of one video of a practice clip. The test video is the footage alone; the learn video
// shows a title card over its extra opening footage, then the same footage with the marks of its
// cue points: a red circle, a yellow circle or a blue square around what each one is about.
class ClipFrames
{
public:
    ClipFrames(std::shared_ptr<const ClipScene> scene, const QString &name, double offset, bool learn);

    // t: seconds on this video's own timeline.
    void paint(QPainter &painter, QSize frame, double t) const;
    double representativeTime() const { return m_scene->representativeTime() + m_offset; }

private:
    void paintTitle(QPainter &painter, QSize frame) const;
    static void paintMarks(QPainter &painter, QSize frame, const QList<ClipScene::Mark> &marks);

    std::shared_ptr<const ClipScene> m_scene;
    QString m_name;
    double m_offset;
    bool m_learn;
    QImage m_title;
};
