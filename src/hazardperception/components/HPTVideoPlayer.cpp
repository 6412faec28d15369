/*
 * Plays one clip on a stage surface and keeps what lies over it in step: black bars, plus a flag
 * bar in test mode or a progress bar and cue point text in learn mode. initialiseVideoPlayer makes
 * the surface and connects its signals; the first accepted render report builds the strip and
 * announces that the video can start. Time reports and scrubs meet in onTimeReport, which leads to
 * refreshCuePoints, where the text is chosen and the video may be paused. The surface works in
 * pixels and the rest in units, so size, scale factor and screen position must be set before
 * initialising.
 */
#include "HPTVideoPlayer.h"

#include "StageVideoPlayer.h"
#include "classes/AppUtils.h"
#include "classes/ScoreExplanation.h"

#include <cmath>

using namespace Qt::StringLiterals;

const QString HPTVideoPlayer::YELLOW_MARKER_COLOUR = u"0xEEEE00"_s;
const QString HPTVideoPlayer::YELLOW_MARKER_ALPHA = u"0.7"_s;
const QString HPTVideoPlayer::BLUE_MARKER_COLOUR = u"0x0000FF"_s;
const QString HPTVideoPlayer::BLUE_MARKER_ALPHA = u"0.5"_s;
const QString HPTVideoPlayer::BACKGROUND_COLOUR_MARKERS = u"0xD2B48C"_s;
const QString HPTVideoPlayer::BACKGROUND_COLOUR_CLICKS = u"0x000000"_s;

namespace {
// Share of the video's width left free on each side of the text: 5 units each for a video 1000
// wide.
constexpr double CUE_POINT_TEXT_MARGIN = 0.005;
}

HPTVideoPlayer::HPTVideoPlayer(QObject *parent) : QObject(parent) {}

void HPTVideoPlayer::setScaleFactor(double scaleFactor)
{
    if (m_scaleFactor == scaleFactor)
        return;
    m_scaleFactor = scaleFactor;
    emit scaleFactorChanged();
}

void HPTVideoPlayer::setSize(const QSizeF &size)
{
    if (m_size == size)
        return;
    m_size = size;
    emit sizeChanged();
    // The text box's height is a fraction of the player's height, so a new size moves it.
    placeCuePointText();
}

void HPTVideoPlayer::setOnStage(bool onStage)
{
    if (m_onStage == onStage)
        return;
    m_onStage = onStage;
    emit onStageChanged();
}

// Keeps the list order, which is the stacking order with the lowest bar first.
QVariantList HPTVideoPlayer::blackBarsForQml() const
{
    QVariantList bars;
    bars.reserve(m_blackBars.size());
    for (const BlackBar &bar : m_blackBars)
        bars.append(QVariant::fromValue(bar));
    return bars;
}

// Splits the player into the strip along the bottom and the area above it that the video must fit,
// then gives that area again in pixels. The screen position is already in pixels and is not
// scaled: at scale 2, a player 400 wide at x 100 gives a pixel area from 100, 800 wide.
void HPTVideoPlayer::calculateViewPortMustFitIntoLocalAndPixels()
{
    const double w = m_size.width();
    const double h = m_size.height();
    const double s = m_scaleFactor;
    m_mustFitArea = QRectF(0, 0, w, h - STRIP_HEIGHT);
    m_strip = QRectF(0, h - STRIP_HEIGHT, w, STRIP_HEIGHT);
    m_mustFitAreaPixels = QRectF(m_screenPosition.x(), m_screenPosition.y(), w * s, h * s - STRIP_HEIGHT * s);
    emit areasChanged();
}

