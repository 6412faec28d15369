#pragma once

#include <QColor>
#include <QList>
#include <QPainter>
#include <QPolygonF>
#include <QRectF>

#include <array>
#include <initializer_list>
#include <optional>

// The view from the driver's seat at one moment: projects road-space points onto the frame and
// fills the flat and box shapes that every scene is made of, fading them into the haze with distance.
class RoadView
{
public:
    static constexpr double EYE_HEIGHT = 1.25;
    static constexpr double NEAR_PLANE = 1.0;
    static constexpr double FAR_PLANE = 240.0;

    // A point of the road in metres: x to the right of the camera, y up from the road, z along the road.
    struct Point
    {
        double x = 0;
        double y = 0;
        double z = 0;
    };

    // A box standing on the road, turned by heading (radians, 0 along +z, positive towards +x).
    struct Box
    {
        double x = 0;
        double z = 0;
        double heading = 0;
        double length = 1;
        double width = 1;
        double bottom = 0;
        double top = 1;
    };
    enum class Face
    {
        Front,
        Back,
        Left,
        Right,
        Top
    };
    // Corners of a face as seen from outside: bottom left, bottom right, top right, top left.
    using Quad = std::array<Point, 4>;

    RoadView(QPainter &painter, QSize frame, double cameraZ, QColor haze);

    QPainter &painter() const { return m_painter; }
    QSize frameSize() const { return m_frame; }
    double cameraZ() const { return m_cameraZ; }
    double horizonY() const;
    double focalLength() const;
    double distanceTo(double z) const { return z - m_cameraZ; }
    // Pixels per metre at a point this far along the road; 0 behind the near plane.
    double scaleAt(double z) const;
    std::optional<QPointF> project(const Point &point) const;
    QColor hazed(const QColor &colour, double z) const;

    // Fills a planar polygon clipped to the near plane; gives its bounds on screen, empty when out of view.
    QRectF fill(std::initializer_list<Point> polygon, const QColor &colour) const;
    QRectF fillGround(double x0, double x1, double z0, double z1, const QColor &colour) const;
    QRectF fillQuad(const Quad &quad, const QColor &colour) const;

    static Quad face(const Box &box, Face which);
    // The part of a face between the fractions u0..u1 across and v0..v1 up.
    static Quad region(const Quad &quad, double u0, double v0, double u1, double v1);
    bool faces(const Quad &quad) const;
    // Draws the faces of a box that face the camera, each a shade of colour; gives its bounds.
    QRectF fillBox(const Box &box, const QColor &colour, const QColor &top = QColor()) const;

private:
    // Projects without the near-plane check, for points already clipped to it.
    QPointF toScreen(const Point &point) const;

    QPainter &m_painter;
    QSize m_frame;
    double m_cameraZ;
    QColor m_haze;
};
