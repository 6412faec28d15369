/*
 * Draws road users and roadside objects into a RoadView, from positions on the road given as x and
 * z. Vehicles, houses and the shelter are built from boxes and polygons that the view fills;
 * people, cyclists, balls, signs, trees and lamp posts are drawn flat with the view's painter, at
 * a size taken from scaleAt. There is no depth buffer, so what is painted later covers what came
 * before, and the order of the steps inside each function matters. The functions for road users
 * and signs return the screen rectangle of what they drew, empty if they drew nothing.
 */
#include "RoadProps.h"

#include <QFont>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

using namespace Qt::StringLiterals;

namespace {
const QColor GLASS(0x2a, 0x33, 0x3d);
const QColor TYRE(0x1c, 0x1c, 0x1e);
const QColor TAIL_LIGHT(0x86, 0x14, 0x14);
const QColor BRAKE_LIGHT(0xff, 0x2a, 0x1a);
const QColor AMBER(0xff, 0xa8, 0x1c);
const QColor HEADLIGHT(0xf6, 0xf3, 0xe2);
const QColor REAR_PLATE(0xf0, 0xc4, 0x1c);
const QColor FRONT_PLATE(0xf0, 0xf0, 0xf0);
const QColor WINDOW_FRAME(0xee, 0xec, 0xe6);

using Kind = RoadProps::Vehicle::Kind;

// One box of a vehicle. along is the box's centre measured forwards from the vehicle's centre;
// bottom and top are heights above the road. roof is set just for the car's cabin, which is glass
// with a painted top.
struct Part
{
    double along;
    double length;
    double width;
    double bottom;
    double top;
    QColor colour;
    QColor roof;
};

struct Shape
{
    double length;
    double width;
    std::vector<double> axles; // along the vehicle from its centre
    // Distance from the centre line to the middle of a wheel, so half the track: a car's wheels
    // sit at -0.74 and 0.74.
    double axleWidth;
    // Used as both length and height of the wheel's box, which stands on the road.
    double wheelSize;
    std::vector<Part> parts; // the first faces backwards, the last forwards
};

Shape shapeOf(const RoadProps::Vehicle &v)
{
    switch (v.kind) {
    case Kind::Car:
        return {4.2,
                1.8,
                {1.35, -1.35},
                0.74,
                0.62,
                {{0, 4.2, 1.8, 0.28, 0.95, v.colour, {}}, {-0.2, 2.3, 1.6, 0.95, 1.45, GLASS, v.colour}}};
    case Kind::Van:
        return {5.0, 2.0, {1.75, -1.6}, 0.84, 0.66, {{0, 5.0, 2.0, 0.3, 2.2, v.colour, {}}}};
    case Kind::Bus:
        return {11.0, 2.5, {3.6, -2.7}, 1.1, 1.0, {{0, 11.0, 2.5, 0.3, 3.1, v.colour, {}}}};
    // The load body spans -1.05 ± 3.1, so -4.15 to 2.05, and the cab 3.0 ± 1.15, so 1.85 to 4.15.
    // The small overlap leaves no gap between them.
    case Kind::Lorry:
        return {8.4,
                2.5,
                {3.0, -2.3, -3.4},
                1.08,
                1.0,
                {{-1.05, 6.2, 2.5, 0.9, 3.75, QColor(0xdc, 0xdc, 0xd4), {}},
                 {3.0, 2.3, 2.45, 0.5, 3.0, v.colour, {}}}};
    }
    // A kind outside the enum gets a shape without axles or parts, so drawVehicle paints nothing
    // for it.
    return {};
}

// Turns an offset in the vehicle's own axes, forwards and to the right, into a place on the road.
// At heading 0 forwards is +z and right is +x; at heading pi/2 forwards is +x and right is -z. The
// box keeps the vehicle's heading.
RoadView::Box boxAt(const RoadProps::Vehicle &v, double along, double across, double length, double width,
                    double bottom, double top)
{
    const double s = std::sin(v.heading);
    const double c = std::cos(v.heading);
    return {
        v.x + s * along + c * across, v.z + c * along - s * across, v.heading, length, width, bottom, top};
}

// A rectangle on a face, in fractions of that face: u runs across and v upwards, so the same
// numbers suit a box of any size. An invalid colour means the detail is left out.
struct Detail
{
    double u0, v0, u1, v1;
    QColor colour;
};

void drawDetails(const RoadView &view, const RoadView::Quad &face, std::initializer_list<Detail> details)
{
    // Details are painted after their box, so those on a face turned away would show through the
    // body without this test.
    if (!view.faces(face))
        return;
    for (const Detail &d : details) {
        if (d.colour.isValid())
            view.fillQuad(RoadView::region(face, d.u0, d.v0, d.u1, d.v1), d.colour);
    }
}

// Gives the invalid colour that drawDetails skips when the light is off, so the bodywork shows
// there instead of a dark lamp.
QColor lit(bool on, const QColor &colour)
{
    return on ? colour : QColor();
}
} // namespace