// Reverses the mapping to pixels: at screen x 100 and scale 2, a video at pixel 300 lies at (300 -
// 100) / 2 = 100 units. The scale factor must not be 0. Without a surface the rectangle has no
// size.
void HPTVideoPlayer::calculateViewPortActualLocal()
{
    const QRectF pixels = m_surface ? m_surface->viewPortActualPixels() : QRectF();
    const double s = m_scaleFactor;
    m_videoRect = QRectF((pixels.x() - m_screenPosition.x()) / s, (pixels.y() - m_screenPosition.y()) / s,
                         pixels.width() / s, pixels.height() / s);
    emit videoRectChanged();
}

void HPTVideoPlayer::initialiseVideoPlayer(VideoStage *stage, const CurrentlyShowingVideo &video)
{
    m_video = video;
    // Comes first because the surface takes the pixel area in its constructor.
    calculateViewPortMustFitIntoLocalAndPixels();
    m_surface = new StageVideoPlayer(stage, m_mustFitAreaPixels,
                                     AppUtils::getUrlForCurrentlyShowingVideo(video), m_platform, this);
    connect(m_surface, &StageVideoPlayer::timeChanged, this,
            [this](const StageVideoPlayerTimeChangeEvent &event) { onTimeReport(event.time()); });
    connect(m_surface, &StageVideoPlayer::renderComplete, this, &HPTVideoPlayer::onRenderComplete);
    connect(m_surface, &StageVideoPlayer::videoFinished, this, &HPTVideoPlayer::onSurfaceFinished);
    connect(m_surface, &StageVideoPlayer::videoFailed, this, &HPTVideoPlayer::videoFailed);
}

void HPTVideoPlayer::onSurfaceFinished(const HazardPerceptionVideoPlaybackFinishedEvent &event)
{
    // A file that is whole but ends before what the catalogue says it shows is not the clip that
    // was meant; one that only runs a little short of its catalogue duration can still be scored.
    const HPTVideoPtr video = m_video.currentlyShowingVideo();
    const double end = m_surface ? m_surface->time() : 0;
    // Both limits must be missed for a failure: if the last cue point ends at 50 s, a stop at 52 s
    // counts as finished whatever the catalogue duration. With no video to compare against, the
    // end is passed on as finished.
    if (video && end < video->duration - END_MARGIN_SECONDS && end < video->endOfLastCuePoint()) {
        emit videoFailed(HazardPerceptionVideoPlaybackFailedEvent(
            HazardPerceptionVideoPlaybackFailedEvent::FAILED,
            u"The video ends at %1 s of its %2 s."_s.arg(end, 0, 'f', 1).arg(video->duration, 0, 'f', 1)));
        return;
    }
    emit videoFinished(event);
}

void HPTVideoPlayer::resumeVideo()
{
    if (m_surface)
        m_surface->resume();
    refreshIsVideoPlaying();
}

void HPTVideoPlayer::pauseVideo()
{
    if (m_surface)
        m_surface->pause();
    refreshIsVideoPlaying();
}

// Asks the surface for its state instead of assuming that the last resume or pause took effect,
// and emits only when the answer has changed.
void HPTVideoPlayer::refreshIsVideoPlaying()
{
    const bool playing = m_surface && m_surface->isVideoPlaying();
    if (m_isVideoPlaying == playing)
        return;
    m_isVideoPlaying = playing;
    emit isVideoPlayingChanged();
}

// Takes down the overlays before the surface. The surface pointer stays set afterwards, which is
// why onRenderComplete asks whether the surface is disposed.
void HPTVideoPlayer::dispose()
{
    if (!m_blackBars.isEmpty()) {
        m_blackBars.clear();
        emit blackBarsChanged();
    }
    if (m_flagBar) {
        // The member is cleared and announced before the deletion is queued, so bindings let go of
        // the bar while it still exists.
        HazardPerceptionFlagBar *flagBar = m_flagBar;
        m_flagBar = nullptr;
        emit flagBarChanged();
        flagBar->deleteLater();
    }
    if (m_surface)
        m_surface->dispose();
}

