/*
 * Converts between times in the video and positions on the strip, and builds on that everything
 * the strip shows or reports. The player gives the settings and the area first, then has the marks
 * created, because their positions are worked out once from the width and the total length and
 * then stored. During playback setProgress moves the playhead and getActiveCuePointsForTime
 * answers which cue points are running. Pointer input is ignored until onInit; after that a hit
 * test decides whether a position becomes a scrub signal, which leaves the playhead where it is
 * until the next setProgress.
 */
#include "HazardPerceptionProgressBar.h"

#include "classes/GlobalTracer.h"

#include <algorithm>
#include <climits>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {
// Traced in place of the input event by each pointer handler; the coordinates themselves are not
// traced.
const QString EVENT_MARKER = u"event not NULL"_s;

constexpr double SMALL_ARROW_WIDTH = 12;
constexpr double SMALL_ARROW_HEIGHT = 9;
// With large icons the arrow is 18 high, so in a strip 30 high it starts at y 12 and overlaps the
// cue point band, which ends at 18. partAt has to allow for this.
constexpr double LARGE_ARROW_WIDTH = 24;
constexpr double LARGE_ARROW_HEIGHT = 18;
// The arrow's tip lies this far right of its left edge.
constexpr double ARROW_TIP_OFFSET = 4;

// Colours are written as "0xRRGGBB"; a text that is not one gives black.
QColor colourFromText(const QString &text)
{
    // "0xFFCC00" and "FFCC00" give the same opaque colour. Eight digits such as "80FFCC00" exceed
    // 0xFFFFFF and give black, so transparency cannot be passed here; it comes from the separate
    // alpha text.
    QString digits = text.trimmed();
    if (digits.startsWith(u"0x"_s, Qt::CaseInsensitive))
        digits.remove(0, 2);
    bool ok = false;
    const uint rgb = digits.toUInt(&ok, 16);
    return ok && rgb <= 0xFFFFFF ? QColor::fromRgb(QRgb(rgb)) : QColor(Qt::black);
}

// Text that is not a finite number means fully opaque, while a number out of range is limited:
// "1.5" gives 1 and "-0.2" gives 0.
double alphaFromText(const QString &text)
{
    bool ok = false;
    const double alpha = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1.0;
}

// Both ends count, so where one span ends at the moment another starts, both are active at that
// moment.
bool contains(double start, double end, double time)
{
    return start <= time && time <= end;
}
} // namespace

HazardPerceptionProgressBar::HazardPerceptionProgressBar(QObject *parent) : QObject(parent) {}

QColor HazardPerceptionProgressBar::markersBackground() const
{
    return colourFromText(backgroundColourMarkers);
}

QColor HazardPerceptionProgressBar::clicksBackground() const
{
    return colourFromText(backgroundColourClicks);
}

// Marks and playhead keep the x they were given under the earlier width; only conversions made
// after this call use the new one.
void HazardPerceptionProgressBar::setArea(const QRectF &area)
{
    if (m_area == area)
        return;
    m_area = area;
    emit areaChanged();
}

int HazardPerceptionProgressBar::getXForTime(double time) const
{
    const TracedCall traced(u"HazardPerceptionProgressBar.getXForTime"_s, {{u"time"_s, time}});
    // Rounded up to a whole unit: with a width of 600 and a length of 60, time 10.01 lies at 100.1
    // and gives 101. The clamp below is needed because converting a double outside the range of
    // int is undefined.
    const double x = std::ceil(m_area.width() * time / totalLength);
    // No length, or a time that is not a number, has no place on the bar: its left edge stands in.
    return std::isfinite(x) ? int(std::clamp(x, double(INT_MIN), double(INT_MAX))) : 0;
}

// Not an exact inverse of getXForTime, which rounds: at width 600 and length 60, time 10.01 goes
// to x 101 and comes back as 10.1. A zero width gives time 0.
double HazardPerceptionProgressBar::getTimeForX(double x) const
{
    const TracedCall traced(u"HazardPerceptionProgressBar.getTimeForX"_s, {{u"x"_s, x}});
    const double time = totalLength * x / m_area.width();
    return std::isfinite(time) ? time : 0;
}

