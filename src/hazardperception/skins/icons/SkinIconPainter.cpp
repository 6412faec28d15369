/*
 * Paints the skin's icons as vector shapes and returns them as images with a transparent
 * background. paint() checks the name against names(), scales the painter so that the 32-unit grid
 * fills the requested side, then chooses a colour and a drawing function from the name. The
 * drawing functions set their own pen and brush, so all they need from paint() is the scale and
 * the antialiasing.
 */
#include "SkinIconPainter.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace {
const QColor NORMAL(0x8A8A8A);
const QColor SELECTED(0x1E6FD9);
const QColor ARROW(0xA8A8A8);

// Drawings on a 32 x 32 grid.
void house(QPainter &p, const QColor &c)
{
    QPainterPath roof;
    roof.moveTo(3, 16);
    roof.lineTo(16, 4);
    roof.lineTo(29, 16);
    p.setPen(QPen(c, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(roof);
    QPainterPath body;
    body.addRect(QRectF(7, 15, 18, 14));
    // The door ends at y = 29, level with the bottom of the body, so subtracting it leaves an
    // opening that stays transparent.
    QPainterPath door;
    door.addRect(QRectF(13.5, 20, 5, 9));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(body.subtracted(door));
}

void film(QPainter &p, const QColor &c)
{
    QPainterPath frame;
    frame.addRoundedRect(QRectF(3, 6, 26, 20), 3, 3);
    QPainterPath play;
    play.moveTo(13, 11);
    play.lineTo(21, 16);
    play.lineTo(13, 21);
    play.closeSubpath();
    QPainterPath holes;
    for (int i = 0; i < 5; ++i) {
        // Holes are 2.5 wide and 5 apart, so the last (i = 4) spans x = 25 to 27.5, still inside
        // the frame's right edge at 29.
        holes.addRect(QRectF(5 + i * 5, 7.5, 2.5, 2));
        holes.addRect(QRectF(5 + i * 5, 22.5, 2.5, 2));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(frame.subtracted(play).subtracted(holes));
}

void book(QPainter &p, const QColor &c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    QPainterPath left;
    left.moveTo(15, 8);
    left.cubicTo(11, 5, 6, 5, 2, 6.5);
    left.lineTo(2, 26);
    left.cubicTo(6, 24.5, 11, 24.5, 15, 27);
    left.closeSubpath();
    QPainterPath right;
    // The left page mirrored about x = 16: x becomes 32 - x, so 15 turns into 17 and 2 into 30.
    // Change both pages together.
    right.moveTo(17, 8);
    right.cubicTo(21, 5, 26, 5, 30, 6.5);
    right.lineTo(30, 26);
    right.cubicTo(26, 24.5, 21, 24.5, 17, 27);
    right.closeSubpath();
    p.drawPath(left);
    p.drawPath(right);
    // Clear mode wipes pixels whatever the pen's colour, cutting the text lines out of the pages.
    // The mode stays set on the painter, so these lines must be drawn last.
    p.setPen(QPen(Qt::transparent, 1.5));
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    for (int i = 0; i < 3; ++i) {
        p.drawLine(QPointF(5, 11.5 + i * 4), QPointF(12, 12.5 + i * 4));
        p.drawLine(QPointF(20, 12.5 + i * 4), QPointF(27, 11.5 + i * 4));
    }
}

void chevron(QPainter &p, const QColor &c, bool right)
{
    QPainterPath path;
    if (right) {
        path.moveTo(12, 7);
        path.lineTo(21, 16);
        path.lineTo(12, 25);
    } else {
        path.moveTo(20, 7);
        path.lineTo(11, 16);
        path.lineTo(20, 25);
    }
    p.setPen(QPen(c, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void help(QPainter &p, const QColor &c)
{
    p.setPen(QPen(c, 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(3, 3, 26, 26));
    QPainterPath mark;
    mark.moveTo(11.5, 12.5);
    // Angles run anticlockwise from three o'clock: 180 starts at (11.5, 12.5), where moveTo()
    // stands, and -250 sweeps clockwise over the top to the lower right.
    mark.arcTo(QRectF(11.5, 8, 9, 9), 180, -250);
    mark.quadTo(16, 17, 16, 19.5);
    p.setPen(QPen(c, 2.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(mark);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(16, 23.5), 1.8, 1.8);
}
} // namespace

// Serves both as the list the icon tool writes out and as the names paint() accepts. A name added
// here without a matching branch in paint() would be drawn as the help mark.
QStringList SkinIconPainter::names()
{
    return {u"tab_home_normal"_s,
            u"tab_home_selected"_s,
            u"tab_videos_normal"_s,
            u"tab_videos_selected"_s,
            u"tab_getting_started_normal"_s,
            u"tab_getting_started_selected"_s,
            u"right_arrow"_s,
            u"back_arrow"_s,
            u"help"_s};
}

QImage SkinIconPainter::paint(const QString &name, int side)
{
    if (!names().contains(name))
        return {};
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Dividing by 32.0 keeps the fraction: a side of 48 scales by 1.5, where whole-number division
    // would give 1.
    p.scale(side / 32.0, side / 32.0);
    // Matters to the tab icons alone; the arrows and the help mark take fixed colours below.
    const QColor tint = name.endsWith(u"_selected") ? SELECTED : NORMAL;
    if (name.startsWith(u"tab_home"))
        house(p, tint);
    else if (name.startsWith(u"tab_videos"))
        film(p, tint);
    else if (name.startsWith(u"tab_getting_started"))
        book(p, tint);
    else if (name == u"right_arrow")
        chevron(p, ARROW, true);
    else if (name == u"back_arrow")
        chevron(p, SELECTED, false);
    else
        help(p, SELECTED);
    return image;
}