void HPTVideoPlayer::onRenderComplete()
{
    // A report dropped here leaves m_ready as it was, so the first one to arrive on stage still
    // builds the strip.
    if (!m_surface || m_surface->isDisposed() || !m_onStage)
        return;
    // The hardware layer reports each render-state change; a repeat places the bars anew around
    // the video's new rectangle but keeps the strip that was built.
    const bool firstReport = !m_ready;
    m_ready = true;
    if (firstReport) {
        if (m_video.isTestMode) {
            m_flagBar = new HazardPerceptionFlagBar(this);
            m_flagBar->setArea(m_strip);
            emit flagBarChanged();
        } else {
            setUpLearnMode();
        }
    }
    // The bars and the text are both placed from m_videoRect, so it has to be computed before
    // them.
    calculateViewPortActualLocal();
    buildBlackBars();
    placeCuePointText();
    // Sent last, so that a listener that starts playback at once finds the strip, bars and text in
    // place.
    if (firstReport)
        emit videoReadyToStart(HazardPerceptionVideoPlaybackReadyToStartEvent(
            HazardPerceptionVideoPlaybackReadyToStartEvent::READY_TO_START));
}

// Covers the gaps between the video and the player's edges. The top and bottom bars reach one unit
// into the video, so a fractional edge leaves no gap: a video from y 20 to 280 gets a top bar 21
// high and a bottom bar that begins at 279.
void HPTVideoPlayer::buildBlackBars()
{
    const double videoX = m_videoRect.x();
    const double videoY = m_videoRect.y();
    const double videoBottom = videoY + m_videoRect.height();
    const double videoRight = videoX + m_videoRect.width();
    const double width = m_mustFitArea.width();
    const double height = m_mustFitArea.height();

    // Each bar goes in at the very back of the tap layer, so the last one built lies lowest.
    QList<BlackBar> bars;
    if (videoY > 0)
        bars.prepend({u"rctTopBar"_s, QRectF(0, 0, width, videoY + 1)});
    if (videoX > 0)
        bars.prepend({u"rctLeftBar"_s, QRectF(0, 0, videoX, height)});
    // The bottom gap includes the strip, so this bar is always there, behind the strip.
    const double bottomGap = std::trunc(height - videoBottom + STRIP_HEIGHT);
    if (bottomGap > 0)
        bars.prepend({u"rctBottomBar"_s, QRectF(0, videoBottom - 1, width, bottomGap + 2)});
    // Adding 1 before truncating rounds the gap up past its fraction, 10.4 becoming 11. It also
    // means that a video reaching exactly to the right edge still gets a bar one unit wide, just
    // beyond that edge.
    const double rightGap = std::trunc(width - videoRight + 1);
    if (rightGap > 0)
        bars.prepend({u"rctRightBar"_s, QRectF(videoRight, 0, rightGap, height)});
    m_blackBars = bars;
    emit blackBarsChanged();
}

