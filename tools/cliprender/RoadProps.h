#pragma once

#include "RoadView.h"

#include <QColor>
#include <QRectF>

// The things a road scene is furnished with, drawn into a RoadView: vehicles, people, signs,
// houses, hedges, trees and lamp posts. Each drawing gives the shape's bounds on screen.
class RoadProps
{
public:
    RoadProps() = delete;

    struct Vehicle
    {
        enum class Kind
        {
            Car,
            Van,
            Bus,
            Lorry
        };
        Kind kind = Kind::Car;
        double x = 0;
        double z = 0;
        double heading = 0;
        QColor colour;
        bool braking = false;
        bool reversing = false;
        bool indicatorLeft = false;
        bool indicatorRight = false;
        double doorAngle = 0; // the driver's door, radians open
    };
    struct Person
    {
        double x = 0;
        double z = 0;
        double height = 1.75;
        QColor coat;
        QColor trousers;
        QColor hair;
        QColor skin;
        double stride = 0; // phase of the walk, radians
        double swing = 0;  // 0 standing, 1 walking, more when running
    };
    struct House
    {
        double x = 0;    // the front wall, facing the road
        double side = 0; // -1 on the left of the road, +1 on the right
        double z0 = 0;
        double z1 = 0;
        double height = 7;
        QColor wall;
        QColor roof;
        int doorBay = 0;
    };
    enum class Sign
    {
        Junction,
        Children,
        Crossing,
        Speed30,
        NationalLimit,
        BusStop
    };

    static double nearestZ(const Vehicle &vehicle);
    // door, when given, receives the bounds of the open door alone.
    static QRectF drawVehicle(const RoadView &view, const Vehicle &vehicle, QRectF *door = nullptr);
    static QRectF drawPerson(const RoadView &view, const Person &person);
    static QRectF drawCyclist(const RoadView &view, double x, double z, const QColor &jacket, double pedal,
                              double lean);
    static QRectF drawBall(const RoadView &view, double x, double y, double z, const QColor &colour);
    static QRectF drawSign(const RoadView &view, double x, double z, Sign sign);
    static void drawTree(const RoadView &view, double x, double z, double size, const QColor &foliage);
    static void drawLampPost(const RoadView &view, double x, double z, double towardsRoad);
    static void drawHouse(const RoadView &view, const House &house);
    static void drawBusShelter(const RoadView &view, double x, double z);
};
