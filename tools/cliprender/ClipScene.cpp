/*
 * Turns the cue points of a learn video into a drive along a straight road and paints any moment
 * of it. Building goes in a fixed order: the actors are read, the camera's travel is integrated
 * from their timing, each actor is placed relative to that travel, and the roadside is filled in
 * around the space they reserve. Painting keeps no state between frames: positions follow from the
 * time alone. Ground is painted first, then scenery and actors become items sorted by depth, and
 * drawing those items also yields the rectangles from which the marks are made.
 */
#include "ClipScene.h"

#include "classes/objects/HPTVideo.h"

#include <QLinearGradient>
#include <QPainterPath>

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

using namespace Qt::StringLiterals;

namespace {
// Seconds between two entries of a Track. Building and lookup both rely on it, since a track
// stores its start time but not its spacing.
constexpr double STEP = 0.01;
constexpr double PI = std::numbers::pi;
// Tolerance for comparing times at the edges of a cue point, where subtracting the offset can
// leave a tiny rounding error.
constexpr double EPSILON = 1e-6;

const QColor HAZE(0xd4, 0xe2, 0xec);
const QColor SKY(0x6a, 0x9c, 0xd4);
const QColor ASPHALT(0x5c, 0x5f, 0x63);
const QColor PAVING(0xa8, 0xa8, 0xa2);
const QColor KERB(0xcc, 0xcc, 0xc6);
const QColor GRASS(0x6c, 0x98, 0x48);
const QColor LINE_WHITE(0xee, 0xee, 0xea);
const QColor DRIVE(0xb6, 0xac, 0x9c);

const std::array<QColor, 10> CARS{
    QColor(0xb8, 0x32, 0x2c), QColor(0x2f, 0x55, 0x97), QColor(0xd4, 0xd6, 0xd6), QColor(0x24, 0x27, 0x2b),
    QColor(0xee, 0xee, 0xea), QColor(0x3e, 0x6b, 0x48), QColor(0x7a, 0x7f, 0x86), QColor(0x8a, 0x5a, 0x2b),
    QColor(0x1d, 0x3f, 0x6e), QColor(0xc9, 0xa2, 0x27)};
const std::array<QColor, 7> WALLS{
    QColor(0x9c, 0x4a, 0x36), QColor(0xa6, 0x5a, 0x3c), QColor(0x8b, 0x3f, 0x2f), QColor(0xb8, 0x7a, 0x5a),
    QColor(0xd8, 0xcb, 0xb0), QColor(0xc2, 0xb5, 0x9b), QColor(0x7d, 0x5a, 0x4a)};
const std::array<QColor, 4> ROOFS{QColor(0x4a, 0x4d, 0x55), QColor(0x5b, 0x3a, 0x32),
                                  QColor(0x3d, 0x3f, 0x44), QColor(0x6b, 0x4a, 0x3a)};
const std::array<QColor, 7> COATS{
    QColor(0x2f, 0x4f, 0x8f), QColor(0xb0, 0x30, 0x30), QColor(0x3f, 0x6f, 0x3f), QColor(0xe0, 0xc0, 0x40),
    QColor(0x60, 0x30, 0x80), QColor(0xd0, 0x70, 0x30), QColor(0x20, 0x8a, 0x9a)};

// Each pick takes a number from the generator, so adding, removing or reordering picks changes
// what later calls with the same generator produce.
template<size_t N> QColor pick(QRandomGenerator &rng, const std::array<QColor, N> &colours)
{
    return colours[rng.bounded(quint32(N))];
}

// Eases from 0 to 1 between a and b with no jump in speed at either end, and stays at 0 before and
// 1 after. b must be later than a, as equal times can divide zero by zero. For a = 0, b = 4, t = 1
// it gives 0.15625, where ramp gives 0.25.
double smooth(double a, double b, double t)
{
    const double u = std::clamp((t - a) / (b - a), 0.0, 1.0);
    return u * u * (3 - 2 * u);
}

double ramp(double a, double b, double t)
{
    return std::clamp((t - a) / (b - a), 0.0, 1.0);
}

// Indicators flash about 75 times a minute.
bool flashing(double t)
{
    // fmod keeps the sign of its first argument, so a negative time would count as lit throughout.
    // Adding 100 avoids that for times down to -100 and, being 125 whole periods of 0.8, leaves
    // the rhythm unchanged.
    return std::fmod(t + 100.0, 0.8) < 0.4;
}

// Distance along a straight after a turn: from speed v0, gaining speed up to top over three seconds.
double pullAway(double tau, double v0, double top)
{
    // Constant acceleration of (top - v0) / 3. Both branches give the same distance at 3 seconds,
    // so there is no jump: with v0 = 5 and top = 11 that is 24 m, and 46 m after 5 seconds.
    if (tau < 3)
        return v0 * tau + (top - v0) * tau * tau / 6;
    return v0 * 3 + (top - v0) * 1.5 + top * (tau - 3);
}

// Derives trousers, hair and skin from look, so the same number gives the same person in every
// frame. A look of 5 takes the first trousers, hair 0 and skin 2. Position and gait are left to
// the caller.
RoadProps::Person person(const QColor &coat, double height, int look)
{
    static const std::array<QColor, 5> hair{QColor(0x2a, 0x1c, 0x12), QColor(0x6b, 0x4a, 0x2a),
                                            QColor(0xc8, 0xa0, 0x60), QColor(0x1a, 0x1a, 0x1a),
                                            QColor(0x8c, 0x8c, 0x8c)};
    static const std::array<QColor, 4> skin{QColor(0xe8, 0xc4, 0xa0), QColor(0xc8, 0x96, 0x70),
                                            QColor(0x8d, 0x5a, 0x3a), QColor(0xf0, 0xd0, 0xb0)};
    RoadProps::Person p;
    p.height = height;
    p.coat = coat;
    p.trousers = look % 2 ? QColor(0x2c, 0x30, 0x48) : QColor(0x3a, 0x36, 0x32);
    p.hair = hair[size_t(look) % hair.size()];
    p.skin = skin[size_t(look / 2) % skin.size()];
    return p;
}
} // namespace

// Interpolates between the stored distances and carries on at the first or last step's speed
// outside them, so callers may ask for times before the start or past the end. It reads two
// neighbouring entries and therefore needs at least two.
double ClipScene::Track::at(double t) const
{
    const double i = (t - t0) / STEP;
    const qsizetype last = qsizetype(distance.size()) - 1;
    // i is negative here, so the distance goes below zero: at 8 m/s, a tenth of a second before t0
    // gives -0.8 m.
    if (i <= 0)
        return distance[0] + (distance[1] - distance[0]) * i;
    if (i >= last)
        return distance[size_t(last)] + (distance[size_t(last)] - distance[size_t(last - 1)]) * (i - last);
    // i is positive and below last here, so truncation rounds down and k + 1 is still a valid
    // index.
    const size_t k = size_t(i);
    return distance[k] + (distance[k + 1] - distance[k]) * (i - double(k));
}

// Sums speed over time into distances that start from 0 at t0. The speed is sampled in the middle
// of each step, which follows a changing speed more closely than sampling at its start.
ClipScene::Track ClipScene::Track::integrate(double t0, double t1, const std::function<double(double)> &speed)
{
    Track track;
    track.t0 = t0;
    // At least two steps, so that at() has entries to work with even for a very short or empty
    // span. Rounding up makes the track reach t1.
    const int steps = std::max(2, int(std::ceil((t1 - t0) / STEP)));
    track.distance.reserve(size_t(steps) + 1);
    track.distance.push_back(0);
    for (int i = 0; i < steps; ++i)
        track.distance.push_back(track.distance.back() + speed(t0 + (i + 0.5) * STEP) * STEP);
    return track;
}

