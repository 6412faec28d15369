/*
 * Maps road-space shapes through a pinhole camera onto the frame and paints them as flat polygons
 * tinted by distance. Every shape ends up in fill, which cuts it at the near plane, projects it,
 * drops it if its bounds miss the frame, trims it and paints it. fillBox gets its quads from face
 * and draws those that faces accepts. Nothing is sorted by depth: a later shape covers an earlier
 * one, so callers have to draw from far to near.
 */
#include "RoadView.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

namespace {
// Every shape is a quad or triangle, cut by at most the near plane and the four sides of the frame.
using Outline = QVarLengthArray<QPointF, 16>;

// Keeps the part of a polygon on the inner side of one edge of a rectangle (Sutherland-Hodgman).
template<typename Inside, typename Cross> Outline clipEdge(const Outline &polygon, Inside inside, Cross cross)
{
    // Each kept corner goes in before the crossing on its outgoing edge, so the outline stays in
    // order. A triangle with one corner outside becomes four points: two corners and two
    // crossings. An empty polygon stays empty.
    Outline kept;
    for (qsizetype i = 0; i < polygon.size(); ++i) {
        const QPointF &a = polygon[i];
        const QPointF &b = polygon[(i + 1) % polygon.size()];
        if (inside(a))
            kept.append(a);
        // cross runs only when the two ends lie on different sides, so the divisors in atX and atY
        // cannot be zero.
        if (inside(a) != inside(b))
            kept.append(cross(a, b));
    }
    return kept;
}

// The antialiasing rasterizer walks every pixel an edge passes, on screen or not, so shapes near
// the camera, which reach thousands of pixels past the frame, are cut to just beyond it first.
Outline clipToFrame(const Outline &polygon, QSize frame)
{
    constexpr double MARGIN = 4;
    const double left = -MARGIN;
    const double top = -MARGIN;
    const double right = frame.width() + MARGIN;
    const double bottom = frame.height() + MARGIN;
    const auto atX = [](const QPointF &a, const QPointF &b, double x) {
        return QPointF(x, a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x()));
    };
    const auto atY = [](const QPointF &a, const QPointF &b, double y) {
        return QPointF(a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()), y);
    };
    Outline kept = clipEdge(
        polygon, [&](const QPointF &p) { return p.x() >= left; },
        [&](const QPointF &a, const QPointF &b) { return atX(a, b, left); });
    kept = clipEdge(
        kept, [&](const QPointF &p) { return p.x() <= right; },
        [&](const QPointF &a, const QPointF &b) { return atX(a, b, right); });
    kept = clipEdge(
        kept, [&](const QPointF &p) { return p.y() >= top; },
        [&](const QPointF &a, const QPointF &b) { return atY(a, b, top); });
    return clipEdge(
        kept, [&](const QPointF &p) { return p.y() <= bottom; },
        [&](const QPointF &a, const QPointF &b) { return atY(a, b, bottom); });
}
} // namespace

RoadView::RoadView(QPainter &painter, QSize frame, double cameraZ, QColor haze)
    : m_painter(painter), m_frame(frame), m_cameraZ(cameraZ), m_haze(haze)
{}

double RoadView::horizonY() const
{
    return m_frame.height() * 0.45;
}

double RoadView::focalLength() const
{
    return m_frame.width() * 0.66;
}

double RoadView::scaleAt(double z) const
{
    const double d = distanceTo(z);
    return d < NEAR_PLANE ? 0 : focalLength() / d;
}

std::optional<QPointF> RoadView::project(const Point &point) const
{
    if (distanceTo(point.z) < NEAR_PLANE)
        return std::nullopt;
    return toScreen(point);
}

QPointF RoadView::toScreen(const Point &point) const
{
    // Screen y grows downwards, hence EYE_HEIGHT minus y. In a 1280 by 720 frame, a road point 10
    // m ahead and 2 m to the right lands at x = 640 + 844.8 * 2 / 10 = 809 and y = 324 + 844.8 *
    // 1.25 / 10 = 430.
    const double d = distanceTo(point.z);
    const double f = focalLength();
    return QPointF(m_frame.width() / 2.0 + f * point.x / d, horizonY() + f * (EYE_HEIGHT - point.y) / d);
}

QColor RoadView::hazed(const QColor &colour, double z) const
{
    // At FAR_PLANE and beyond a shape keeps a quarter of its own colour; at 120 m the haze takes a
    // share of 0.375. The result is opaque, whatever the alpha of colour.
    const double t = std::clamp(distanceTo(z) / FAR_PLANE, 0.0, 1.0) * 0.75;
    return QColor::fromRgbF(float(colour.redF() + (m_haze.redF() - colour.redF()) * t),
                            float(colour.greenF() + (m_haze.greenF() - colour.greenF()) * t),
                            float(colour.blueF() + (m_haze.blueF() - colour.blueF()) * t));
}