// Finds the smallest z the vehicle's outline reaches, by projecting the turned rectangle's half
// length and half width onto the z axis. A car at z = 20 gives 20 - 2.1 = 17.9 at heading 0 and 20
// - 0.9 = 19.1 when it stands across the road. An open door is not counted.
double RoadProps::nearestZ(const Vehicle &vehicle)
{
    const Shape shape = shapeOf(vehicle);
    const double s = std::abs(std::sin(vehicle.heading));
    const double c = std::abs(std::cos(vehicle.heading));
    return vehicle.z - (c * shape.length + s * shape.width) / 2;
}

// Paints wheels, then boxes with their details, then an open car door, and returns the union of
// their screen rectangles. door may be null; it is written only for a car whose doorAngle is above
// 0, so a caller that passes it must set it beforehand.
QRectF RoadProps::drawVehicle(const RoadView &view, const Vehicle &v, QRectF *door)
{
    const Shape shape = shapeOf(v);
    QRectF bounds;
    // Wheels go first so that the bodywork covers their upper part: a car's wheel is 0.62 high and
    // its body starts at 0.28.
    for (const double along : shape.axles) {
        for (const double across : {-shape.axleWidth, shape.axleWidth})
            bounds |= view.fillBox(boxAt(v, along, across, shape.wheelSize, 0.26, 0, shape.wheelSize), TYRE);
    }

    std::vector<Part> parts = shape.parts;
    // Measures to the centre of a part. For a lorry straight ahead at heading 0 the cab centre
    // lies at z + 3.0 and the body at z - 1.05, so the cab is painted first and the body then
    // hides it.
    const auto distance = [&](const Part &p) {
        const RoadView::Box b = boxAt(v, p.along, 0, 0, 0, 0, 0);
        return std::hypot(b.x, view.distanceTo(b.z));
    };
    // Lorry cab and body: the farther one first.
    std::vector<const Part *> order;
    // The pointers refer to the local parts vector, which must not grow or shrink while order is
    // in use.
    for (const Part &p : parts)
        order.push_back(&p);
    std::sort(order.begin(), order.end(),
              [&](const Part *a, const Part *b) { return distance(*a) > distance(*b); });
    for (const Part *p : order) {
        const RoadView::Box box = boxAt(v, p->along, 0, p->length, p->width, p->bottom, p->top);
        bounds |= view.fillBox(box, p->colour, p->roof);

        // Sorting moved only the pointers, so comparing addresses still tells a part's place in
        // the shape. A van or bus has a single part, which is both rearmost and frontmost.
        const bool rearmost = p == &parts.front();
        const bool frontmost = p == &parts.back();
        const QColor tail = v.braking ? BRAKE_LIGHT : TAIL_LIGHT;
        const RoadView::Quad back = RoadView::face(box, RoadView::Face::Back);
        const RoadView::Quad front = RoadView::face(box, RoadView::Face::Front);
        const RoadView::Quad left = RoadView::face(box, RoadView::Face::Left);
        const RoadView::Quad right = RoadView::face(box, RoadView::Face::Right);
        switch (v.kind) {
        case Kind::Car:
            // A car's lights and plates all sit on the lower body, its first part; the cabin gets
            // no details.
            if (!rearmost)
                break;
            drawDetails(view, back,
                        {{0.02, 0.6, 0.2, 0.92, tail},
                         {0.8, 0.6, 0.98, 0.92, tail},
                         {0.02, 0.46, 0.2, 0.58, lit(v.indicatorLeft, AMBER)},
                         {0.8, 0.46, 0.98, 0.58, lit(v.indicatorRight, AMBER)},
                         {0.22, 0.62, 0.3, 0.86, lit(v.reversing, HEADLIGHT)},
                         {0.38, 0.28, 0.62, 0.5, REAR_PLATE}});
            // Seen from the front, the vehicle's right side is on the viewer's left. The right
            // indicator therefore takes the low u values here, but the high ones on the back face.
            drawDetails(view, front,
                        {{0.03, 0.6, 0.22, 0.88, HEADLIGHT},
                         {0.78, 0.6, 0.97, 0.88, HEADLIGHT},
                         {0.03, 0.44, 0.14, 0.56, lit(v.indicatorRight, AMBER)},
                         {0.86, 0.44, 0.97, 0.56, lit(v.indicatorLeft, AMBER)},
                         {0.3, 0.5, 0.7, 0.6, GLASS},
                         {0.38, 0.26, 0.62, 0.44, FRONT_PLATE}});
            break;
        case Kind::Van:
            drawDetails(view, back,
                        {{0.08, 0.6, 0.47, 0.88, GLASS},
                         {0.53, 0.6, 0.92, 0.88, GLASS},
                         {0.49, 0.04, 0.51, 0.96, v.colour.darker(150)},
                         {0.02, 0.1, 0.09, 0.38, tail},
                         {0.91, 0.1, 0.98, 0.38, tail},
                         {0.02, 0.4, 0.09, 0.48, lit(v.indicatorLeft, AMBER)},
                         {0.91, 0.4, 0.98, 0.48, lit(v.indicatorRight, AMBER)},
                         {0.38, 0.1, 0.62, 0.2, REAR_PLATE}});
            drawDetails(view, front,
                        {{0.05, 0.55, 0.95, 0.92, GLASS},
                         {0.04, 0.24, 0.2, 0.36, HEADLIGHT},
                         {0.8, 0.24, 0.96, 0.36, HEADLIGHT},
                         {0.38, 0.08, 0.62, 0.18, FRONT_PLATE}});
            // The cab windows mirror each other, since the front end lies at high u on the right
            // face and at low u on the left face.
            drawDetails(view, right, {{0.8, 0.55, 0.98, 0.9, GLASS}});
            drawDetails(view, left, {{0.02, 0.55, 0.2, 0.9, GLASS}});
            break;
        case Kind::Bus:
            drawDetails(view, back,
                        {{0.08, 0.6, 0.92, 0.86, GLASS},
                         {0.02, 0.08, 0.1, 0.26, tail},
                         {0.9, 0.08, 0.98, 0.26, tail},
                         {0.02, 0.28, 0.1, 0.34, lit(v.indicatorLeft, AMBER)},
                         {0.9, 0.28, 0.98, 0.34, lit(v.indicatorRight, AMBER)},
                         {0.4, 0.08, 0.6, 0.16, REAR_PLATE}});
            drawDetails(view, front,
                        {{0.04, 0.32, 0.96, 0.9, GLASS},
                         {0.04, 0.06, 0.18, 0.16, HEADLIGHT},
                         {0.82, 0.06, 0.96, 0.16, HEADLIGHT}});
            drawDetails(view, right, {{0.03, 0.5, 0.97, 0.86, GLASS}});
            drawDetails(view, left, {{0.03, 0.5, 0.97, 0.86, GLASS}});
            break;
        case Kind::Lorry:
            // Each box of the lorry carries only the details of the end it forms: tail lamps and
            // rear plate on the load body, windscreen, headlights and side windows on the cab.
            if (rearmost) {
                drawDetails(view, back,
                            {{0.495, 0.05, 0.505, 0.98, QColor(0xa8, 0xa8, 0xa0)},
                             {0.02, 0.02, 0.12, 0.1, tail},
                             {0.88, 0.02, 0.98, 0.1, tail},
                             {0.02, 0.11, 0.12, 0.15, lit(v.indicatorLeft, AMBER)},
                             {0.88, 0.11, 0.98, 0.15, lit(v.indicatorRight, AMBER)},
                             {0.4, 0.02, 0.6, 0.09, REAR_PLATE}});
            }
            if (frontmost) {
                drawDetails(view, front,
                            {{0.06, 0.5, 0.94, 0.9, GLASS},
                             {0.04, 0.1, 0.2, 0.2, HEADLIGHT},
                             {0.8, 0.1, 0.96, 0.2, HEADLIGHT},
                             {0.02, 0.22, 0.1, 0.28, lit(v.indicatorRight, AMBER)},
                             {0.9, 0.22, 0.98, 0.28, lit(v.indicatorLeft, AMBER)}});
                drawDetails(view, right, {{0.45, 0.5, 0.95, 0.88, GLASS}});
                drawDetails(view, left, {{0.05, 0.5, 0.55, 0.88, GLASS}});
            }
            break;
        }
    }

    if (v.kind == Kind::Car && v.doorAngle > 0) {
        // The driver's door, hinged at its front edge on the offside.
        const double s = std::sin(v.heading);
        const double c = std::cos(v.heading);
        // The hinge is 0.75 forwards of the car's centre and 0.9 to the right, which is half the
        // car's width, turned by the heading in the same way as in boxAt.
        const double hx = v.x + s * 0.75 + c * 0.9;
        const double hz = v.z + c * 0.75 - s * 0.9;
        // The free edge is 1.1 from the hinge. Angle 0 points it straight back along the car's
        // side, and pi/2 straight out: at heading 0 it then ends 0.9 + 1.1 = 2.0 to the right of
        // the centre.
        const double ox = hx + (-s * std::cos(v.doorAngle) + c * std::sin(v.doorAngle)) * 1.1;
        const double oz = hz + (-c * std::cos(v.doorAngle) - s * std::sin(v.doorAngle)) * 1.1;
        // The panel is 1.03 high, so the split at 0.62 falls at about 0.96, close to the top of
        // the body at 0.95 where the cabin glass begins.
        const RoadView::Quad panel{RoadView::Point{ox, 0.32, oz}, RoadView::Point{hx, 0.32, hz},
                                   RoadView::Point{hx, 1.35, hz}, RoadView::Point{ox, 1.35, oz}};
        QRectF doorBounds = view.fillQuad(RoadView::region(panel, 0, 0, 1, 0.62), v.colour.darker(135));
        doorBounds |= view.fillQuad(RoadView::region(panel, 0, 0.62, 1, 1), GLASS.lighter(130));
        bounds |= doorBounds;
        if (door)
            *door = doorBounds;
    }
    return bounds;
}