// The scene name must belong to the table of its cue type: "carBrakes" is known for type 1 but
// gives nothing for type 2 or 3. The caller turns nothing into an error.
std::optional<ClipScene::Kind> ClipScene::kindOf(const QString &scene, int cueType)
{
    static const std::array<std::pair<const char16_t *, Kind>, 10> hazards{{
        {u"carPullsOut", Kind::CarPullsOut},
        {u"lorryTurns", Kind::LorryTurns},
        {u"pedestrianSteps", Kind::PedestrianSteps},
        {u"cyclistPullsRound", Kind::CyclistPullsRound},
        {u"carReverses", Kind::CarReverses},
        {u"childBall", Kind::ChildBall},
        {u"carBrakes", Kind::CarBrakes},
        {u"busPullsOut", Kind::BusPullsOut},
        {u"oncomingOvertake", Kind::OncomingOvertake},
        {u"carDoorOpens", Kind::CarDoorOpens},
    }};
    static const std::array<std::pair<const char16_t *, Kind>, 3> watched{{
        {u"pedestrianAtKerb", Kind::PedestrianAtKerb},
        {u"junctionCar", Kind::JunctionCar},
        {u"childrenOnPavement", Kind::ChildrenOnPavement},
    }};
    static const std::array<std::pair<const char16_t *, Kind>, 5> signs{{
        {u"signJunction", Kind::SignJunction},
        {u"signChildren", Kind::SignChildren},
        {u"signCrossing", Kind::SignCrossing},
        {u"signSpeed30", Kind::SignSpeed30},
        {u"signNationalLimit", Kind::SignNationalLimit},
    }};
    // Generic because the three tables differ in length and so in type.
    const auto find = [&](const auto &table) -> std::optional<Kind> {
        for (const auto &[name, kind] : table) {
            if (scene == QStringView(name))
                return kind;
        }
        return std::nullopt;
    };
    switch (cueType) {
    case 1:
        return find(hazards);
    case 2:
        return find(watched);
    case 3:
        return find(signs);
    default:
        return std::nullopt;
    }
}

// Returns nothing and fills in error, which must not be null, when the road or a scene name is
// unknown or no scoring hazard is present. The record and the XML node must describe the same
// video, because they are read side by side.
std::optional<ClipScene> ClipScene::fromLearnVideo(const HPTVideo &learn, pugi::xml_node learnXml,
                                                   QSize frame, QString *error)
{
    ClipScene scene;
    scene.m_frame = frame;
    const QString road = QString::fromUtf8(learnXml.attribute("road").value());
    if (road == u"town") {
        scene.m_road = Road::Town;
        scene.m_cruise = 8;
    } else if (road == u"suburb") {
        scene.m_road = Road::Suburb;
        scene.m_cruise = 9;
    } else if (road == u"country") {
        scene.m_road = Road::Country;
        scene.m_cruise = 11;
    } else {
        *error = u"%1 (video %2): road \"%3\" is not town, suburb or country"_s.arg(learn.displayName)
                     .arg(learn.id)
                     .arg(road);
        return std::nullopt;
    }
    // Cue times count from the start of the learn video. Subtracting its extra opening puts them
    // on the scene's own clock, where the shared footage starts at 0.
    const double offset = learn.learnModeOffset;
    scene.m_duration = learn.duration - offset;

    // The catalogue keeps each kind of cue point in document order, so the n-th typed element
    // is the n-th record of its list.
    qsizetype hazards = 0;
    qsizetype others = 0;
    for (pugi::xml_node cue = learnXml.child("file").child("cuePoint"); cue;
         cue = cue.next_sibling("cuePoint")) {
        const char *type = cue.attribute("type").value();
        Actor actor;
        if (std::strcmp(type, "1") == 0) {
            // The counter moves on with each type 1 element, so the record list must hold at least
            // as many hazards as the XML does.
            const HPTScoringHazard &h = learn.scoringHazards.at(hazards++);
            actor.cueType = 1;
            // The windows go in from start5 to start1, then the end: w[0] is when the hazard
            // starts to show and w[5] when it is over. Motions further down are timed by these six
            // moments.
            actor.w = {h.start5 - offset, h.start4 - offset, h.start3 - offset,
                       h.start2 - offset, h.start1 - offset, h.endTime - offset};
        } else if (std::strcmp(type, "2") == 0 || std::strcmp(type, "3") == 0) {
            // Types 2 and 3 share one list and so one counter; separate counters would pair
            // elements with the wrong records.
            const HPTVideoCuePoint &c = learn.nonScoringHazards.at(others++);
            actor.cueType = c.typeId;
            // These cue points have just a start and an end. The middle entries stay 0, and the
            // code for the type 2 and 3 kinds does not read them.
            actor.w = {c.startTime - offset, 0, 0, 0, 0, c.endTime - offset};
        } else {
            // A skipped element moves neither counter, which keeps elements and records in step.
            continue;
        }
        const QString name = QString::fromUtf8(cue.attribute("scene").value());
        const std::optional<Kind> kind = kindOf(name, actor.cueType);
        if (!kind) {
            *error = u"%1 (video %2): a type %3 cue point at %4 s has no known scene (\"%5\")"_s
                         .arg(learn.displayName)
                         .arg(learn.id)
                         .arg(actor.cueType)
                         .arg(actor.w[0] + offset)
                         .arg(name);
            return std::nullopt;
        }
        actor.kind = *kind;
        scene.m_actors.push_back(actor);
    }
    if (hazards == 0) {
        *error =
            u"%1 (video %2): a practice clip needs a scoring hazard"_s.arg(learn.displayName).arg(learn.id);
        return std::nullopt;
    }

    // This needs the full list of actors, since their timing decides where the camera slows.
    // placeActor in turn reads the finished travel.
    scene.planTravel();
    // Seeding with the video's id makes the random choices repeatable: the same clip gets the same
    // colours and looks whenever it is built.
    QRandomGenerator rng(quint32(learn.id));
    for (Actor &actor : scene.m_actors)
        scene.placeActor(actor, rng);
    // paintGround walks along the side roads to break the country edge lines and relies on this
    // order.
    std::sort(scene.m_sideRoads.begin(), scene.m_sideRoads.end(),
              [](const Zone &a, const Zone &b) { return a.z0 < b.z0; });
    // Runs after the actors are placed, because it keeps houses, hedges and parked cars out of the
    // zones they registered. The unsigned product may wrap, which is harmless for a seed.
    scene.furnish(quint32(learn.id) * 7919u);
    // Comes last because the backdrop uses the skyline values that furnish produces.
    scene.drawStills();
    return scene;
}

// The third moment of the first scoring hazard in document order, when the event is well under
// way, and so a telling still of the clip.
double ClipScene::representativeTime() const
{
    for (const Actor &a : m_actors) {
        if (a.cueType == 1)
            return a.w[2];
    }
    return m_duration / 2;
}

// Positions across the road are in metres, with the left negative. In town the road spans -3.8 to
// 6.6 with its centre line at 1.6, which leaves the driving side 5.4 m wide.
double ClipScene::leftKerb() const
{
    return m_road == Road::Town ? -3.8 : m_road == Road::Suburb ? -3.6 : -2.2;
}

double ClipScene::centreLine() const
{
    return m_road == Road::Country ? 1.3 : 1.6;
}

double ClipScene::rightKerb() const
{
    return m_road == Road::Town ? 6.6 : m_road == Road::Suburb ? 6.2 : 4.8;
}