// Measures between the rounded positions, not the raw times, so a window's right edge falls where
// getXForTime puts its end. At width 600 and length 60, a span from 10.01 to 15 runs from 101 to
// 150, which is 49 units or about 8.17 percent.
double HazardPerceptionProgressBar::getRectWidthPercentForTimeSpan(double start, double end) const
{
    const TracedCall traced(u"HazardPerceptionProgressBar.getRectWidthPercentForTimeSpan"_s,
                            {{u"start"_s, start}, {u"end"_s, end}});
    // In double: both ends may sit at the far ends of int, and their difference would not fit.
    const double percent = (double(getXForTime(end)) - double(getXForTime(start))) / m_area.width() * 100;
    return std::isfinite(percent) ? percent : 0;
}

void HazardPerceptionProgressBar::setProgress(double value)
{
    const TracedCall traced(u"HazardPerceptionProgressBar.setProgress"_s, {{u"value"_s, value}});
    // Centres the playhead on the time: x 100 puts its left edge at 95.5, and time 0 puts it at
    // -4.5. As positions are whole units before centring, small time steps often give the same x
    // and no signal is sent.
    const double x = getXForTime(value) - PLAYHEAD_WIDTH / 2;
    if (x != m_playheadX) {
        m_playheadX = x;
        emit playheadXChanged();
    }
}

QList<ActiveCuePoint> HazardPerceptionProgressBar::getActiveCuePointsForTime(double time) const
{
    const TracedCall traced(u"HazardPerceptionProgressBar.getActiveCuePointsForTime"_s, {{u"time"_s, time}});
    // The player picks its text by this order: text pop-ups, then non-scoring hazards, then
    // scoring hazards.
    QList<ActiveCuePoint> active;
    for (const HPTVideoCuePoint &popUp : textPopUps) {
        if (contains(popUp.startTime, popUp.endTime, time))
            active.append(popUp);
    }
    for (const HPTVideoCuePoint &hazard : nonScoringHazards) {
        if (contains(hazard.startTime, hazard.endTime, time))
            active.append(hazard);
    }
    // A scoring hazard counts as active from start5, the same start its red window is drawn from.
    for (const HPTScoringHazard &hazard : scoringHazards) {
        if (contains(hazard.start5, hazard.endTime, time))
            active.append(hazard);
    }
    return active;
}

void HazardPerceptionProgressBar::addClickMarker(double time)
{
    const TracedCall traced(u"HazardPerceptionProgressBar.addClickMarker"_s, {{u"time"_s, time}});
    if (!showClickLocations) {
        return;
    }
    // The left edge is moved back so that the tip points at the tap: a tap at x 100 gives an arrow
    // starting at 96, whichever size is used.
    m_clickMarkers.append({getXForTime(time) - ARROW_TIP_OFFSET,
                           useLargeIcons ? LARGE_ARROW_WIDTH : SMALL_ARROW_WIDTH,
                           useLargeIcons ? LARGE_ARROW_HEIGHT : SMALL_ARROW_HEIGHT});
    emit clickMarkersChanged();
}

void HazardPerceptionProgressBar::removeUserClicks()
{
    const TracedCall traced(u"HazardPerceptionProgressBar.removeUserClicks"_s);
    m_clickMarkers.clear();
    emit clickMarkersChanged();
}

// Appends to the marks already there, so a second call would double them. The clicks pointer may
// be null, meaning there are no previous taps to show.
void HazardPerceptionProgressBar::createCuePointsAndClickLocations(const QStringList *clicks,
                                                                   double learnModeOffset)
{
    const TracedCall traced(u"HazardPerceptionProgressBar.createCuePointsAndClickLocations"_s,
                            {{u"clicks"_s, GlobalTracer::marker(clicks, u"clicks not NULL"_s)},
                             {u"learnModeOffset"_s, learnModeOffset}});
    if (showCuePointLocations) {
        for (const HPTVideoCuePoint &hazard : nonScoringHazards) {
            const bool blue = hazard.typeId == HPTVideoCuePoint::TYPE_BLUE_SQUARE;
            // One unit to the left, so the 3 wide mark runs from 99 to 102 for a hazard at x 100,
            // with the hazard's own unit in the middle.
            m_cuePointRects.append({hazard.startTime, double(getXForTime(hazard.startTime)) - 1,
                                    NON_SCORING_MARK_WIDTH,
                                    colourFromText(blue ? blueMarkerColour : yellowMarkerColour),
                                    alphaFromText(blue ? blueMarkerAlpha : yellowMarkerAlpha), false});
        }
        for (const HPTScoringHazard &hazard : scoringHazards) {
            const double percent = getRectWidthPercentForTimeSpan(hazard.start5, hazard.endTime);
            m_cuePointRects.append({hazard.start5, double(getXForTime(hazard.start5)),
                                    percent / 100 * m_area.width(), QColor(Qt::red), 1, true});
        }
        emit cuePointRectsChanged();
    }
    if (clicks && showClickLocations) {
        for (qsizetype i = clicks->size() - 1; i >= 0; --i) {
            bool ok = false;
            const double time = clicks->at(i).toDouble(&ok);
            if (ok && std::isfinite(time))
                addClickMarker(time + learnModeOffset);
        }
    }
}

