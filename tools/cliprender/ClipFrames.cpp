/*
 * Paints one frame of a clip video for a given time by putting a title card before the scene or
 * marks on top of it. The constructor draws the card once when there is an offset; paint then
 * either copies the card and darkens it, or shifts the time by the offset and lets the scene draw.
 * For a learn video the scene also reports where its marked objects are, and paintMarks rings them
 * last so that nothing covers them.
 */
#include "ClipFrames.h"

#include <QFont>
#include <QLinearGradient>

#include <algorithm>

using namespace Qt::StringLiterals;

// The pointer is moved into m_scene, so the body has to use the member and not the emptied
// parameter.
ClipFrames::ClipFrames(std::shared_ptr<const ClipScene> scene, const QString &name, double offset, bool learn)
    : m_scene(std::move(scene)), m_name(name), m_offset(offset), m_learn(learn)
{
    // The title card stays still but for its fade, so it is drawn once.
    if (m_offset > 0) {
        m_title = QImage(m_scene->frameSize(), QImage::Format_RGB32);
        m_title.fill(Qt::black);
        QPainter painter(&m_title);
        paintTitle(painter, m_title.size());
    }
}

// The card is copied unscaled at the scene's frame size, so frame must be that same size. With an
// offset of 0 and times from 0 up, the null card is not touched.
void ClipFrames::paint(QPainter &painter, QSize frame, double t) const
{
    if (t < m_offset) {
        painter.drawImage(0, 0, m_title);
        // Fade through black into the footage.
        const double fade = std::clamp((t - (m_offset - 0.5)) / 0.5, 0.0, 1.0);
        // The fade fills the last half second of the card. With an offset of 5, t = 4.75 gives a
        // fade of 0.5 and a black cover of alpha 127.
        if (fade > 0)
            painter.fillRect(QRectF(QPointF(0, 0), frame), QColor(0, 0, 0, int(255 * fade)));
        return;
    }
    QList<ClipScene::Mark> marks;
    // A null list tells the scene to collect nothing, so the test video leaves marks empty and
    // paintMarks draws nothing.
    m_scene->paint(painter, t - m_offset, m_learn ? &marks : nullptr);
    paintMarks(painter, frame, marks);
}

void ClipFrames::paintTitle(QPainter &painter, QSize frame) const
{
    const double w = frame.width();
    const double h = frame.height();
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, 0, h);
    background.setColorAt(0, QColor(0x10, 0x2a, 0x48));
    background.setColorAt(1, QColor(0x06, 0x12, 0x20));
    painter.fillRect(QRectF(0, 0, w, h), background);

    // A road running to the horizon behind the title.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1c, 0x38, 0x58));
    painter.drawPolygon(QPolygonF{QPointF(w * 0.46, h * 0.5), QPointF(w * 0.54, h * 0.5),
                                  QPointF(w * 0.95, h), QPointF(w * 0.05, h)});
    painter.setBrush(QColor(0x3a, 0x5a, 0x7c));
    // The dashes start at 0.55 to 0.88 of the height and grow wider downwards, from a half width
    // of 0.003 to 0.021 of the frame, which gives the road its depth.
    for (int i = 0; i < 4; ++i) {
        const double y0 = h * (0.55 + 0.11 * i);
        const double y1 = y0 + h * 0.05;
        const double half0 = w * 0.003 * (1 + 2 * i);
        const double half1 = half0 + w * 0.004;
        painter.drawPolygon(QPolygonF{QPointF(w / 2 - half0, y0), QPointF(w / 2 + half0, y0),
                                      QPointF(w / 2 + half1, y1), QPointF(w / 2 - half1, y1)});
    }

    QFont font(u"DejaVu Sans"_s);
    font.setBold(true);
    font.setPixelSize(int(h * 0.1));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, h * 0.2, w, h * 0.14), Qt::AlignCenter, m_name);
    font.setBold(false);
    font.setPixelSize(int(h * 0.065));
    painter.setFont(font);
    painter.setPen(QColor(0xff, 0xd2, 0x1a));
    painter.drawText(QRectF(0, h * 0.35, w, h * 0.1), Qt::AlignCenter, u"See the answers"_s);
}

void ClipFrames::paintMarks(QPainter &painter, QSize frame, const QList<ClipScene::Mark> &marks)
{
    const double pen = frame.height() * 0.009;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    for (const ClipScene::Mark &mark : marks) {
        const QPointF centre = mark.rect.center();
        // The longer side sets the size, so a tall thin person is enclosed as fully as a wide car.
        const double size = std::max(mark.rect.width(), mark.rect.height());
        QColor colour;
        if (mark.type == 1)
            colour = QColor(0xe8, 0x1c, 0x24);
        else if (mark.type == 2)
            colour = QColor(0xff, 0xd4, 0x18);
        else
            colour = QColor(0x1e, 0x6e, 0xff);
        // A dark edge keeps each mark visible on light and dark ground alike.
        for (const auto &[width, ink] :
             {std::pair{pen * 2.2, QColor(0, 0, 0, 110)}, std::pair{pen, colour}}) {
            // The dark stroke goes first at 2.2 times the width, so 0.6 of a pen width shows on
            // either side of the colour.
            painter.setPen(QPen(ink, width));
            if (mark.type == 3) {
                // The lower limits keep marks round distant objects readable: a size of 40 gives a
                // side of 58, but a size of 4 gives 16 instead of 13.
                const double side = std::max(16.0, size * 1.25 + 8);
                painter.drawRect(QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side));
            } else {
                const double radius = std::max(12.0, size * 0.6 + 6);
                painter.drawEllipse(centre, radius, radius);
            }
        }
    }
}