// A country road has no paving painted, but the width still counts as its verge: hedges and trees
// start beyond it.
double ClipScene::pavement() const
{
    return m_road == Road::Town ? 2.6 : m_road == Road::Suburb ? 2.0 : 1.6;
}

double ClipScene::travel(double t) const
{
    return m_travel.at(t);
}

// Integrates the camera's speed into m_travel, the position along the road that placing and
// painting both build on. Cue points of types 2 and 3 do not slow the car.
void ClipScene::planTravel()
{
    // The camera car slows for every scoring hazard once it has started to develop.
    const auto factor = [this](double t) {
        double f = 1;
        for (const Actor &a : m_actors) {
            if (a.cueType != 1)
                continue;
            // least is the share of cruising speed left at full braking, and hold is how many
            // seconds after the hazard's end the car stays slow. With 0.25, a town cruise of 8 m/s
            // drops to 2 m/s.
            double least = 0.25;
            double hold = 0.5;
            switch (a.kind) {
            case Kind::CarBrakes:
                // Here the camera car comes to a full stop behind the braking car and waits while
                // that one starts its turn.
                least = 0;
                hold = 2.0;
                break;
            case Kind::ChildBall:
                least = 0.1;
                break;
            case Kind::PedestrianSteps:
                least = 0.15;
                hold = 1.5;
                break;
            case Kind::OncomingOvertake:
                least = 0.3;
                break;
            default:
                break;
            }
            // Braking builds up between w[1] and w[3] and is released over three seconds once the
            // hold is over. The product of the two curves makes it one rise and one fall.
            const double brake =
                smooth(a.w[1], a.w[3], t) * (1 - smooth(a.w[5] + hold, a.w[5] + hold + 3, t));
            // Where hazards overlap, the strongest braking wins; multiplying the factors would
            // slow the car too much.
            f = std::min(f, 1 - (1 - least) * brake);
        }
        return f;
    };
    // Twelve seconds more than the clip lasts, so that placing and motions that look past the end
    // still find a computed distance.
    m_travel = Track::integrate(0, m_duration + 12, [&](double t) { return m_cruise * factor(t); });
}

// Fixes where an actor happens by taking the camera's position at the end of its cue point and
// adding a gap, so the object is still ahead when the cue ends. It also registers side roads,
// drives and zones to keep free, which furnish respects later. Zones are given as side (-1 left, 1
// right), start and end along the road.
void ClipScene::placeActor(Actor &a, QRandomGenerator &rng)
{
    const double end = a.w[5];
    const double kerb = leftKerb();
    a.colour = pick(rng, CARS);
    switch (a.kind) {
    case Kind::CarPullsOut:
        a.anchor = travel(end) + 7;
        m_sideRoads.push_back({-1, a.anchor - 4.8, a.anchor + 4.8});
        m_keepClear.push_back({-1, a.anchor - 16, a.anchor + 8});
        break;
    case Kind::LorryTurns:
        a.anchor = travel(end) + 5;
        a.colour = QColor(0x2a, 0x5c, 0x9e);
        m_sideRoads.push_back({1, a.anchor - 5.5, a.anchor + 5.5});
        m_keepClear.push_back({1, a.anchor - 16, a.anchor + 10});
        break;
    case Kind::PedestrianSteps:
    case Kind::ChildBall:
        a.anchor = travel(end) + 8;
        // The pedestrian steps out between two parked cars; the child runs out where none hides it.
        if (a.kind == Kind::PedestrianSteps) {
            // These two cars go straight into the list without a test against the zones, so the
            // clear zone registered for this actor does not remove them.
            for (const double dz : {-3.0, 3.0})
                m_parked.push_back(
                    {RoadProps::Vehicle::Kind::Car, kerb + 1.0, a.anchor + dz, 0, pick(rng, CARS)});
        }
        m_keepClear.push_back({-1, a.anchor - 16, a.anchor + 10});
        a.colour = pick(rng, COATS);
        break;
    case Kind::CyclistPullsRound: {
        // Ride ahead at a steady speed, never closer than 9 m to the camera.
        double closest = 1e9;
        // Samples the rider's lead on the camera as if the anchor were 0 and keeps the smallest
        // value. Adding 9 minus that value lifts the smallest sampled gap to 9 m: a closest of -20
        // gives an anchor of 29.
        for (double t = 0; t < end + 4; t += 0.04)
            closest = std::min(closest, 4.5 * (t - end) - travel(t));
        a.anchor = 9 - closest;
        const auto cyclist = [&](double t) { return a.anchor + 4.5 * (t - end); };
        // The parked car stands 2.9 m ahead of where the rider is at w[3]. The swing outwards is
        // complete by w[2], so the rider is already clear of it.
        a.aux = cyclist(a.w[3]) + 2.9;
        m_parked.push_back({RoadProps::Vehicle::Kind::Car, kerb + 1.0, a.aux, 0, pick(rng, CARS)});
        // The rider keeps to the left for the whole clip, so the entire stretch ridden has to stay
        // free of other parked cars.
        m_keepClear.push_back({-1, cyclist(0) - 10, cyclist(m_duration) + 10});
        a.colour = QColor(0xd8, 0xe0, 0x30);
        break;
    }
    case Kind::CarReverses:
        a.anchor = travel(end) + 12;
        m_drives.push_back({-1, a.anchor - 1.6, a.anchor + 1.6});
        m_keepClear.push_back({-1, a.anchor - 16, a.anchor + 8});
        break;
    case Kind::CarBrakes: {
        const double turn = end + 0.8;
        // The car ahead starts at the camera's cruising speed and stands still from w[2] on.
        a.track = Track::integrate(a.w[0], turn + 1,
                                   [&](double t) { return m_cruise * (1 - smooth(a.w[0], a.w[2], t)); });
        // Follow far enough back to stop 7.5 m behind it.
        a.anchor = 7.5 + (travel(turn) - travel(a.w[0])) - a.track.at(turn);
        // Where the car ahead stands when it begins to turn. By the choice of anchor this is 7.5 m
        // beyond the camera's position at that moment, whatever the two of them covered before.
        a.aux = travel(a.w[0]) + a.anchor + a.track.at(turn);
        // The entrance is centred 5 m past the standing car because its turn in addActor has a
        // radius of 5 m.
        m_sideRoads.push_back({1, a.aux + 5 - 3.5, a.aux + 5 + 3.5});
        m_keepClear.push_back({1, a.aux - 10, a.aux + 12});
        break;
    }
    case Kind::BusPullsOut: {
        const double w0 = a.w[0];
        // The bus creeps up to 3.2 m/s by w[2], holds that until the cue ends, then gains speed to
        // 10 m/s over four seconds. Before w0 the lookup extends the first step, whose speed is
        // next to nothing, so the bus stands at its stop.
        a.track = Track::integrate(w0, m_duration + 12, [&](double t) {
            return t < end ? 3.2 * smooth(w0, a.w[2], t) : 3.2 + 6.8 * smooth(end, end + 4, t);
        });
        // Subtracting the distance covered by then puts the bus 17.5 m ahead of the camera at the
        // end of the cue.
        a.anchor = travel(end) + 17.5 - a.track.at(end);
        a.colour = QColor(0xc8, 0x23, 0x1e);
        m_busStops.push_back({kerb - 0.5, a.anchor + 6.5});
        m_keepClear.push_back({-1, a.anchor - 24, a.anchor + 12});
        break;
    }
    case Kind::OncomingOvertake:
        a.anchor = travel(end) + 16;
        // Both oncoming vehicles cover a long stretch, so parked cars are kept off the right side
        // far before and beyond the meeting point.
        m_keepClear.push_back({1, a.anchor - 120, a.anchor + 160});
        break;
    case Kind::CarDoorOpens:
        a.anchor = travel(end) + 9;
        m_keepClear.push_back({-1, a.anchor - 16, a.anchor + 9});
        // aux has no shared meaning: here it is the look number passed to person, for other kinds
        // it is a position along the road.
        a.aux = double(rng.bounded(7));
        break;
    case Kind::PedestrianAtKerb:
        a.anchor = travel(end) + 9;
        a.colour = pick(rng, COATS);
        a.aux = double(rng.bounded(8));
        m_keepClear.push_back({-1, a.anchor - 12, a.anchor + 4});
        break;
    case Kind::JunctionCar:
        a.anchor = travel(end) + 14;
        m_sideRoads.push_back({1, a.anchor - 4.8, a.anchor + 4.8});
        m_keepClear.push_back({1, a.anchor - 14, a.anchor + 8});
        break;
    case Kind::ChildrenOnPavement:
        a.anchor = travel(end) + 8;
        a.colour = pick(rng, COATS);
        m_keepClear.push_back({-1, a.anchor - 12, a.anchor + 14});
        break;
    case Kind::SignJunction:
    case Kind::SignChildren:
    case Kind::SignCrossing:
    case Kind::SignSpeed30:
    case Kind::SignNationalLimit:
        a.anchor = travel(end) + 8;
        m_keepClear.push_back({-1, a.anchor - 8, a.anchor + 3});
        break;
    }
    // No parked car may hide the object while its cue point lasts.
    const bool onTheRight = a.kind == Kind::LorryTurns || a.kind == Kind::JunctionCar;
    // The zone starts at the camera's position when the cue opens and ends just past the object,
    // which covers the stretch it is seen across.
    m_keepClear.push_back({onTheRight ? 1.0 : -1.0, travel(a.w[0]), a.anchor + 4});
}