QRectF RoadView::fill(std::initializer_list<Point> polygon, const QColor &colour) const
{
    // Clip against the near plane first, so that shapes passing beside the camera stay whole.
    const double nearZ = m_cameraZ + NEAR_PLANE;
    Outline screen;
    double nearest = 1e9;
    const Point *points = polygon.begin();
    const qsizetype count = qsizetype(polygon.size());
    for (qsizetype i = 0; i < count; ++i) {
        const Point &a = points[i];
        const Point &b = points[(i + 1) % count];
        const bool aIn = a.z >= nearZ;
        const bool bIn = b.z >= nearZ;
        if (aIn) {
            screen.append(toScreen(a));
            nearest = std::min(nearest, a.z);
        }
        if (aIn != bIn) {
            // With nearZ = 1, a.z = -1 and b.z = 3, t is 0.5. The ends lie on different sides, so
            // the divisor is not zero.
            const double t = (nearZ - a.z) / (b.z - a.z);
            screen.append(toScreen({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, nearZ}));
            // The visible part starts at the plane itself, and no corner in front of it can be
            // nearer, so the haze is taken there.
            nearest = nearZ;
        }
    }
    if (screen.size() < 3)
        return {};
    QPointF low = screen[0];
    QPointF high = screen[0];
    for (const QPointF &p : screen) {
        low = QPointF(std::min(low.x(), p.x()), std::min(low.y(), p.y()));
        high = QPointF(std::max(high.x(), p.x()), std::max(high.y(), p.y()));
    }
    const QRectF bounds(low, high);
    if (!bounds.intersects(QRectF(QPointF(0, 0), m_frame)))
        return {};
    // bounds keeps the untrimmed extent, so the returned rectangle can reach past the frame.
    const Outline inFrame = clipToFrame(screen, m_frame);
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(hazed(colour, nearest));
    m_painter.drawPolygon(inFrame.constData(), int(inFrame.size()));
    return bounds;
}

QRectF RoadView::fillGround(double x0, double x1, double z0, double z1, const QColor &colour) const
{
    return fill({{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}}, colour);
}

QRectF RoadView::fillQuad(const Quad &quad, const QColor &colour) const
{
    return fill({quad[0], quad[1], quad[2], quad[3]}, colour);
}

RoadView::Quad RoadView::face(const Box &box, Face which)
{
    // (fx, fz) points forward and (rx, rz) to the right. Heading 0 gives (0, 1) and (1, 0), so a
    // box 2 wide and 4 long at the origin has its front right corner at x = 1, z = 2.
    const double fx = std::sin(box.heading);
    const double fz = std::cos(box.heading);
    const double rx = fz;
    const double rz = -fx;
    const double l = box.length / 2;
    const double w = box.width / 2;
    // Ground corners: front right, front left, back left, back right.
    const auto corner = [&](double along, double across, double y) {
        return Point{box.x + fx * along + rx * across, y, box.z + fz * along + rz * across};
    };
    const double b = box.bottom;
    const double t = box.top;
    // Seen from in front, the box's right side is on the left, so Front begins at +w. region
    // relies on this corner order and faces on its winding.
    switch (which) {
    case Face::Front:
        return {corner(l, w, b), corner(l, -w, b), corner(l, -w, t), corner(l, w, t)};
    case Face::Back:
        return {corner(-l, -w, b), corner(-l, w, b), corner(-l, w, t), corner(-l, -w, t)};
    case Face::Left:
        return {corner(l, -w, b), corner(-l, -w, b), corner(-l, -w, t), corner(l, -w, t)};
    case Face::Right:
        return {corner(-l, w, b), corner(l, w, b), corner(l, w, t), corner(-l, w, t)};
    case Face::Top:
        return {corner(-l, -w, t), corner(-l, w, t), corner(l, w, t), corner(l, -w, t)};
    }
    return {};
}

RoadView::Quad RoadView::region(const Quad &quad, double u0, double v0, double u1, double v1)
{
    const auto at = [&](double u, double v) {
        const auto mix = [](const Point &a, const Point &b, double t) {
            return Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
        };
        return mix(mix(quad[0], quad[1], u), mix(quad[3], quad[2], u), v);
    };
    return {at(u0, v0), at(u1, v0), at(u1, v1), at(u0, v1)};
}

bool RoadView::faces(const Quad &quad) const
{
    // Road space is left-handed, so the cross product of the winding points into the box.
    const double ax = quad[1].x - quad[0].x, ay = quad[1].y - quad[0].y, az = quad[1].z - quad[0].z;
    const double bx = quad[3].x - quad[0].x, by = quad[3].y - quad[0].y, bz = quad[3].z - quad[0].z;
    const double nx = ay * bz - az * by;
    const double ny = az * bx - ax * bz;
    const double nz = ax * by - ay * bx;
    // The camera sits at x = 0. A back face at z = 8, 2 wide and 1 high, has the normal (0, 0, 2);
    // with the camera at z = 0 the sum is 2 * -8 = -16, so it faces the camera. An edge-on face
    // gives 0 and is skipped.
    const double vx = -quad[0].x;
    const double vy = EYE_HEIGHT - quad[0].y;
    const double vz = m_cameraZ - quad[0].z;
    return nx * vx + ny * vy + nz * vz < -1e-9;
}

QRectF RoadView::fillBox(const Box &box, const QColor &colour, const QColor &top) const
{
    QRectF bounds;
    for (const Face which : {Face::Front, Face::Back, Face::Left, Face::Right, Face::Top}) {
        const Quad quad = face(box, which);
        if (!faces(quad))
            continue;
        // Front and back keep colour as it is. The visible faces of a box do not overlap on
        // screen, so their drawing order is free.
        QColor shade = colour;
        if (which == Face::Top)
            shade = top.isValid() ? top : colour.lighter(115);
        else if (which == Face::Left || which == Face::Right)
            shade = colour.darker(125);
        bounds |= fillQuad(quad, shade);
    }
    return bounds;
}