// Draws a walking figure whose proportions are all fractions of its height on screen. Returns an
// empty rectangle if the feet cannot be projected, the figure would be under 3 pixels tall or it
// is nearer than 2.0. The painter's pen and brush are left changed.
QRectF RoadProps::drawPerson(const RoadView &view, const Person &p)
{
    const std::optional<QPointF> base = view.project({p.x, 0, p.z});
    const double h = p.height * view.scaleAt(p.z);
    if (!base || h < 3 || view.distanceTo(p.z) < 2.0)
        return {};
    QPainter &g = view.painter();
    // Offsets from the feet in fractions of body height, with dy upwards, hence the minus sign.
    // For a figure 90 pixels tall, dy = 0.5 is the hip, 45 pixels above the ground.
    const auto at = [&](double dx, double dy) { return *base + QPointF(dx * h, -dy * h); };
    // stride is the phase of the walk in radians and swing its strength. With swing 0 the feet
    // stay at ±0.045; at full swing and sin 1 the left foot moves to 0.155 and the right to
    // -0.155, so the legs cross.
    const double leg = 0.2 * p.swing * std::sin(p.stride);
    const double arm = 0.14 * p.swing * std::sin(p.stride);

    QPen pen(view.hazed(p.trousers, p.z), std::max(1.0, 0.1 * h), Qt::SolidLine, Qt::RoundCap);
    g.setPen(pen);
    g.drawLine(at(-0.045, 0.5), at(-0.045 + leg, 0.03));
    g.drawLine(at(0.045, 0.5), at(0.045 - leg, 0.03));
    pen.setColor(view.hazed(p.coat.darker(115), p.z));
    pen.setWidthF(std::max(1.0, 0.075 * h));
    g.setPen(pen);
    g.drawLine(at(-0.125, 0.78), at(-0.15 - arm, 0.5));
    g.drawLine(at(0.125, 0.78), at(0.15 + arm, 0.5));
    g.setPen(Qt::NoPen);
    g.setBrush(view.hazed(p.coat, p.z));
    // The coat comes after the limbs and covers 0.47 to 0.83, hiding the round line ends at the
    // hips (0.5) and shoulders (0.78).
    g.drawRoundedRect(QRectF(at(-0.14, 0.83), at(0.14, 0.47)).normalized(), 0.04 * h, 0.04 * h);
    g.setBrush(view.hazed(p.skin, p.z));
    g.drawEllipse(at(0, 0.905), 0.062 * h, 0.074 * h);
    g.setBrush(view.hazed(p.hair, p.z));
    // Qt counts chord angles in sixteenths of a degree from three o'clock, so 0 to 180 * 16 is the
    // upper half of the ellipse.
    g.drawChord(QRectF(at(-0.066, 0.985), at(0.066, 0.86)).normalized(), 0, 180 * 16);
    // A fixed box around the figure, which does not change with the stride.
    return QRectF(at(-0.2, 1.0), at(0.2, 0)).normalized();
}

