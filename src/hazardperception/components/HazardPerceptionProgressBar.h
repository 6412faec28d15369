#pragma once

#include "ClickMarker.h"
#include "CuePointRect.h"
#include "classes/events/HazardPerceptionProgressBarScrubEvent.h"
#include "classes/objects/HPTScoringHazard.h"
#include "classes/objects/HPTVideoCuePoint.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <variant>

// A cue point or scoring hazard active at some time.
using ActiveCuePoint = std::variant<HPTVideoCuePoint, HPTScoringHazard>;

// The strip under the video in learn mode: the video's length with a playhead, a band with the
// cue points and scoring windows, and a band with arrows where the user tapped in the last test.
// It tells which cue points are active at a time, and turns presses and drags on it into "scrub"
// requests. All sizes are in units.
class HazardPerceptionProgressBar : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The player makes its progress bar.")
    Q_PROPERTY(QRectF area READ area NOTIFY areaChanged)
    // The settings are given before the player shows the bar, so they never change while drawn.
    Q_PROPERTY(QColor markersBackground READ markersBackground CONSTANT)
    Q_PROPERTY(QColor clicksBackground READ clicksBackground CONSTANT)
    Q_PROPERTY(double markersHeight READ markersHeight CONSTANT)
    Q_PROPERTY(double playheadWidth READ playheadWidth CONSTANT)
    Q_PROPERTY(double playheadX READ playheadX NOTIFY playheadXChanged)
    Q_PROPERTY(QVariantList cuePointMarks READ cuePointMarksForQml NOTIFY cuePointRectsChanged)
    Q_PROPERTY(QVariantList clickMarkers READ clickMarkersForQml NOTIFY clickMarkersChanged)
    Q_PROPERTY(bool inputEnabled READ inputEnabled NOTIFY inputEnabledChanged)

public:
    // The arrangement inside the strip: the cue point band on top, the tap-marker band below it,
    // and the playhead across both.
    static constexpr double MARKERS_HEIGHT = 18;
    static constexpr double PLAYHEAD_WIDTH = 9;
    static constexpr double NON_SCORING_MARK_WIDTH = 3;
    static constexpr double SCRUB_LEAD_IN_SECONDS = 0.5;

    explicit HazardPerceptionProgressBar(QObject *parent = nullptr);

    // Settings, given by the player before use.
    double totalLength = 0;
    QList<HPTScoringHazard> scoringHazards;
    QList<HPTVideoCuePoint> nonScoringHazards;
    QList<HPTVideoCuePoint> textPopUps;
    bool showCuePointLocations = false;
    bool showClickLocations = false;
    QString yellowMarkerColour;
    QString yellowMarkerAlpha;
    QString blueMarkerColour;
    QString blueMarkerAlpha;
    QString backgroundColourMarkers;
    QString backgroundColourClicks;
    bool useLargeIcons = false;

    QColor markersBackground() const;
    QColor clicksBackground() const;

    // Where the bar lies on the player; its width is the drawing width of every conversion.
    QRectF area() const { return m_area; }
    void setArea(const QRectF &area);
    double markersHeight() const { return MARKERS_HEIGHT; }
    double playheadWidth() const { return PLAYHEAD_WIDTH; }
    double playheadX() const { return m_playheadX; }
    bool inputEnabled() const { return m_inputEnabled; }

    void setProgress(double value);
    QList<ActiveCuePoint> getActiveCuePointsForTime(double time) const;
    void addClickMarker(double time);
    void removeUserClicks();
    // Fills the cue point band and marks the previous taps (numbers as text; others are skipped)
    // at their time + learnModeOffset. Called once, after the settings are given.
    void createCuePointsAndClickLocations(const QStringList *clicks, double learnModeOffset);

    int getXForTime(double time) const;
    double getTimeForX(double x) const;
    double getRectWidthPercentForTimeSpan(double start, double end) const;

    const QList<CuePointRect> &cuePointRects() const { return m_cuePointRects; }
    const QList<ClickMarker> &clickMarkerList() const { return m_clickMarkers; }

    // Pointer input, at positions within the bar.
    void onInit();
    Q_INVOKABLE void onMouseDown(double x, double y);
    Q_INVOKABLE void onClick(double x, double y);
    Q_INVOKABLE void onMouseMove(double x, double y, bool buttonDown);

signals:
    void scrub(const HazardPerceptionProgressBarScrubEvent &event);
    void areaChanged();
    void playheadXChanged();
    void cuePointRectsChanged();
    void clickMarkersChanged();
    void inputEnabledChanged();

private:
    enum class Part
    {
        None,
        CuePointBand,
        ClickBand,
        Playhead
    };
    Part partAt(double x, double y) const;
    void scrubTo(double x);
    QVariantList cuePointMarksForQml() const;
    QVariantList clickMarkersForQml() const;

    QRectF m_area;
    double m_playheadX = 0;
    bool m_inputEnabled = false;
    QList<CuePointRect> m_cuePointRects;
    QList<ClickMarker> m_clickMarkers;
};