// Builds the progress bar first and the text second, because placing the text needs the bar's area
// and refreshCuePoints does nothing until both exist. Without a learn video the bar is still made,
// but is given no duration or cue points.
void HPTVideoPlayer::setUpLearnMode()
{
    const HPTVideoPtr learnVideo = m_video.videoLink ? m_video.videoLink->learnModeVideo : nullptr;
    m_progressBar = new HazardPerceptionProgressBar(this);
    m_progressBar->yellowMarkerColour = YELLOW_MARKER_COLOUR;
    m_progressBar->yellowMarkerAlpha = YELLOW_MARKER_ALPHA;
    m_progressBar->blueMarkerColour = BLUE_MARKER_COLOUR;
    m_progressBar->blueMarkerAlpha = BLUE_MARKER_ALPHA;
    m_progressBar->backgroundColourMarkers = BACKGROUND_COLOUR_MARKERS;
    m_progressBar->backgroundColourClicks = BACKGROUND_COLOUR_CLICKS;
    if (learnVideo) {
        m_progressBar->totalLength = learnVideo->duration;
        m_progressBar->scoringHazards = learnVideo->scoringHazards;
        m_progressBar->nonScoringHazards = learnVideo->nonScoringHazards;
        m_progressBar->textPopUps = learnVideo->textPopUps;
    }
    m_progressBar->showCuePointLocations = true;
    m_progressBar->showClickLocations = true;

    m_progressBar->setArea(m_strip);
    m_progressBar->onInit();
    m_progressBar->setProgress(m_surface->time());
    connect(m_progressBar, &HazardPerceptionProgressBar::scrub, this, &HPTVideoPlayer::onScrub);
    if (learnVideo)
        m_progressBar->createCuePointsAndClickLocations(&learnVideo->previousAttemptClicks,
                                                        learnVideo->learnModeOffset);
    emit progressBarChanged();

    // Filled before the first refreshCuePoints below, which may already look up a result. Without
    // a link the list is left as it is.
    if (m_video.videoLink)
        m_tapResults = ScoreExplanation::lastTestTappedHereTexts(*m_video.videoLink);
    m_cuePointText = new HPTCuePointText(this);
    emit cuePointTextChanged();
    // Set to true so that the empty text shown next counts as a change, which takes the box off
    // the layer again and announces that.
    m_cuePointTextOnLayer = true;
    emit cuePointTextOnLayerChanged();
    showCuePointText(QString(), 0);
    refreshCuePoints(0);
}

// While the video is not playing, a tap only resumes it: no flag is added and no click is
// reported. During playback the click is reported in both modes, but only a test gets a flag.
void HPTVideoPlayer::onTapLayerTapped(quint64 eventTimestamp)
{
    if (!m_surface || !m_surface->isVideoPlaying()) {
        resumeVideo();
        return;
    }
    // Where the stream was when the user tapped, not when the tap got here.
    const double location = m_surface->timeAtEvent(eventTimestamp);
    if (m_video.isTestMode && m_flagBar)
        m_flagBar->AddClickMarker();
    emit clickedSurface(HazardPerceptionVideoClickEvent(HazardPerceptionVideoClickEvent::CLICK, location));
}

// The result tells the key filter whether to take the key; on false it goes on to the focused
// control. Unlike a touch, a key therefore does not resume a paused video.
bool HPTVideoPlayer::onTapKeyPressed(quint64 eventTimestamp)
{
    if (!m_video.isTestMode || !m_surface || !m_surface->isVideoPlaying())
        return false;
    onTapLayerTapped(eventTimestamp);
    return true;
}

// The surface's reports and scrubs both come through here, so the bar and the text follow the same
// time.
void HPTVideoPlayer::onTimeReport(double time)
{
    if (!m_video.isTestMode && m_progressBar)
        m_progressBar->setProgress(time);
    refreshCuePoints(time);
}

// The mark must be moved before onTimeReport, which compares against it. A scrub to 10 sets it to
// 9, so an active cue point that began at 9.5 pauses again but one that began at 8.5 does not.
void HPTVideoPlayer::onScrub(const HazardPerceptionProgressBarScrubEvent &event)
{
    const double location = event.VideoPlaybackLocation();
    // A cue point that began up to a second before the new location pauses the video again.
    m_previousDisplayedCuePointStartTime = location - 1;
    if (m_surface)
        m_surface->seek(location);
    onTimeReport(location);
}