// Tells whether a stretch on one side touches none of the zones. Ends that just meet do not count
// as overlap: against a zone from 10 to 20, the stretch 20 to 25 is clear and 19 to 25 is not.
// Comparing side exactly works because it is set to -1 or 1 and not computed.
bool ClipScene::clear(const std::vector<Zone> &zones, double side, double z0, double z1) const
{
    return std::none_of(zones.begin(), zones.end(),
                        [&](const Zone &zone) { return zone.side == side && z0 < zone.z1 && z1 > zone.z0; });
}

// Fills both sides of the road with houses, hedges, trees, lamps and parked cars from one
// generator. The draws depend on each other's order, so a change early on alters all that follows
// for every clip.
void ClipScene::furnish(quint32 seed)
{
    QRandomGenerator rng(seed);
    const double zStart = -20;
    // The last frame sees as far as the far plane beyond the camera's final position, so the
    // scenery has to reach past that.
    const double zEnd = travel(m_duration) + RoadView::FAR_PLANE + 20;
    std::vector<Zone> noParking = m_keepClear;
    // Parked cars are kept further from side roads and drives than the zones themselves say, so
    // that mouths stay open and visible.
    for (const Zone &z : m_sideRoads)
        noParking.push_back({z.side, z.z0 - 5, z.z1 + 5});
    for (const Zone &z : m_drives)
        noParking.push_back({z.side, z.z0 - 1, z.z1 + 1});

    for (const double side : {-1.0, 1.0}) {
        const double kerb = side < 0 ? leftKerb() : rightKerb();
        // Multiplying by side makes offsets point away from the road on either side.
        const double behindPavement = kerb + side * pavement();
        switch (m_road) {
        case Road::Town:
            // z moves on by the drawn length even when no house fits, so a side road leaves a gap
            // and the loop still ends.
            for (double z = zStart; z < zEnd;) {
                const double length = 5.5 + rng.bounded(2.5);
                if (clear(m_sideRoads, side, z - 1, z + length + 1)) {
                    // Values in braces are evaluated from left to right, so the random numbers are
                    // taken in a fixed order. As arguments in parentheses their order would be up
                    // to the compiler.
                    m_houses.push_back({behindPavement, side, z, z + length, 6.8 + rng.bounded(2.6),
                                        pick(rng, WALLS), pick(rng, ROOFS), int(rng.bounded(4))});
                }
                z += length;
            }
            break;
        case Road::Suburb:
            for (double z = zStart; z < zEnd;) {
                const double length = 8 + rng.bounded(1.5);
                const double gap = 4 + rng.bounded(2.5);
                if (clear(m_sideRoads, side, z - 1, z + length + gap + 1)) {
                    m_houses.push_back({behindPavement + side * 7.5, side, z, z + length,
                                        6.2 + rng.bounded(1.2), pick(rng, WALLS), pick(rng, ROOFS),
                                        int(rng.bounded(4))});
                    // A plot that already has a drive, such as the one a reversing car needs, gets
                    // neither a second drive nor a hedge that would block it.
                    if (clear(m_drives, side, z, z + length + gap)) {
                        m_drives.push_back({side, z + length + 0.5, z + length + 3.5});
                        // The hedge runs from the plot's start to the near edge of the drive. With
                        // z = 0 and a length of 9 it covers 0 to 9.5, where the drive begins.
                        m_hedges.push_back({behindPavement + side * 0.35, z + length / 2 + 0.25, 0,
                                            length + 0.5, 0.6, 0, 0.9});
                    }
                    if (rng.bounded(1.0) < 0.35)
                        m_trees.push_back(
                            {behindPavement + side * 3.5, z + length / 2, 0.8 + rng.bounded(0.3), 0});
                }
                z += length + gap;
            }
            break;
        case Road::Country: {
            const double hedgeX = kerb + side * pavement();
            for (double z = zStart; z < zEnd; z += 7) {
                if (clear(m_sideRoads, side, z, z + 7))
                    m_hedges.push_back({hedgeX + side * 0.45, z + 3.5, 0, 7, 0.9, 0, 1.0 + rng.bounded(0.4)});
            }
            for (double z = zStart; z < zEnd; z += 8 + rng.bounded(14.0)) {
                if (clear(m_sideRoads, side, z - 4, z + 4)) {
                    m_trees.push_back({hedgeX + side * (2.5 + rng.bounded(18.0)), z, 0.9 + rng.bounded(0.8),
                                       rng.bounded(1.0)});
                }
            }
            // The limit of at least 1 keeps the range positive on a very short road. Each side
            // gets one farmhouse, well back from the road.
            const double farmZ = 40 + rng.bounded(std::max(1.0, zEnd - 80));
            m_houses.push_back({kerb + side * (28 + rng.bounded(12.0)), side, farmZ, farmZ + 11, 6,
                                pick(rng, WALLS), pick(rng, ROOFS), 1});
            break;
        }
        }

        if (m_road != Road::Country) {
            for (double z = zStart + 10; z < zEnd; z += 30) {
                if (clear(m_sideRoads, side, z - 2, z + 2))
                    m_lamps.push_back({kerb + side * 0.35, z});
            }
            const double chance = m_road == Road::Town ? (side < 0 ? 0.55 : 0.35) : (side < 0 ? 0.15 : 0.08);
            // Slots are 6.4 m apart and shifted by less than 0.8 m, so two neighbours stay more
            // than 5.6 m apart and the 4.8 m checked for each cannot overlap.
            for (double z = zStart; z < zEnd; z += 6.4) {
                const double at = z + rng.bounded(0.8);
                if (rng.bounded(1.0) < chance && clear(noParking, side, at - 2.4, at + 2.4)) {
                    // A car on the right stands on the road side of its kerb and is turned by half
                    // a circle, to face the camera like oncoming traffic.
                    m_parked.push_back({RoadProps::Vehicle::Kind::Car, kerb - side * 1.0, at,
                                        side < 0 ? 0.0 : PI, pick(rng, CARS)});
                }
            }
        }
    }

    for (int i = 0; i < 48; ++i)
        m_skyline.push_back(rng.bounded(1.0));
}

