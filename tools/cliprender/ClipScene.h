#pragma once

#include "RoadProps.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QRandomGenerator>
#include <QRectF>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

struct HPTVideo;
namespace pugi {
class xml_node;
}

// The footage of one practice clip, made from its learn video's cue points: a drive along a road on
// which the object of every scoring hazard, yellow circle and blue square is placed so that it does
// what its cue point says during the cue point's span. Times are those of the test video; the
// learn video plays the same footage after its offset.
class ClipScene
{
public:
    enum class Road
    {
        Town,
        Suburb,
        Country
    };
    // Where the object of a cue point whose span holds the time is on screen.
    struct Mark
    {
        int type = 0;
        QRectF rect;
    };

    // The scene is drawn at one frame size.
    static std::optional<ClipScene> fromLearnVideo(const HPTVideo &learn, pugi::xml_node learnXml,
                                                   QSize frame, QString *error);

    QSize frameSize() const { return m_frame; }
    double duration() const { return m_duration; }
    // Halfway through the first scoring hazard's windows: the frame that says what the clip is about.
    double representativeTime() const;
    void paint(QPainter &painter, double t, QList<Mark> *marks) const;

private:
    enum class Kind
    {
        CarPullsOut,
        LorryTurns,
        PedestrianSteps,
        CyclistPullsRound,
        CarReverses,
        ChildBall,
        CarBrakes,
        BusPullsOut,
        OncomingOvertake,
        CarDoorOpens,
        PedestrianAtKerb,
        JunctionCar,
        ChildrenOnPavement,
        SignJunction,
        SignChildren,
        SignCrossing,
        SignSpeed30,
        SignNationalLimit,
    };
    // Distance covered from time t0 on, sampled every hundredth of a second.
    struct Track
    {
        double t0 = 0;
        std::vector<double> distance;
        double at(double t) const;
        static Track integrate(double t0, double t1, const std::function<double(double)> &speed);
    };
    struct Actor
    {
        Kind kind = Kind::PedestrianAtKerb;
        int cueType = 0;
        // The six times of a scoring hazard; the start and end of other cue points in [0] and [5].
        std::array<double, 6> w{};
        double anchor = 0;
        double aux = 0; // a second place or time, by kind
        QColor colour;
        Track track;
    };
    struct Zone
    {
        double side = 0;
        double z0 = 0;
        double z1 = 0;
    };
    struct Item
    {
        double key;
        std::function<void()> draw;
    };

    ClipScene() = default;
    static std::optional<Kind> kindOf(const QString &scene, int cueType);
    void planTravel();
    void placeActor(Actor &actor, QRandomGenerator &rng);
    void furnish(quint32 seed);
    bool clear(const std::vector<Zone> &zones, double side, double z0, double z1) const;
    double travel(double t) const;
    double laneX() const { return -0.4; }
    double leftKerb() const;
    double rightKerb() const;
    double centreLine() const;
    double pavement() const;

    void drawStills();
    void paintBackdrop(QPainter &painter) const;
    void paintGround(const RoadView &view) const;
    void addScenery(const RoadView &view, std::vector<Item> &items) const;
    void addActor(const RoadView &view, const Actor &actor, double t, std::vector<Item> &items,
                  QRectF *mark) const;
    static void paintDashboard(QPainter &painter, QSize frame);

    QSize m_frame;
    QImage m_backdrop;
    QImage m_dashboard;
    Road m_road = Road::Town;
    double m_duration = 0;
    double m_cruise = 9;
    Track m_travel;
    std::vector<Actor> m_actors;
    std::vector<Zone> m_sideRoads;
    std::vector<Zone> m_drives;
    std::vector<Zone> m_keepClear;
    std::vector<RoadProps::House> m_houses;
    std::vector<RoadView::Box> m_hedges;
    std::vector<RoadProps::Vehicle> m_parked;
    std::vector<std::array<double, 4>> m_trees; // x, z, size, shade
    std::vector<std::array<double, 2>> m_lamps;
    std::vector<std::array<double, 2>> m_busStops;
    std::vector<double> m_skyline;
};
