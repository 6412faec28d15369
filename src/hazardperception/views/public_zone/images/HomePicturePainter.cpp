/*
 * Paints the start picture back to front onto one image: scenery and road first, then the objects
 * beside and on it, and the text last. paint() turns the picture size and shown height into a Road
 * and a unit length, from which the helpers get their positions and sizes. Things on the ground
 * are placed by a depth below the horizon and a fraction across the road, which Road turns into
 * pixels. The helpers share only the painter, whose pen and brush stay as the last one left them,
 * so a new helper has to set its own.
 */
#include "HomePicturePainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {
// A single hex value gives an opaque colour, as QColor ignores any alpha in it; the translucent
// colours further down are written with four components instead.
const QColor SKY_TOP(0x6FB9EA);
const QColor SKY_HORIZON(0xDDF1FB);
const QColor HILL_FAR(0xA7CF8A);
const QColor HILL_NEAR(0x84BD62);
const QColor GRASS_FAR(0x8CC665);
const QColor GRASS_NEAR(0x5E9E3F);
const QColor ROAD(0x5B6068);
const QColor PAVEMENT(0xB9B4AA);
const QColor LINE(0xF4F4F4);
const QColor TITLE(0x123A66);
const QColor SUBTITLE(0x2D557F);

// The road in perspective: its vanishing point, and how wide it is at a height.
struct Road
{
    double horizon;
    double centre;
    double slope;

    // Grows in a straight line from 0 at the horizon, and the clamp keeps it from turning negative
    // above. With horizon 288 and slope 0.978, y = 432 gives about 141 pixels and y = 576 about
    // 282.
    double halfWidth(double y) const { return std::max(0.0, (y - horizon) * slope); }
    // A point across the road: -1 its left edge, 1 its right edge.
    double x(double across, double y) const { return centre + across * halfWidth(y); }
};

void sky(QPainter &p, double width, double horizon)
{
    QLinearGradient fill(0, 0, 0, horizon);
    fill.setColorAt(0, SKY_TOP);
    fill.setColorAt(1, SKY_HORIZON);
    // The extra pixel reaches under the ground. With a horizon at 289.5 the ground covers its
    // first pixel row only by half, and the sky has to be behind it.
    p.fillRect(QRectF(0, 0, width, horizon + 1), fill);
}

void sun(QPainter &p, QPointF centre, double radius)
{
    QRadialGradient halo(centre, radius * 2.6);
    halo.setColorAt(0, QColor(255, 244, 190, 200));
    halo.setColorAt(1, QColor(255, 244, 190, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(centre, radius * 2.6, radius * 2.6);
    p.setBrush(QColor(0xFFE070));
    p.drawEllipse(centre, radius, radius);
}

void cloud(QPainter &p, QPointF at, double size)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawEllipse(at, size, size * 0.55);
    p.drawEllipse(at + QPointF(size * 0.7, size * 0.1), size * 0.75, size * 0.45);
    p.drawEllipse(at + QPointF(-size * 0.7, size * 0.15), size * 0.6, size * 0.38);
}

void hills(QPainter &p, double width, double horizon, double scale)
{
    for (const auto &[colour, height, phase] :
         {std::tuple{HILL_FAR, 0.11, 0.3}, std::tuple{HILL_NEAR, 0.06, 1.9}}) {
        QPainterPath hill;
        hill.moveTo(0, horizon + 1);
        // Running past the width puts the last sample beyond the right edge, so the outline does
        // not drop before it when the width is no multiple of 8.
        for (double x = 0; x <= width + 8; x += 8) {
            const double wave =
                std::sin(x / width * 5.2 + phase) * 0.5 + std::sin(x / width * 11.0 + phase) * 0.2;
            // wave stays within -0.7 and 0.7, so the factor lies between 0.505 and 0.995 and the
            // hills never sink to the horizon. At scale 480 the far hills are about 27 to 53
            // pixels high and the near ones, drawn over them, about 15 to 29.
            hill.lineTo(x, horizon - scale * height * (0.75 + 0.35 * wave));
        }
        hill.lineTo(width, horizon + 1);
        hill.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPath(hill);
    }
}

void ground(QPainter &p, QSizeF size, double horizon, double shown)
{
    // The gradient ends at the shown height; below that the fill goes on in the near colour, down
    // to the picture's edge.
    QLinearGradient fill(0, horizon, 0, shown);
    fill.setColorAt(0, GRASS_FAR);
    fill.setColorAt(1, GRASS_NEAR);
    p.fillRect(QRectF(0, horizon, size.width(), size.height() - horizon), fill);
}

QPolygonF band(const Road &road, double from, double to, double top, double bottom)
{
    // The corners run clockwise from the top left. With top on the horizon the two upper ones meet
    // in the vanishing point and the band becomes a triangle.
    return QPolygonF({QPointF(road.x(from, top), top), QPointF(road.x(to, top), top),
                      QPointF(road.x(to, bottom), bottom), QPointF(road.x(from, bottom), bottom)});
}

void roadSurface(QPainter &p, const Road &road, double bottom)
{
    const double top = road.horizon;
    p.setPen(Qt::NoPen);
    p.setBrush(PAVEMENT);
    // The road is painted over the middle of this wider band, which leaves a pavement of 0.32 half
    // widths on each side.
    p.drawPolygon(band(road, -1.32, 1.32, top, bottom));
    p.setBrush(ROAD);
    p.drawPolygon(band(road, -1.0, 1.0, top, bottom));
    // The edge lines, and the centre line in dashes that lengthen as they come closer.
    p.setBrush(LINE);
    p.drawPolygon(band(road, -0.94, -0.9, top, bottom));
    p.drawPolygon(band(road, 0.9, 0.94, top, bottom));
    double y = top + 2;
    while (y < bottom) {
        // The added 2 keeps the step above zero even near the horizon, so the loop ends. The first
        // dash starts 2 pixels down and is 2.44 long, the next starts about 7.1 down and is about
        // 3.6 long; each gap is 1.1 dashes, and the last dash is cut at the bottom.
        const double length = (y - top) * 0.22 + 2;
        p.drawPolygon(band(road, -0.025, 0.025, y, std::min(bottom, y + length)));
        y += length * 2.1;
    }
}

void tree(QPainter &p, QPointF base, double height)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x7A5533));
    // The trunk ends at 0.45 of the height and the crown, painted later, starts at 0.32, so no gap
    // shows between them.
    p.drawRect(QRectF(base.x() - height * 0.05, base.y() - height * 0.45, height * 0.1, height * 0.45));
    QRadialGradient leaves(base + QPointF(-height * 0.08, -height * 0.72), height * 0.45);
    leaves.setColorAt(0, QColor(0x5DB04A));
    leaves.setColorAt(1, QColor(0x2F7A2E));
    p.setBrush(leaves);
    p.drawEllipse(base + QPointF(0, -height * 0.68), height * 0.32, height * 0.36);
}