// Paints the scene at time t on its own clock, and adds to marks, if given, the visible rectangle
// of each actor whose cue point is running. The painter must cover the frame size the scene was
// built for, because the still images are copied unscaled.
void ClipScene::paint(QPainter &painter, double t, QList<Mark> *marks) const
{
    painter.drawImage(0, 0, m_backdrop);
    painter.setRenderHint(QPainter::Antialiasing);
    const RoadView view(painter, m_frame, travel(t), HAZE);
    paintGround(view);

    std::vector<Item> items;
    addScenery(view, items);
    // Sized before the loop because the items keep pointers into it; growing it later would leave
    // them pointing at freed memory.
    std::vector<QRectF> rects(m_actors.size());
    for (size_t i = 0; i < m_actors.size(); ++i)
        addActor(view, m_actors[i], t, items, &rects[i]);
    // Far to near, so that nearer things cover farther ones.
    std::stable_sort(items.begin(), items.end(), [](const Item &a, const Item &b) { return a.key > b.key; });
    // The stable sort leaves items of equal depth in the order they were added, so they do not
    // swap places between frames. The rectangles stay empty until these calls run, which is why
    // marks are gathered afterwards.
    for (const Item &item : items)
        item.draw();
    painter.drawImage(0, 0, m_dashboard);

    if (!marks)
        return;
    const QRectF screen(QPointF(0, 0), m_frame);
    for (size_t i = 0; i < m_actors.size(); ++i) {
        const Actor &a = m_actors[i];
        // Only the part in view counts, so that a mark stays round what can be seen.
        const QRectF seen = rects[i] & screen;
        // An object that is out of view gives an empty rectangle and so no mark, even while its
        // cue point runs.
        if (t >= a.w[0] - EPSILON && t <= a.w[5] + EPSILON && !seen.isEmpty())
            marks->append({a.cueType, seen});
    }
}

void ClipScene::drawStills()
{
    // The sky, the horizon, the shading of the ground and the dashboard move with the camera, so
    // they look the same in every frame: drawn once, copied into each.
    m_backdrop = QImage(m_frame, QImage::Format_RGB32);
    m_backdrop.fill(Qt::black);
    QPainter backdrop(&m_backdrop);
    backdrop.setRenderHint(QPainter::Antialiasing);
    paintBackdrop(backdrop);
    backdrop.end();
    // This layer needs transparency because it is laid over the finished road, while the backdrop
    // is opaque and lies under everything.
    m_dashboard = QImage(m_frame, QImage::Format_ARGB32_Premultiplied);
    m_dashboard.fill(Qt::transparent);
    QPainter dashboard(&m_dashboard);
    dashboard.setRenderHint(QPainter::Antialiasing);
    paintDashboard(dashboard, m_frame);
    dashboard.end();
}

void ClipScene::paintBackdrop(QPainter &painter) const
{
    const QSize frame = m_frame;
    const double horizon = frame.height() * 0.45;
    QLinearGradient sky(0, 0, 0, horizon);
    sky.setColorAt(0, SKY);
    sky.setColorAt(1, HAZE);
    painter.fillRect(QRectF(0, 0, frame.width(), horizon + 1), sky);

    // Far hills or roofs and trees on the horizon, beyond the drawn road.
    const double rise = frame.height() * (m_road == Road::Country ? 0.05 : 0.03);
    QPainterPath line;
    line.moveTo(0, horizon + 1);
    for (size_t i = 0; i < m_skyline.size(); ++i) {
        // Dividing by one less than the count puts the last point exactly on the right edge.
        const double x = frame.width() * double(i) / double(m_skyline.size() - 1);
        // In the country one sine wave makes smooth hills, and the first random value just shifts
        // it. It can dip to a fifth of the rise below the horizon, where the ground painted later
        // covers it. Elsewhere each value is a height of its own, for a ragged line of roofs.
        const double h = m_road == Road::Country
                             ? rise * (0.4 + 0.6 * std::sin(double(i) * 0.35 + m_skyline[0] * 6))
                             : rise * (0.3 + 0.7 * m_skyline[i]);
        line.lineTo(x, horizon - h);
    }
    line.lineTo(frame.width(), horizon + 1);
    line.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_road == Road::Country ? QColor(0xa2, 0xb8, 0xae) : QColor(0xae, 0xb6, 0xbe));
    painter.drawPath(line);

    // The ground fades into the haze at the same distance from the camera wherever it is.
    const RoadView view(painter, frame, 0, HAZE);
    const QColor base = m_road == Road::Town ? PAVING : GRASS;
    QLinearGradient ground(0, horizon, 0, frame.height());
    ground.setColorAt(0, view.hazed(base, RoadView::FAR_PLANE));
    ground.setColorAt(0.25, view.hazed(base, 25));
    ground.setColorAt(1, base);
    painter.fillRect(QRectF(0, horizon, frame.width(), frame.height() - horizon), ground);
}

// Paints flat surfaces in layers, each covering what lies below: paving and drives, then the road,
// then side roads across paving and kerbs, and markings on top.
void ClipScene::paintGround(const RoadView &view) const
{
    const double z0 = view.cameraZ() + RoadView::NEAR_PLANE;
    const double z1 = view.cameraZ() + RoadView::FAR_PLANE;
    const double left = leftKerb();
    const double right = rightKerb();
    if (m_road != Road::Country) {
        view.fillGround(left - pavement(), left, z0, z1, PAVING);
        view.fillGround(right, right + pavement(), z0, z1, PAVING);
    }
    for (const Zone &d : m_drives) {
        if (d.z1 < z0 || d.z0 > z1)
            continue;
        const double kerb = d.side < 0 ? left : right;
        // The start is held at the near plane, since a point behind the camera has no place on the
        // screen. The test above has already dropped drives that end before it.
        view.fillGround(kerb + d.side * (pavement() + 7.5), kerb, std::max(d.z0, z0), d.z1, DRIVE);
    }
    view.fillGround(left, right, z0, z1, ASPHALT);
    if (m_road != Road::Country) {
        view.fillGround(left - 0.18, left, z0, z1, KERB);
        view.fillGround(right, right + 0.18, z0, z1, KERB);
    } else {
        // Edge lines, broken where a side road joins.
        for (const double side : {-1.0, 1.0}) {
            // Measured inwards from either kerb: on the right the line lies between 4.55 and 4.65,
            // on the left between -2.05 and -1.95.
            const double inner = (side < 0 ? left : right) - side * 0.15;
            double from = z0;
            for (const Zone &s : m_sideRoads) {
                if (s.side != side || s.z1 < z0 || s.z0 > z1)
                    continue;
                // Draws the stretch up to this side road, then resumes after it. With a road from
                // 20 to 30, a line starting at 5 is painted from 5 to 20 and goes on from 30.
                // Taking the larger end copes with side roads that overlap.
                if (s.z0 > from)
                    view.fillGround(inner, inner - side * 0.1, from, s.z0, LINE_WHITE);
                from = std::max(from, s.z1);
            }
            view.fillGround(inner, inner - side * 0.1, from, z1, LINE_WHITE);
        }
    }
    for (const Zone &s : m_sideRoads) {
        if (s.z1 < z0 || s.z0 > z1)
            continue;
        const double kerb = s.side < 0 ? left : right;
        const double zs0 = std::max(s.z0, z0);
        view.fillGround(kerb, kerb + s.side * 70, zs0, s.z1, ASPHALT);
        // Give way: a double broken line across the mouth of the side road.
        for (double z = s.z0 + 0.3; z + 0.6 < s.z1 - 0.2; z += 1.0) {
            for (const double across : {0.35, 0.75})
                view.fillGround(kerb + s.side * across, kerb + s.side * (across + 0.2), z, z + 0.6,
                                LINE_WHITE);
        }
        const double middle = (s.z0 + s.z1) / 2;
        for (double x = 2.5; x < 60; x += 5)
            view.fillGround(kerb + s.side * x, kerb + s.side * (x + 2.2), middle - 0.06, middle + 0.06,
                            LINE_WHITE);
    }
    const double period = 9;
    // Starting at a multiple of the period ties the dashes to the road: with z0 = 20 the first one
    // begins at 18. Starting at z0 would make them travel along with the camera.
    for (double z = std::floor(z0 / period) * period; z < z1; z += period)
        view.fillGround(centreLine() - 0.07, centreLine() + 0.07, z, z + 3, LINE_WHITE);
}