QVariantList HazardPerceptionProgressBar::cuePointMarksForQml() const
{
    // Each mark went in just above the band's background, under the ones made before it, so the
    // last made is drawn first.
    QVariantList marks;
    marks.reserve(m_cuePointRects.size());
    // Scoring windows were appended last, so reversing puts them underneath and the thin
    // non-scoring marks stay visible on top of them.
    for (auto rect = m_cuePointRects.crbegin(); rect != m_cuePointRects.crend(); ++rect)
        marks.append(QVariant::fromValue(*rect));
    return marks;
}

QVariantList HazardPerceptionProgressBar::clickMarkersForQml() const
{
    QVariantList markers;
    markers.reserve(m_clickMarkers.size());
    for (const ClickMarker &marker : m_clickMarkers)
        markers.append(QVariant::fromValue(marker));
    return markers;
}

void HazardPerceptionProgressBar::onInit()
{
    const TracedCall traced(u"HazardPerceptionProgressBar.onInit"_s, {{u"event"_s, EVENT_MARKER}});
    if (!m_inputEnabled) {
        m_inputEnabled = true;
        emit inputEnabledChanged();
    }
}

HazardPerceptionProgressBar::Part HazardPerceptionProgressBar::partAt(double x, double y) const
{
    if (x < 0 || y < 0 || x > m_area.width() || y > m_area.height())
        return Part::None;
    // Topmost first: the playhead, the tap markers (which may reach up over the cue point band),
    // then the bands.
    if (x >= m_playheadX && x <= m_playheadX + PLAYHEAD_WIDTH)
        return Part::Playhead;
    // Arrows stand on the bottom edge, so their height is measured upwards from there. With a
    // large arrow in a 30 high strip, a press at y 15 on it belongs to the tap band and does not
    // scrub, though beside the arrow the same y would.
    for (const ClickMarker &marker : m_clickMarkers) {
        if (x >= marker.x && x <= marker.x + marker.width && y >= m_area.height() - marker.height)
            return Part::ClickBand;
    }
    return y < MARKERS_HEIGHT ? Part::CuePointBand : Part::ClickBand;
}

void HazardPerceptionProgressBar::scrubTo(double x)
{
    const TracedCall traced(u"HazardPerceptionProgressBar.scrub"_s, {{u"event"_s, EVENT_MARKER}});
    // Not limited: near the left edge the location is below 0.
    const double location = getTimeForX(x) - SCRUB_LEAD_IN_SECONDS;
    emit scrub(HazardPerceptionProgressBarScrubEvent(HazardPerceptionProgressBarScrubEvent::SCRUB, location));
}

void HazardPerceptionProgressBar::onMouseDown(double x, double y)
{
    const TracedCall traced(u"HazardPerceptionProgressBar.onMouseDown"_s, {{u"event"_s, EVENT_MARKER}});
    // A press on the playhead does nothing by itself; it can only be the start of a drag, which
    // onMouseMove handles.
    if (m_inputEnabled && partAt(x, y) == Part::CuePointBand)
        scrubTo(x);
}

void HazardPerceptionProgressBar::onClick(double x, double y)
{
    const TracedCall traced(u"HazardPerceptionProgressBar.onClick"_s, {{u"event"_s, EVENT_MARKER}});
    if (m_inputEnabled && partAt(x, y) == Part::CuePointBand)
        scrubTo(x);
}

void HazardPerceptionProgressBar::onMouseMove(double x, double y, bool buttonDown)
{
    const TracedCall traced(u"HazardPerceptionProgressBar.onMouseMove"_s, {{u"event"_s, EVENT_MARKER}});
    if (m_inputEnabled && buttonDown) {
        const Part part = partAt(x, y);
        // The playhead is accepted here because it covers the band beneath it, and a drag would
        // otherwise stall whenever the pointer was over it. Moving down into the tap band stops
        // the requests.
        if (part == Part::CuePointBand || part == Part::Playhead)
            scrubTo(x);
    }
}