void car(QPainter &p, QPointF bottomCentre, double width)
{
    const double h = width * 0.62;
    // The body ends 0.12 h above bottomCentre, and the wheels reach down exactly that far. They
    // are painted before the body, which hides their tops.
    const QRectF body(bottomCentre.x() - width / 2, bottomCentre.y() - h * 0.62, width, h * 0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawEllipse(QPointF(bottomCentre.x(), bottomCentre.y() - h * 0.06), width * 0.56, h * 0.09);
    // Wheels, body, roof and rear window.
    p.setBrush(QColor(0x222222));
    p.drawRoundedRect(QRectF(body.left() + width * 0.06, body.bottom() - h * 0.04, width * 0.18, h * 0.16), 2,
                      2);
    p.drawRoundedRect(QRectF(body.right() - width * 0.24, body.bottom() - h * 0.04, width * 0.18, h * 0.16),
                      2, 2);
    QPainterPath roof;
    roof.moveTo(body.left() + width * 0.14, body.top() + 1);
    roof.lineTo(body.left() + width * 0.24, body.top() - h * 0.36);
    roof.lineTo(body.right() - width * 0.24, body.top() - h * 0.36);
    roof.lineTo(body.right() - width * 0.14, body.top() + 1);
    roof.closeSubpath();
    p.setBrush(QColor(0xC8323A));
    p.drawPath(roof);
    p.drawRoundedRect(body, width * 0.06, width * 0.06);
    QPainterPath window;
    window.moveTo(body.left() + width * 0.2, body.top() - h * 0.02);
    window.lineTo(body.left() + width * 0.27, body.top() - h * 0.3);
    window.lineTo(body.right() - width * 0.27, body.top() - h * 0.3);
    window.lineTo(body.right() - width * 0.2, body.top() - h * 0.02);
    window.closeSubpath();
    p.setBrush(QColor(0x9FC3DA));
    p.drawPath(window);
    // Brake lights, lit: the car ahead is slowing.
    p.setBrush(QColor(0xFF5A3C));
    p.drawRoundedRect(QRectF(body.left() + width * 0.05, body.top() + h * 0.1, width * 0.16, h * 0.1), 2, 2);
    p.drawRoundedRect(QRectF(body.right() - width * 0.21, body.top() + h * 0.1, width * 0.16, h * 0.1), 2, 2);
    p.setBrush(QColor(0xF2F2F2));
    p.drawRect(QRectF(bottomCentre.x() - width * 0.14, body.top() + h * 0.26, width * 0.28, h * 0.1));
}

void warningSign(QPainter &p, QPointF base, double height)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x8A8F96));
    // The post reaches 0.6 of the height while the triangle's lower edge is at 0.5, so the sign
    // covers the post's end.
    p.drawRect(QRectF(base.x() - height * 0.03, base.y() - height * 0.6, height * 0.06, height * 0.6));
    const double side = height * 0.5;
    const QPointF top(base.x(), base.y() - height);
    QPolygonF triangle({top, top + QPointF(side * 0.58, side), top + QPointF(-side * 0.58, side)});
    p.setPen(QPen(QColor(0xD7262E), height * 0.06, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPolygon(triangle);
    // Children crossing, as two small figures.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x111111));
    for (const auto &[dx, scale] : {std::pair{-0.1, 1.0}, std::pair{0.1, 0.8}}) {
        // Both figures stand on one line, 0.86 of the way down the triangle. The taller one
        // reaches up to about 0.42, where the triangle is still wide enough for it.
        const QPointF foot = top + QPointF(side * dx, side * 0.86);
        const double s = side * 0.42 * scale;
        p.drawEllipse(foot + QPointF(0, -s * 0.92), s * 0.13, s * 0.13);
        p.drawRoundedRect(QRectF(foot.x() - s * 0.12, foot.y() - s * 0.75, s * 0.24, s * 0.5), 1, 1);
        p.drawRect(QRectF(foot.x() - s * 0.11, foot.y() - s * 0.3, s * 0.08, s * 0.3));
        p.drawRect(QRectF(foot.x() + s * 0.03, foot.y() - s * 0.3, s * 0.08, s * 0.3));
    }
}

void ball(QPainter &p, QPointF centre, double radius)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 50));
    p.drawEllipse(centre + QPointF(radius * 0.2, radius * 0.9), radius * 0.9, radius * 0.25);
    QRadialGradient fill(centre - QPointF(radius * 0.35, radius * 0.35), radius * 1.3);
    fill.setColorAt(0, QColor(0xFFE36E));
    fill.setColorAt(1, QColor(0xF08A00));
    p.setBrush(fill);
    p.drawEllipse(centre, radius, radius);
    p.setPen(QPen(QColor(0xC0392B), radius * 0.18));
    // Arc angles count in sixteenths of a degree and negative ones run clockwise, so this draws
    // the lower half of a flat ellipse, a seam curving across the front.
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(centre.x() - radius, centre.y() - radius * 0.35, radius * 2, radius * 0.7), 0,
              -180 * 16);
}