// Queues drawing calls and paints nothing itself. The calls hold references to view and to the
// scene's own lists, so they must run while both are alive and the lists unchanged.
void ClipScene::addScenery(const RoadView &view, std::vector<Item> &items) const
{
    const double near = view.cameraZ() + RoadView::NEAR_PLANE;
    const double far = view.cameraZ() + RoadView::FAR_PLANE;
    const auto inView = [&](double z0, double z1) { return z1 > near - 2 && z0 < far; };
    for (const RoadProps::House &house : m_houses) {
        // The key is the house's nearer end, held at the near plane, so a house the camera is
        // passing sorts among the nearest things.
        if (inView(house.z0, house.z1))
            items.push_back(
                {std::max(house.z0, near), [&view, &house] { RoadProps::drawHouse(view, house); }});
    }
    for (const RoadView::Box &hedge : m_hedges) {
        const double z0 = hedge.z - hedge.length / 2;
        if (inView(z0, z0 + hedge.length)) {
            items.push_back({std::max(z0, near), [&view, &hedge] {
                                 view.fillBox(hedge, QColor(0x3e, 0x6a, 0x2e), QColor(0x4c, 0x7c, 0x36));
                             }});
        }
    }
    for (const auto &tree : m_trees) {
        // Trees closer than 2 m are dropped; at that distance a single one could fill much of the
        // frame.
        if (inView(tree[1], tree[1]) && view.distanceTo(tree[1]) > 2) {
            const QColor foliage =
                QColor::fromRgbF(0.24f + float(tree[3]) * 0.08f, 0.45f + float(tree[3]) * 0.06f, 0.2f);
            items.push_back({tree[1], [&view, tree, foliage] {
                                 RoadProps::drawTree(view, tree[0], tree[1], tree[2], foliage);
                             }});
        }
    }
    for (const auto &lamp : m_lamps) {
        if (inView(lamp[1], lamp[1])) {
            items.push_back({lamp[1], [&view, lamp] {
                                 RoadProps::drawLampPost(view, lamp[0], lamp[1], lamp[0] < 0 ? 1 : -1);
                             }});
        }
    }
    for (const auto &stop : m_busStops) {
        if (inView(stop[1] - 8, stop[1])) {
            items.push_back({stop[1], [&view, stop] {
                                 RoadProps::drawSign(view, stop[0], stop[1], RoadProps::Sign::BusStop);
                             }});
            // The shelter stands 8 m before the sign and is keyed a metre nearer still, so it is
            // drawn after the sign.
            items.push_back({stop[1] - 9,
                             [&view, stop] { RoadProps::drawBusShelter(view, stop[0] - 1.6, stop[1] - 8); }});
        }
    }
    for (const RoadProps::Vehicle &car : m_parked) {
        if (inView(car.z - 2.2, car.z + 2.2))
            items.push_back({RoadProps::nearestZ(car), [&view, &car] { RoadProps::drawVehicle(view, car); }});
    }
}