// Draws a bicycle and rider heading away from the viewer, far parts before near ones. pedal is the
// crank angle and lean the tilt, both in radians. Nothing is drawn when the rider would be under 3
// pixels tall or is nearer than 2.5.
QRectF RoadProps::drawCyclist(const RoadView &view, double x, double z, const QColor &jacket, double pedal,
                              double lean)
{
    const std::optional<QPointF> base = view.project({x, 0, z});
    const double k = view.scaleAt(z);
    if (!base || k * 1.7 < 3 || view.distanceTo(z) < 2.5)
        return {};
    // The projection is used without a check, which rests on the distance limit above: the points
    // drawn reach back as far as z - 0.62, the rear light.
    const auto at = [&](double y, double dz) { return *view.project({x, y, z + dz}); };
    QPainter &g = view.painter();
    g.save();
    // Moving the origin to the point on the road before rotating makes the bicycle tilt about its
    // tyres. A positive lean tips it to the right on screen.
    g.translate(*base);
    g.rotate(lean * 180 / std::numbers::pi);
    g.translate(-*base);

    // The wheels are discs along the road, seen edge-on from straight behind and opening up off to the side.
    const double opening = std::abs(x) / view.distanceTo(z);
    const QColor tyre = view.hazed(TYRE, z);
    const QColor frame = view.hazed(QColor(0x1c, 0x4a, 0x9a), z);
    const auto wheel = [&](double dz) {
        const double scale = view.scaleAt(z + dz);
        g.setPen(QPen(tyre, std::max(1.0, 0.05 * scale)));
        g.setBrush(Qt::NoBrush);
        // At x = 2 and distance 10, opening is 0.2 and the half width 0.068 of the scale, against
        // a half height of 0.34. Straight ahead it would be 0, so the floor of 0.02 keeps a thin
        // tyre visible. The hub is as high as the wheel's radius, so the tyre touches the road.
        g.drawEllipse(at(0.34, dz), std::max(0.02 * scale, 0.34 * scale * opening), 0.34 * scale);
    };
    wheel(0.55);
    g.setPen(QPen(frame, std::max(1.0, 0.045 * k), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // One stroke from the rear hub through the saddle, the pedals and the handlebar to the front
    // hub. It is painted between the two wheels so that the near wheel covers it.
    g.drawPolyline(QPolygonF{at(0.34, -0.55), at(0.95, -0.2), at(0.34, 0), at(1.02, 0.42), at(0.34, 0.55)});
    g.drawLine(at(0.95, -0.2), at(1.02, 0.42));
    wheel(-0.55);
    g.setPen(Qt::NoPen);
    g.setBrush(view.hazed(QColor(0xe0, 0x10, 0x10), z));
    const QPointF light = at(0.72, -0.62);
    g.drawRect(QRectF(light - QPointF(0.04 * k, 0.03 * k), QSizeF(0.08 * k, 0.06 * k)));

    // The rider: legs on the pedals, back bent over the bars.
    const QPointF hip = at(1.0, -0.18);
    QPen pen(view.hazed(QColor(0x26, 0x2a, 0x38), z), 0.1 * k, Qt::SolidLine, Qt::RoundCap);
    g.setPen(pen);
    // The feet are half a turn apart: at pedal = pi/2 the left one is at height 0.50 and the right
    // one at 0.18. Sideways offsets are added in pixels through k because at() takes only height
    // and depth.
    g.drawLine(hip + QPointF(-0.08 * k, 0), at(0.34 + 0.16 * std::sin(pedal), 0) + QPointF(-0.1 * k, 0));
    g.drawLine(hip + QPointF(0.08 * k, 0), at(0.34 - 0.16 * std::sin(pedal), 0) + QPointF(0.1 * k, 0));
    const QPointF shoulder = at(1.42, 0.05);
    pen.setColor(view.hazed(jacket.darker(115), z));
    pen.setWidthF(0.08 * k);
    g.setPen(pen);
    g.drawLine(shoulder + QPointF(-0.17 * k, 0), at(1.02, 0.42) + QPointF(-0.28 * k, 0));
    g.drawLine(shoulder + QPointF(0.17 * k, 0), at(1.02, 0.42) + QPointF(0.28 * k, 0));
    g.setPen(Qt::NoPen);
    g.setBrush(view.hazed(jacket, z));
    QPolygonF back{hip + QPointF(-0.17 * k, 0.02 * k), hip + QPointF(0.17 * k, 0.02 * k),
                   shoulder + QPointF(0.21 * k, 0), shoulder + QPointF(-0.21 * k, 0)};
    // The back is painted over the inner ends of arms and legs, and the head follows on top of it.
    g.drawPolygon(back);
    const QPointF head = at(1.56, 0.08);
    g.setBrush(view.hazed(QColor(0xd8, 0xa8, 0x80), z));
    g.drawEllipse(head, 0.1 * k, 0.11 * k);
    g.setBrush(view.hazed(QColor(0x20, 0x60, 0xc0), z));
    g.drawChord(QRectF(head + QPointF(-0.12 * k, -0.14 * k), QSizeF(0.24 * k, 0.24 * k)), 0, 180 * 16);
    g.restore();
    // The box is upright and takes no account of the lean. At k = 40 it is 36 pixels wide and 70
    // tall.
    return QRectF(*base + QPointF(-0.45 * k, -1.75 * k), *base + QPointF(0.45 * k, 0));
}

// y is the height of the ball's underside: the centre is one radius, 0.12, above it, so y = 0
// rests on the road. A ball under 1 pixel in radius is skipped.
QRectF RoadProps::drawBall(const RoadView &view, double x, double y, double z, const QColor &colour)
{
    const std::optional<QPointF> centre = view.project({x, y + 0.12, z});
    const double r = 0.12 * view.scaleAt(z);
    if (!centre || r < 1)
        return {};
    QPainter &g = view.painter();
    g.setPen(Qt::NoPen);
    g.setBrush(view.hazed(colour, z));
    g.drawEllipse(*centre, r, r);
    g.setBrush(view.hazed(colour.lighter(160), z));
    g.drawEllipse(*centre + QPointF(-0.35 * r, -0.35 * r), 0.35 * r, 0.35 * r);
    return QRectF(*centre - QPointF(r, r), *centre + QPointF(r, r));
}

// Draws a post and plate facing the viewer and returns the rectangle of the plate alone, without
// the post. Lettering is added at the end, outside the scaled coordinates used for the shapes.
QRectF RoadProps::drawSign(const RoadView &view, double x, double z, Sign sign)
{
    const std::optional<QPointF> base = view.project({x, 0, z});
    const double k = view.scaleAt(z);
    if (!base || k * 2.8 < 4 || view.distanceTo(z) < 2.0)
        return {};
    QPainter &g = view.painter();
    const QColor red = view.hazed(QColor(0xd2, 0x1e, 0x22), z);
    const QColor white = view.hazed(QColor(0xf6, 0xf6, 0xf2), z);
    const QColor black = view.hazed(QColor(0x14, 0x14, 0x14), z);
    g.save();
    g.translate(*base);
    // From here on lengths are in road units with y upwards, until restore. Pen widths scale too:
    // the 0.06 ink is 3 pixels wide at k = 50. Text drawn under this flip would be upside down.
    g.scale(k, -k);
    g.setPen(Qt::NoPen);
    g.setBrush(view.hazed(QColor(0x8a, 0x8c, 0x90), z));
    g.drawRect(QRectF(-0.035, 0, 0.07, 2.2));
    // Puts the origin at the middle of the plate, which the shapes below are laid out around.
    g.translate(0, 2.55);
    QPen ink(black, 0.06, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // A stick figure laid out for size 0.2; a size of 0.15 shrinks it to three quarters. ink is
    // captured by reference, so the width set further down applies here as well.
    const auto figure = [&](double cx, double size) {
        g.setPen(Qt::NoPen);
        g.setBrush(black);
        g.drawEllipse(QPointF(cx, 0.09 * size / 0.2), 0.03 * size / 0.2, 0.03 * size / 0.2);
        g.setPen(ink);
        g.drawLine(QPointF(cx, 0.05 * size / 0.2), QPointF(cx, -0.05 * size / 0.2));
        g.drawLine(QPointF(cx, -0.05 * size / 0.2), QPointF(cx - 0.05 * size / 0.2, -0.14 * size / 0.2));
        g.drawLine(QPointF(cx, -0.05 * size / 0.2), QPointF(cx + 0.05 * size / 0.2, -0.14 * size / 0.2));
    };
    QRectF plate(-0.4, -0.38, 0.8, 0.76);
    switch (sign) {
    case Sign::Junction:
    case Sign::Children:
    case Sign::Crossing: {
        const QPolygonF outer{QPointF(0, 0.38), QPointF(0.42, -0.34), QPointF(-0.42, -0.34)};
        const QPolygonF inner{QPointF(0, 0.24), QPointF(0.3, -0.27), QPointF(-0.3, -0.27)};
        g.setBrush(red);
        g.drawPolygon(outer);
        g.setBrush(white);
        g.drawPolygon(inner);
        ink.setWidthF(0.055);
        g.setPen(ink);
        if (sign == Sign::Junction) {
            g.drawLine(QPointF(0.02, -0.2), QPointF(0.02, 0.14));
            g.drawLine(QPointF(0.02, -0.02), QPointF(-0.12, -0.02));
        } else if (sign == Sign::Children) {
            figure(-0.07, 0.2);
            figure(0.08, 0.15);
        } else {
            figure(0, 0.2);
        }
        break;
    }
    case Sign::Speed30: {
        g.setBrush(red);
        g.drawEllipse(QPointF(0, 0), 0.37, 0.37);
        // White over red leaves a ring 0.37 - 0.28 = 0.09 wide.
        g.setBrush(white);
        g.drawEllipse(QPointF(0, 0), 0.28, 0.28);
        break;
    }
    case Sign::NationalLimit: {
        g.setBrush(black);
        g.drawEllipse(QPointF(0, 0), 0.36, 0.36);
        g.setBrush(white);
        g.drawEllipse(QPointF(0, 0), 0.33, 0.33);
        g.setPen(QPen(black, 0.11));
        g.drawLine(QPointF(0.22, 0.22), QPointF(-0.22, -0.22));
        break;
    }
    case Sign::BusStop: {
        plate = QRectF(-0.25, -0.3, 0.5, 0.6);
        g.setBrush(white);
        g.drawRect(plate);
        g.setBrush(red);
        g.drawEllipse(QPointF(0, 0.08), 0.16, 0.16);
        break;
    }
    }
    // Must come before restore, because it needs the sign's transform to turn the plate into
    // screen coordinates.
    const QRectF bounds = g.transform().mapRect(plate);
    g.restore();

    // At k = 50 this gives 12 pixels for the number and 6 for the bus stop lettering. Below 4 the
    // text is left out and the plate stays blank.
    const int pixels = int(0.24 * k);
    if ((sign == Sign::Speed30 || sign == Sign::BusStop) && pixels >= 4) {
        QFont font(u"DejaVu Sans"_s);
        font.setBold(true);
        font.setPixelSize(sign == Sign::Speed30 ? pixels : std::max(3, pixels / 2));
        g.setFont(font);
        g.setPen(black);
        QRectF text = bounds;
        if (sign == Sign::BusStop)
            text.setTop(bounds.top() + bounds.height() * 0.65);
        g.drawText(text, Qt::AlignCenter, sign == Sign::Speed30 ? u"30"_s : u"BUS"_s);
    }
    return bounds;
}

// size multiplies the scale, so at size 1 the crown tops out 3.6 + 1.5 = 5.1 above the ground. The
// trunk and the darker outer crowns come first, and the lighter middle one overlaps them.
void RoadProps::drawTree(const RoadView &view, double x, double z, double size, const QColor &foliage)
{
    const std::optional<QPointF> base = view.project({x, 0, z});
    const double k = view.scaleAt(z) * size;
    if (!base || k < 0.5)
        return;
    QPainter &g = view.painter();
    g.setPen(Qt::NoPen);
    g.setBrush(view.hazed(QColor(0x5a, 0x42, 0x2c), z));
    g.drawRect(QRectF(*base + QPointF(-0.16 * k, -2.4 * k), QSizeF(0.32 * k, 2.4 * k)));
    g.setBrush(view.hazed(foliage.darker(112), z));
    g.drawEllipse(*base + QPointF(-0.9 * k, -2.9 * k), 1.3 * k, 1.2 * k);
    g.drawEllipse(*base + QPointF(0.9 * k, -3.0 * k), 1.3 * k, 1.2 * k);
    g.setBrush(view.hazed(foliage, z));
    g.drawEllipse(*base + QPointF(0, -3.6 * k), 1.6 * k, 1.5 * k);
}

// towardsRoad gives the direction and reach of the arm: 1 puts the lamp 0.9 towards +x, -1 the
// same distance towards -x. All three points must project before anything is drawn, so no partial
// post appears.
void RoadProps::drawLampPost(const RoadView &view, double x, double z, double towardsRoad)
{
    const std::optional<QPointF> base = view.project({x, 0, z});
    const std::optional<QPointF> top = view.project({x, 5.8, z});
    const std::optional<QPointF> lamp = view.project({x + towardsRoad * 0.9, 5.7, z});
    if (!base || !top || !lamp || view.distanceTo(z) < 2.0)
        return;
    const double k = view.scaleAt(z);
    QPainter &g = view.painter();
    const QColor grey = view.hazed(QColor(0x6c, 0x70, 0x74), z);
    g.setPen(QPen(grey, std::max(1.0, 0.14 * k), Qt::SolidLine, Qt::FlatCap));
    g.drawLine(*base, *top);
    g.setPen(QPen(grey, std::max(1.0, 0.09 * k), Qt::SolidLine, Qt::RoundCap));
    g.drawLine(*top, *lamp);
    g.setPen(Qt::NoPen);
    g.setBrush(view.hazed(QColor(0xe8, 0xe4, 0xc8), z));
    g.drawEllipse(*lamp + QPointF(0, 0.08 * k), 0.22 * k, 0.08 * k);
}

// house.x is the wall facing the road and side the direction in which the house extends from it, 1
// or -1. With x = 6 and side 1 the ridge is at x = 10 and the back wall at 14. z0 must be the
// nearer end, below z1.
void RoadProps::drawHouse(const RoadView &view, const House &house)
{
    const double depth = 8.0;
    const double ridge = house.height + 2.6;
    const RoadView::Box box{house.x + house.side * depth / 2,
                            (house.z0 + house.z1) / 2,
                            0,
                            house.z1 - house.z0,
                            depth,
                            0,
                            house.height};
    view.fillBox(box, house.wall);
    const double backX = house.x + house.side * depth;
    const double ridgeX = house.x + house.side * depth / 2;
    // The near gable is left out once that end has passed the viewer, even if the rest of the
    // house is still ahead.
    if (view.distanceTo(house.z0) > 0) {
        view.fill(
            {{house.x, house.height, house.z0}, {backX, house.height, house.z0}, {ridgeX, ridge, house.z0}},
            house.wall.darker(108));
    }
    // Only the roof slope on the road side is drawn.
    view.fill({{house.x, house.height, house.z0},
               {house.x, house.height, house.z1},
               {ridgeX, ridge, house.z1},
               {ridgeX, ridge, house.z0}},
              house.roof);

    // Far houses stay plain: windows and door appear up to a distance of 110, and their frames
    // only below 55.
    if (view.distanceTo(house.z0) > 110)
        return;
    const bool framed = view.distanceTo(house.z0) < 55;
    const double length = house.z1 - house.z0;
    // A wall 9 long gives int(3.75) = 3 bays of 3.0 with windows of half width 0.6. A wall 2 long
    // still gets one bay, and there 0.28 of the bay limits the half width to 0.56.
    const int bays = std::max(1, int(length / 2.4));
    const double bay = length / bays;
    const double half = std::min(0.6, bay * 0.28);
    // Sets the panes 0.02 in front of the wall, on the road side.
    const double x = house.x + house.side * -0.02;
    const auto pane = [&](double zc, double halfWidth, double y0, double y1, const QColor &colour) {
        if (framed) {
            view.fill({{x, y0 - 0.08, zc - halfWidth - 0.08},
                       {x, y0 - 0.08, zc + halfWidth + 0.08},
                       {x, y1 + 0.08, zc + halfWidth + 0.08},
                       {x, y1 + 0.08, zc - halfWidth - 0.08}},
                      WINDOW_FRAME);
        }
        view.fill({{x, y0, zc - halfWidth},
                   {x, y0, zc + halfWidth},
                   {x, y1, zc + halfWidth},
                   {x, y1, zc - halfWidth}},
                  colour);
    };
    for (int i = 0; i < bays; ++i) {
        const double zc = house.z0 + (i + 0.5) * bay;
        // The remainder wraps doorBay into the bays that exist: 4 on a house with three bays puts
        // the door in bay 1.
        if (i == house.doorBay % bays)
            pane(zc, 0.48, 0, 2.1, house.roof.darker(150));
        else
            pane(zc, half, 0.9, 2.1, GLASS);
        // Upper rows need a wall that reaches above them: their tops are at 4.7 and 7.2, so a
        // height of 6 gives two rows and 9 gives three.
        if (house.height > 5.5)
            pane(zc, half, 3.5, 4.7, GLASS);
        if (house.height > 8.2)
            pane(zc, half, 6.1, 7.2, GLASS);
    }
}

void RoadProps::drawBusShelter(const RoadView &view, double x, double z)
{
    // The shelter is one box standing on the road, 3.2 long in z and 1.3 wide in x, with a darker
    // roof.
    view.fillBox({x, z, 0, 3.2, 1.3, 0, 2.4}, QColor(0x9a, 0xb0, 0xbc), QColor(0x4a, 0x50, 0x56));
}