void HPTVideoPlayer::refreshCuePoints(double time)
{
    if (!m_progressBar || !m_cuePointText || !m_surface)
        return;
    // Cue points are looked up at an earlier time, so each shows later than its start by the
    // delay: with a delay of 0.5, a report of 10 looks up 9.5.
    const double cueTime = time - m_cuePointDisplayDelayInSeconds;
    // Just below 0, so that a cue point starting at 0 still counts as later and gives its text.
    double latestStart = -0.01;
    QString text;
    int score = 0;
    QString tapResult;

    const QList<ActiveCuePoint> active = m_progressBar->getActiveCuePointsForTime(cueTime);
    if (!active.isEmpty() && m_surface->time() > 0) {
        // The text of the cue point that began last (the first in list order on a tie); the score
        // of the last scoring hazard in list order.
        for (const ActiveCuePoint &cuePoint : active) {
            if (const auto *hazard = std::get_if<HPTScoringHazard>(&cuePoint)) {
                score = hazard->getScoreForTime(cueTime);
                tapResult = tapResultAt(*hazard);
                if (hazard->start5 > latestStart) {
                    latestStart = hazard->start5;
                    text = hazard->text;
                }
            } else if (const auto *point = std::get_if<HPTVideoCuePoint>(&cuePoint);
                       point->startTime > latestStart) {
                latestStart = point->startTime;
                text = point->text;
            }
        }
        showCuePointText(text, score, tapResult);
    } else {
        showCuePointText(QString(), 0);
    }

    // Remembers the start that last paused, so one cue point does not pause on every report: after
    // 8, a start of 12 pauses and is stored, and further reports of 12 do nothing. A start of 0
    // cannot exceed a remembered 0, so the flag lets it through once.
    const double previous = m_previousDisplayedCuePointStartTime;
    if (autoPauseLearnModeVideo() && (latestStart > previous || (latestStart == 0 && previous == 0 &&
                                                                 !m_previousDisplayedCuePointAtZeroTime))) {
        // Both are stored before pausing, so a time report that arrives during the pause finds the
        // cue point already handled.
        m_previousDisplayedCuePointStartTime = latestStart;
        m_previousDisplayedCuePointAtZeroTime = true;
        pauseVideo();
    }
}

// Finds the hazard's place in the bar's list by its start and end times and reads the result at
// the same place. The search stops at the shorter of the two lists, and a hazard without a result
// gives an empty text, which hides the label. If two hazards share both times, the first one's
// result is used.
QString HPTVideoPlayer::tapResultAt(const HPTScoringHazard &hazard) const
{
    // The learn video carries the test video's hazards in the same order, so they pair by place.
    const QList<HPTScoringHazard> &hazards = m_progressBar->scoringHazards;
    for (qsizetype i = 0; i < hazards.size() && i < m_tapResults.size(); ++i) {
        if (hazards.at(i).start5 == hazard.start5 && hazards.at(i).endTime == hazard.endTime)
            return m_tapResults.at(i);
    }
    return {};
}

// Text, score and result are refreshed on each call, but the box joins or leaves the layer only
// when the text turns from empty to filled or back. The text alone decides this; a score without
// text does not bring the box up.
void HPTVideoPlayer::showCuePointText(const QString &text, int score, const QString &tapResult)
{
    m_cuePointText->updateDisplay(text, score);
    m_cuePointText->setTapResult(tapResult);
    const bool onLayer = !text.isEmpty();
    if (onLayer == m_cuePointTextOnLayer)
        return;
    m_cuePointTextOnLayer = onLayer;
    emit cuePointTextOnLayerChanged();
    placeCuePointText();
}

// Stands the box directly on top of the strip, inside the video's side margins. A player 600 high
// gives a box of 200, or 75 in score-only mode. Nothing happens until the progress bar has an
// area, so in test mode this does nothing.
void HPTVideoPlayer::placeCuePointText()
{
    if (!m_cuePointText || !m_progressBar || m_progressBar->area().y() <= 0)
        return;
    const double height = m_size.height() / (m_cuePointText->onlyShowScore() ? 8 : 3);
    const double margin = m_videoRect.width() * CUE_POINT_TEXT_MARGIN;
    m_cuePointText->setArea(QRectF(m_videoRect.x() + margin, m_progressBar->area().y() - height,
                                   m_videoRect.width() - 2 * margin, height));
    // Has to follow setArea, because the font sizes and paddings are taken from the new height.
    m_cuePointText->resize();
}