// Works out from t alone where an actor is and queues its drawing. Frames can therefore be painted
// in any order. The rectangle behind mark is filled when the item is drawn, not here, and grows to
// enclose each part that counts as marked.
void ClipScene::addActor(const RoadView &view, const Actor &a, double t, std::vector<Item> &items,
                         QRectF *mark) const
{
    using Vehicle = RoadProps::Vehicle;
    const double kerb = leftKerb();
    const double w0 = a.w[0];
    const double end = a.w[5];
    const double far = view.cameraZ() + RoadView::FAR_PLANE;
    const auto addVehicle = [&](const Vehicle &v, bool marked) {
        // The allowance of 12 m behind the camera keeps long vehicles such as the bus until they
        // have fully passed.
        if (v.z > far || v.z < view.cameraZ() - 12)
            return;
        // v is copied into the call because the caller's variable is gone by the time the item is
        // drawn.
        items.push_back({RoadProps::nearestZ(v), [&view, v, mark, marked] {
                             const QRectF r = RoadProps::drawVehicle(view, v);
                             if (marked)
                                 *mark |= r;
                         }});
    };
    const auto addPerson = [&](const RoadProps::Person &p, bool marked) {
        items.push_back({p.z, [&view, p, mark, marked] {
                             const QRectF r = RoadProps::drawPerson(view, p);
                             if (marked)
                                 *mark |= r;
                         }});
    };
    const auto addSign = [&](RoadProps::Sign sign) {
        const double x = m_road == Road::Country ? kerb - 0.9 : kerb - 0.5;
        const double z = a.anchor;
        items.push_back({z, [&view, x, z, sign, mark] { *mark |= RoadProps::drawSign(view, x, z, sign); }});
    };

    switch (a.kind) {
    case Kind::CarPullsOut: {
        // Waits at the give-way line, then creeps out and turns left into the camera's lane.
        const double x0 = kerb - 2.8;
        const double z0 = a.anchor + 1.7;
        const double r = laneX() - x0;
        const double t1 = end + 0.6;
        Vehicle v{Vehicle::Kind::Car, 0, 0, 0, a.colour};
        if (t <= t1) {
            // The car follows a quarter circle from facing across the road to facing along it. The
            // power of 1.6 makes it creep at first: halfway through the time it has turned about
            // 30 of the 90 degrees.
            const double phi = PI / 2 * std::pow(ramp(w0, t1, t), 1.6);
            v.x = x0 + r * std::sin(phi);
            v.z = z0 + r * (1 - std::cos(phi));
            v.heading = PI / 2 - phi;
        } else {
            v.x = laneX();
            // The starting speed passed on is that of the curve at its end, radius times PI / 2
            // times 1.6 over the duration, so the car leaves the bend without a jerk.
            v.z = z0 + r + pullAway(t - t1, r * PI / 2 * 1.6 / (t1 - w0), 11);
        }
        addVehicle(v, true);
        break;
    }
    case Kind::LorryTurns: {
        // Signals right, pulls out of the side road on the right and swings across into the camera's lane.
        const double x0 = rightKerb() + 5.0;
        const double z0 = a.anchor - 1.8;
        const double r = x0 - laneX();
        const double t1 = end + 0.8;
        Vehicle v{Vehicle::Kind::Lorry, 0, 0, 0, a.colour};
        if (t <= t1) {
            // The same quarter circle mirrored from the right, with the heading going from -PI / 2
            // to 0.
            const double phi = PI / 2 * std::pow(ramp(w0, t1, t), 1.5);
            v.x = x0 - r * std::sin(phi);
            v.z = z0 + r * (1 - std::cos(phi));
            v.heading = -PI / 2 + phi;
            v.indicatorRight = flashing(t);
        } else {
            v.x = laneX();
            v.z = z0 + r + pullAway(t - t1, r * PI / 2 * 1.5 / (t1 - w0), 9);
        }
        addVehicle(v, true);
        break;
    }
    case Kind::PedestrianSteps: {
        // Walks along the pavement towards the camera, stops at the gap between two parked cars and steps
        // out.
        RoadProps::Person p = person(a.colour, 1.76, 3);
        const double start = kerb - 1.25;
        if (t < w0 - 0.3) {
            p.x = start;
            // Counts down to the gap at 1.2 m/s, reaching it 0.3 s before the cue opens. The limit
            // keeps the walker within 12 m of it earlier on.
            p.z = a.anchor + std::min(12.0, 1.2 * (w0 - 0.3 - t));
            p.swing = 1;
            p.stride = (p.z - a.anchor) / 0.36;
        } else if (t < w0) {
            p.x = start;
            p.z = a.anchor;
        } else {
            // The distance walked is spent on crossing first; once the far pavement is reached the
            // rest goes along it. Deriving the stride from the same distance keeps the legs in
            // time with the movement.
            const double walked = 1.35 * (t - w0);
            const double across = std::min(walked, rightKerb() + 1.2 - start);
            p.x = start + across;
            p.z = a.anchor + (walked - across);
            p.swing = 1;
            p.stride = walked / 0.36;
        }
        addPerson(p, true);
        break;
    }
    case Kind::CyclistPullsRound: {
        // Rides along the kerb ahead, then pulls out round the parked car without looking.
        const double speed = 4.5;
        const auto zAt = [&](double time) { return a.anchor + speed * (time - end); };
        const double base = kerb + 0.8;
        const double out = kerb + 2.65;
        // The moment the rider is 3.6 m past the parked car. From 2.9 m before it at w[3], that is
        // 6.5 m at 4.5 m/s, or about 1.4 seconds later.
        const double back = a.w[3] + (a.aux + 3.6 - zAt(a.w[3])) / speed;
        const auto xAt = [&](double time) {
            return base + (out - base) * (smooth(w0, a.w[2], time) - smooth(back, back + 2, time));
        };
        const double x = xAt(t);
        const double z = zAt(t);
        // The change in sideways position over a tenth of a second, so the rider leans while
        // swinging out or in and sits upright when riding straight.
        const double lean = (xAt(t + 0.05) - xAt(t - 0.05)) * 0.6;
        if (view.distanceTo(z) > 2 && z < far) {
            const QColor jacket = a.colour;
            items.push_back({z, [&view, x, z, lean, jacket, mark] {
                                 *mark |= RoadProps::drawCyclist(view, x, z, jacket, z * 2.4, lean);
                             }});
        }
        break;
    }
    case Kind::CarReverses: {
        // Reverse lights, then out of the drive across the pavement, swinging round into the camera's lane.
        const double xs = kerb - pavement() - 3.2;
        const double xk = kerb + 0.3;
        const double r = laneX() - xk;
        Vehicle v{Vehicle::Kind::Car, 0, a.anchor, -PI / 2, a.colour};
        if (t < a.w[2]) {
            v.x = xs + (xk - xs) * smooth(w0, a.w[2], t);
        } else if (t < a.w[4]) {
            const double phi = PI / 2 * smooth(a.w[2], a.w[4], t);
            v.x = xk + r * std::sin(phi);
            // Backing round the bend brings the car towards the camera, so it ends one radius
            // nearer than the drive.
            v.z = a.anchor - r + r * std::cos(phi);
            v.heading = phi - PI / 2;
        } else {
            v.x = laneX();
            v.heading = 0;
            const double tau = std::max(0.0, t - (end + 1));
            // The car pulls away a second after the cue ends. At 4 seconds it has covered 20 m and
            // reached 10 m/s, which is where the second formula takes over.
            v.z = a.anchor - r + (tau < 4 ? 1.25 * tau * tau : 20 + 10 * (tau - 4));
            v.braking = tau <= 0;
        }
        v.reversing = t >= w0 - 0.4 && t < a.w[4];
        addVehicle(v, true);
        break;
    }
    case Kind::ChildBall: {
        // A ball bounces out between the parked cars; a child runs after it and stops in the road.
        if (t >= w0) {
            const double tau = t - w0;
            const double stop = rightKerb() - 0.4;
            const double bx = std::min(kerb - 0.4 + 3.4 * tau, stop);
            // The bounces shrink with time, and the ball lies flat once it reaches its stopping
            // place near the far kerb.
            const double by = bx < stop ? 0.55 * std::abs(std::sin(2.6 * tau)) * std::exp(-0.9 * tau) : 0;
            const double bz = a.anchor + std::min(0.25 * tau, 1.2);
            // The ball carries the mark until w[1], and the child from then on, so the mark moves
            // to the one that matters.
            const bool marked = t < a.w[1];
            items.push_back({bz, [&view, bx, by, bz, mark, marked] {
                                 const QRectF r =
                                     RoadProps::drawBall(view, bx, by, bz, QColor(0xe8, 0x30, 0x30));
                                 if (marked)
                                     *mark |= r;
                             }});
        }
        const double appear = a.w[1] - 1.6;
        if (t >= appear) {
            RoadProps::Person child = person(a.colour, 1.15, 5);
            child.stride = 9 * t;
            if (t < a.w[1]) {
                const double u = ramp(appear, a.w[1], t);
                child.x = kerb - 2.4 + 1.9 * u;
                child.z = a.anchor + 4.0 * (1 - u);
                child.swing = 1.6;
            } else if (t < end) {
                const double u = ramp(a.w[1], end, t);
                // The child starts fast and slows to a halt at kerb + 2.2, the position at which
                // the next two phases begin.
                child.x = kerb - 0.5 + 2.7 * (1 - (1 - u) * (1 - u));
                child.z = a.anchor;
                child.swing = 1.6 * (1 - u) + 0.3;
            } else if (t < end + 1) {
                child.x = kerb + 2.2;
                child.z = a.anchor;
            } else {
                const double u = ramp(end + 1, end + 3.5, t);
                child.x = kerb + 2.2 - 3.4 * u;
                child.z = a.anchor;
                child.swing = u < 1 ? 1 : 0;
            }
            addPerson(child, t >= a.w[1]);
        }
        break;
    }
    case Kind::CarBrakes: {
        // The car ahead brakes hard, signals right and turns into an entrance on the right.
        const double turn = end + 0.8;
        Vehicle v{Vehicle::Kind::Car, laneX(), 0, 0, a.colour};
        if (t < w0) {
            v.z = travel(t) + a.anchor;
        } else if (t < turn) {
            // The track is 0 at w0, so this joins the constant gap of the first branch. At turn it
            // equals aux, from which the curve starts.
            v.z = travel(w0) + a.anchor + a.track.at(t);
            v.braking = true;
            v.indicatorRight = t > w0 + 0.3 && flashing(t);
        } else {
            const double phi = PI / 2 * smooth(turn, turn + 2.2, t);
            const double r = 5;
            // After the quarter circle the last term takes over and drives the car away to the
            // right at 5 m/s.
            v.x = laneX() + r - r * std::cos(phi) + 5 * std::max(0.0, t - turn - 2.2);
            v.z = a.aux + r * std::sin(phi);
            v.heading = phi;
            v.indicatorRight = t < turn + 1.5 && flashing(t);
        }
        addVehicle(v, true);
        break;
    }
    case Kind::BusPullsOut: {
        // Signals and pulls away from the stop into the camera's lane.
        const double from = kerb + 1.35;
        const double to = laneX() + 0.1;
        const auto xAt = [&](double time) { return from + (to - from) * smooth(w0, a.w[3], time); };
        const double speed = (a.track.at(t + 0.02) - a.track.at(t - 0.02)) / 0.04;
        Vehicle v{Vehicle::Kind::Bus, xAt(t), a.anchor + a.track.at(t), 0, a.colour};
        // The bus points where it is moving, judged from its sideways and forward speed. The floor
        // of 2.5 and the limit of 0.2 radians, about 11 degrees, stop it from turning sharply
        // while it has barely begun to roll.
        v.heading =
            std::clamp(std::atan2((xAt(t + 0.02) - xAt(t - 0.02)) / 0.04, std::max(2.5, speed)), -0.2, 0.2);
        v.indicatorRight = t >= w0 - 1.2 && t <= a.w[3] && flashing(t);
        addVehicle(v, true);
        break;
    }
    case Kind::OncomingOvertake: {
        // An oncoming car pulls out from behind a van onto the camera's side of the road.
        const double lane = (centreLine() + rightKerb()) / 2;
        const auto xAt = [&](double time) {
            return lane +
                   (laneX() - 0.2 - lane) * (smooth(w0, a.w[2], time) - smooth(a.w[4], end + 0.4, time));
        };
        Vehicle car{Vehicle::Kind::Car, xAt(t), a.anchor - 9 * (t - end), PI, a.colour};
        // With no sideways movement this gives PI, facing the camera; during the swing it turns
        // the car slightly towards its path.
        car.heading = std::atan2((xAt(t + 0.02) - xAt(t - 0.02)) / 0.04, -9);
        addVehicle(car, true);
        // The van does 6 m/s against the car's 9. They are level 3 seconds before the cue ends,
        // and at its end the car is 9 m nearer. The van is not marked, as the hazard is the car.
        addVehicle({Vehicle::Kind::Van, lane, a.anchor + 9 - 6 * (t - end), PI, QColor(0xea, 0xea, 0xe4)},
                   false);
        break;
    }
    case Kind::CarDoorOpens: {
        // The driver of a parked car flings the door open and climbs out into the road.
        Vehicle v{Vehicle::Kind::Car, kerb + 1.0, a.anchor, 0, a.colour};
        v.doorAngle = 1.1 * (smooth(w0, a.w[2], t) - smooth(end + 1.5, end + 2.5, t));
        if (v.z < far) {
            items.push_back({RoadProps::nearestZ(v), [&view, v, mark] {
                                 QRectF door;
                                 // The mark encloses the door and not the whole car, which is why
                                 // the rectangle comes from the extra argument.
                                 RoadProps::drawVehicle(view, v, &door);
                                 *mark |= door;
                             }});
        }
        if (t >= a.w[2] - 0.2) {
            RoadProps::Person driver = person(QColor(0x30, 0x34, 0x3c), 1.8, int(a.aux));
            driver.z = a.anchor + 0.25;
            if (t < a.w[4]) {
                driver.x = kerb + 1.55 + 0.8 * smooth(a.w[2] - 0.2, a.w[4], t);
            } else if (t < end + 1.5) {
                driver.x = kerb + 2.35;
            } else {
                // Once the door begins to close the driver walks 2.6 m along the car, then crosses
                // to the pavement, ending 1 m beyond the kerb.
                driver.z += 2.6 * ramp(end + 1.5, end + 3.5, t);
                driver.x = kerb + 2.35 - 3.35 * ramp(end + 3.5, end + 5.5, t);
                driver.swing = t < end + 5.5 ? 1 : 0;
                driver.stride = 6 * t;
            }
            addPerson(driver, true);
        }
        break;
    }
    case Kind::PedestrianAtKerb: {
        RoadProps::Person p = person(a.colour, 1.7, int(a.aux));
        p.x = (m_road == Road::Country ? kerb - 0.7 : kerb - 0.45) + 0.04 * std::sin(t * 0.9);
        p.z = a.anchor;
        addPerson(p, true);
        break;
    }
    case Kind::JunctionCar: {
        Vehicle v{Vehicle::Kind::Car, rightKerb() + 3.0, a.anchor - 1.6, -PI / 2, a.colour};
        v.indicatorLeft = flashing(t);
        v.braking = true;
        addVehicle(v, true);
        break;
    }
    case Kind::ChildrenOnPavement: {
        for (int i = 0; i < 2; ++i) {
            RoadProps::Person child =
                person(i == 0 ? a.colour : COATS[size_t(i + 3)], i == 0 ? 1.22 : 1.06, i + 1);
            child.x = kerb - (i == 0 ? 0.9 : 1.5);
            // Both walk towards the camera at 1 m/s, and the first one reaches the anchor exactly
            // when the cue ends.
            child.z = a.anchor + (i == 0 ? 0 : 0.6) - 1.0 * (t - end);
            child.swing = 1;
            child.stride = child.z / 0.3;
            addPerson(child, true);
        }
        break;
    }
    case Kind::SignJunction:
        addSign(RoadProps::Sign::Junction);
        break;
    case Kind::SignChildren:
        addSign(RoadProps::Sign::Children);
        break;
    case Kind::SignCrossing:
        addSign(RoadProps::Sign::Crossing);
        break;
    case Kind::SignSpeed30:
        addSign(RoadProps::Sign::Speed30);
        break;
    case Kind::SignNationalLimit:
        addSign(RoadProps::Sign::NationalLimit);
        break;
    }
}