// The front of the learner's own car along the bottom edge, for the pictures shown whole.
void bonnet(QPainter &p, QSizeF size)
{
    const double h = size.height() * 0.13;
    QPainterPath shape;
    shape.moveTo(0, size.height());
    shape.lineTo(0, size.height() - h * 0.55);
    // A quadratic curve passes halfway between its control point and the middle of its ends: (0.55
    // + 1.45) / 2 puts the crest exactly h above the edge. The highlight's crest comes to 0.97 h,
    // just inside.
    shape.quadTo(size.width() / 2, size.height() - h * 1.45, size.width(), size.height() - h * 0.55);
    shape.lineTo(size.width(), size.height());
    shape.closeSubpath();
    QLinearGradient fill(0, size.height() - h, 0, size.height());
    fill.setColorAt(0, QColor(0x3B6FB6));
    fill.setColorAt(1, QColor(0x1D3F73));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(shape);
    // A highlight along its curve.
    QPainterPath shine;
    shine.moveTo(size.width() * 0.18, size.height() - h * 0.72);
    shine.quadTo(size.width() / 2, size.height() - h * 1.22, size.width() * 0.82, size.height() - h * 0.72);
    p.setPen(QPen(QColor(255, 255, 255, 80), h * 0.06, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shine);
}

// A line of text centred on x, as large as fits the width up to the given size, with a soft light
// edge that keeps it readable over the sky.
double title(QPainter &p, const QString &text, double centreX, double baseline, double maxWidth, double size,
             bool bold, const QColor &colour)
{
    // Qt substitutes another font when this one is not installed, so the width is measured rather
    // than assumed.
    QFont font(u"DejaVu Sans"_s);
    font.setBold(bold);
    font.setPixelSize(int(size));
    double width = QFontMetricsF(font).horizontalAdvance(text);
    if (width > maxWidth) {
        // Shrinks in proportion to the excess, then measures again because the centring needs the
        // final width. The floor of 8 pixels wins over maxWidth, so text in a very narrow picture
        // can still stick out.
        font.setPixelSize(std::max(8, int(size * maxWidth / width)));
        width = QFontMetricsF(font).horizontalAdvance(text);
    }
    QPainterPath path;
    path.addText(centreX - width / 2, baseline, font, text);
    // The outline goes first and the letters cover its inner half, leaving an edge of 0.08 of the
    // font size around them.
    p.setPen(QPen(QColor(255, 255, 255, 170), font.pixelSize() * 0.16, Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
    // The size really used, which can be below the one asked for.
    return font.pixelSize();
}
} // namespace

QImage HomePicturePainter::paint(QSize size, int shownHeight)
{
    // A new QImage has undefined pixels; the sky and the ground together have to cover all of it.
    QImage image(size, QImage::Format_RGB32);
    const double w = size.width();
    // A shown height beyond the picture is cut to it. It must be above zero, because the road's
    // slope divides by half of it.
    const double shown = std::min<double>(shownHeight, size.height());
    // Sizes follow the shown part, so every picture reads alike in its box.
    const double unit = std::min(shown, w * 0.75);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // Wide pictures keep a road of natural width, with more verge beside it.
    const double roadHalfWidth = std::min(w * 0.44, shown * 0.75);
    // The slope makes the half width equal roadHalfWidth at the bottom of the shown part. A 640 by
    // 960 picture showing 576 gets a horizon at 288 and 281.6 / 288, about 0.978; at its bottom
    // edge the road is then wider than the picture.
    const Road road{shown * 0.5, w * 0.5, roadHalfWidth / (shown * 0.5)};
    // How near a point on the ground is: 0 on the horizon, 1 at the bottom of the shown part.
    const auto nearness = [&](double y) { return (y - road.horizon) / (shown - road.horizon); };
    // The inverse of nearness: a depth of 0.3 gives the y whose nearness is 0.3.
    const auto groundAt = [&](double depth) { return road.horizon + (shown - road.horizon) * depth; };
    sky(p, w, road.horizon);
    sun(p, QPointF(w * 0.86, shown * 0.1), unit * 0.045);
    cloud(p, QPointF(w * 0.14, shown * 0.09), unit * 0.07);
    cloud(p, QPointF(w * 0.66, shown * 0.4), unit * 0.05);
    hills(p, w, road.horizon, unit);
    ground(p, size, road.horizon, shown);
    roadSurface(p, road, size.height());

    // Trees along both verges, nearer ones bigger; on wide pictures a second row further out.
    const int rows = w > shown * 1.6 ? 2 : 1;
    // Listed from far to near, so that nearer trees are painted over farther ones. With unit 480
    // the heights go from about 37 pixels at 0.06 to about 162 at 0.48.
    for (double depth : {0.06, 0.14, 0.27, 0.48}) {
        const double y = groundAt(depth);
        const double height = unit * (0.04 + 0.62 * nearness(y));
        for (int row = 0; row < rows; ++row) {
            // The rows stand at 1.7 and 3.1 half widths, both clear of the pavement, which ends at
            // 1.32.
            const double across = 1.7 + row * 1.4;
            tree(p, QPointF(road.x(-across, y), y), height);
            tree(p, QPointF(road.x(across + 0.05, y), y), height);
        }
    }
    const double signY = groundAt(0.36);
    warningSign(p, QPointF(road.x(-1.45, signY), signY), unit * (0.05 + 0.5 * nearness(signY)));
    const double carY = groundAt(0.3);
    // Centred at -0.45 and 0.8 half widths wide, the car spans -0.85 to -0.05 and so fits between
    // the left edge line and the centre line.
    car(p, QPointF(road.x(-0.45, carY), carY), road.halfWidth(carY) * 0.8);
    const double ballY = groundAt(0.62);
    ball(p, QPointF(road.x(0.82, ballY), ballY), unit * 0.028);
    // The bonnet takes the lowest 13 percent, which under this condition starts at more than 1.08
    // times the shown height and so stays out of the shown part. A 960 high picture showing 576
    // gets it, a 640 high one does not, as the limit is 720.
    if (size.height() > shown * 1.25)
        bonnet(p, size);

    // The second line takes its size and its distance from the size the first one ended up with,
    // so both shrink together when the name has to be narrowed.
    const double titleSize =
        title(p, u"Hazard Perception"_s, w / 2, shown * 0.22, w * 0.88, unit * 0.13, true, TITLE);
    title(p, u"Practise spotting developing hazards"_s, w / 2, shown * 0.22 + titleSize * 0.75, w * 0.8,
          titleSize * 0.38, false, SUBTITLE);
    return image;
}