void ClipScene::paintDashboard(QPainter &painter, QSize frame)
{
    const double w = frame.width();
    const double h = frame.height();
    QPainterPath dash;
    dash.moveTo(0, h);
    dash.lineTo(0, h * 0.915);
    dash.cubicTo(w * 0.3, h * 0.885, w * 0.7, h * 0.885, w, h * 0.915);
    dash.lineTo(w, h);
    dash.closeSubpath();
    QLinearGradient shade(0, h * 0.88, 0, h);
    shade.setColorAt(0, QColor(0x2c, 0x2e, 0x32));
    shade.setColorAt(1, QColor(0x12, 0x13, 0x14));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shade);
    painter.drawPath(dash);

    // The top of the steering wheel on the right: the car is right-hand drive.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0x1a, 0x1a, 0x1c), h * 0.035));
    // The centre lies below the frame, so just the upper rim shows, rising to about 0.89 of the
    // height.
    painter.drawEllipse(QPointF(w * 0.74, h * 1.13), w * 0.2, h * 0.24);

    const QRectF mirror(w * 0.355, h * 0.03, w * 0.17, h * 0.085);
    painter.setPen(QPen(QColor(0x1e, 0x1f, 0x22), h * 0.012));
    painter.drawLine(QPointF(mirror.center().x(), 0), QPointF(mirror.center().x(), mirror.top()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1e, 0x1f, 0x22));
    painter.drawRoundedRect(mirror, h * 0.02, h * 0.02);
    QLinearGradient glass(0, mirror.top(), 0, mirror.bottom());
    glass.setColorAt(0, QColor(0x9a, 0xa8, 0xb4));
    glass.setColorAt(1, QColor(0x5a, 0x62, 0x6a));
    painter.setBrush(glass);
    painter.drawRoundedRect(mirror.adjusted(3, 3, -3, -3), h * 0.014, h * 0.014);
}
