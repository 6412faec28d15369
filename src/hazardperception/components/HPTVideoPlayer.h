#pragma once

#include "BlackBar.h"
#include "HPTCuePointText.h"
#include "HazardPerceptionFlagBar.h"
#include "HazardPerceptionProgressBar.h"
#include "classes/events/HazardPerceptionProgressBarScrubEvent.h"
#include "classes/events/HazardPerceptionVideoClickEvent.h"
#include "classes/events/HazardPerceptionVideoPlaybackFailedEvent.h"
#include "classes/events/HazardPerceptionVideoPlaybackFinishedEvent.h"
#include "classes/events/HazardPerceptionVideoPlaybackReadyToStartEvent.h"
#include "classes/objects/CurrentlyShowingVideo.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class StageVideoPlayer;
class VideoStage;

// Plays one clip on the hosting screen's area, as a test or as its answers. The video surface
// draws behind the interface; the player keeps the video's rectangle clear, covers the rest with
// black bars and puts the flag bar (test) or progress bar (answers) in a strip along the bottom.
// Taps on the video become tap times; in learn mode the player pauses at each new cue point and
// shows its explanation. A video that cannot be played, or that ends well before its catalogue
// duration, is reported as failed instead. Sizes are in units; pixels = units x scaleFactor.
class HPTVideoPlayer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens make their player.")
    Q_PROPERTY(bool isVideoPlaying READ isVideoPlaying NOTIFY isVideoPlayingChanged)
    Q_PROPERTY(double scaleFactor READ scaleFactor WRITE setScaleFactor NOTIFY scaleFactorChanged)
    Q_PROPERTY(QSizeF size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(QRectF strip READ strip NOTIFY areasChanged)
    Q_PROPERTY(QRectF videoRect READ videoRect NOTIFY videoRectChanged)
    Q_PROPERTY(QVariantList blackBars READ blackBarsForQml NOTIFY blackBarsChanged)
    Q_PROPERTY(HazardPerceptionFlagBar *flagBar READ flagBar NOTIFY flagBarChanged)
    Q_PROPERTY(HazardPerceptionProgressBar *progressBar READ progressBar NOTIFY progressBarChanged)
    Q_PROPERTY(HPTCuePointText *cuePointText READ cuePointText NOTIFY cuePointTextChanged)
    Q_PROPERTY(bool cuePointTextOnLayer READ cuePointTextOnLayer NOTIFY cuePointTextOnLayerChanged)
    Q_PROPERTY(bool onStage READ onStage WRITE setOnStage NOTIFY onStageChanged)

public:
    static constexpr double STRIP_HEIGHT = 30;
    // How far short of its catalogue duration a video may end and still count as played through;
    // a video ending sooner still counts once its last scoring window and cue point are over.
    static constexpr double END_MARGIN_SECONDS = 1;
    static const QString YELLOW_MARKER_COLOUR;
    static const QString YELLOW_MARKER_ALPHA;
    static const QString BLUE_MARKER_COLOUR;
    static const QString BLUE_MARKER_ALPHA;
    static const QString BACKGROUND_COLOUR_MARKERS;
    static const QString BACKGROUND_COLOUR_CLICKS;

    explicit HPTVideoPlayer(QObject *parent = nullptr);

    // The application's scale factor and platform name, given by the screen before initialising.
    double scaleFactor() const { return m_scaleFactor; }
    void setScaleFactor(double scaleFactor);
    const QString &platform() const { return m_platform; }
    void setPlatform(const QString &platform) { m_platform = platform; }
    // The hosting screen's area in units, and the player's top-left corner in screen pixels.
    QSizeF size() const { return m_size; }
    void setSize(const QSizeF &size);
    QPointF screenPosition() const { return m_screenPosition; }
    void setScreenPosition(const QPointF &pixels) { m_screenPosition = pixels; }
    bool onStage() const { return m_onStage; }
    void setOnStage(bool onStage);

    // Computes the areas and creates the surface for the video's file; playback waits for
    // resumeVideo(), which may come before the surface has opened its stream.
    void initialiseVideoPlayer(VideoStage *stage, const CurrentlyShowingVideo &video);
    Q_INVOKABLE void resumeVideo();
    Q_INVOKABLE void pauseVideo();
    // Removes the black bars and the flag bar and disposes of the surface.
    void dispose();

    void calculateViewPortMustFitIntoLocalAndPixels();
    void calculateViewPortActualLocal();

    // A tap on the tap layer, with the input event's own timestamp.
    Q_INVOKABLE void onTapLayerTapped(quint64 eventTimestamp);
    // A press of a tap key, with the key event's own timestamp: while a test plays it is a tap
    // as on the tap layer. Whether it was taken; a key never resumes a paused video.
    bool onTapKeyPressed(quint64 eventTimestamp);

    bool isVideoPlaying() const { return m_isVideoPlaying; }
    bool autoPauseLearnModeVideo() const { return true; }
    StageVideoPlayer *surface() const { return m_surface; }
    QRectF mustFitArea() const { return m_mustFitArea; }
    QRectF mustFitAreaPixels() const { return m_mustFitAreaPixels; }
    QRectF strip() const { return m_strip; }
    QRectF videoRect() const { return m_videoRect; }
    const QList<BlackBar> &blackBars() const { return m_blackBars; }
    HazardPerceptionFlagBar *flagBar() const { return m_flagBar; }
    HazardPerceptionProgressBar *progressBar() const { return m_progressBar; }
    HPTCuePointText *cuePointText() const { return m_cuePointText; }
    bool cuePointTextOnLayer() const { return m_cuePointTextOnLayer; }
    double previousDisplayedCuePointStartTime() const { return m_previousDisplayedCuePointStartTime; }

signals:
    void videoReadyToStart(const HazardPerceptionVideoPlaybackReadyToStartEvent &event);
    void clickedSurface(const HazardPerceptionVideoClickEvent &event);
    void videoFinished(const HazardPerceptionVideoPlaybackFinishedEvent &event);
    void videoFailed(const HazardPerceptionVideoPlaybackFailedEvent &event);
    void isVideoPlayingChanged();
    void scaleFactorChanged();
    void sizeChanged();
    void areasChanged();
    void videoRectChanged();
    void blackBarsChanged();
    void flagBarChanged();
    void progressBarChanged();
    void cuePointTextChanged();
    void cuePointTextOnLayerChanged();
    void onStageChanged();

private:
    void onRenderComplete();
    void onSurfaceFinished(const HazardPerceptionVideoPlaybackFinishedEvent &event);
    void setUpLearnMode();
    void buildBlackBars();
    QVariantList blackBarsForQml() const;
    void onTimeReport(double time);
    void onScrub(const HazardPerceptionProgressBarScrubEvent &event);
    void refreshCuePoints(double time);
    void showCuePointText(const QString &text, int score, const QString &tapResult = QString());
    QString tapResultAt(const HPTScoringHazard &hazard) const;
    void placeCuePointText();
    void refreshIsVideoPlaying();

    double m_scaleFactor = 1;
    QString m_platform;
    QSizeF m_size;
    QPointF m_screenPosition;
    bool m_onStage = true;
    CurrentlyShowingVideo m_video;
    StageVideoPlayer *m_surface = nullptr;
    bool m_isVideoPlaying = false;
    QRectF m_mustFitArea;
    QRectF m_mustFitAreaPixels;
    QRectF m_strip;
    QRectF m_videoRect;
    QList<BlackBar> m_blackBars;
    bool m_ready = false;
    // Children of the player, so that QML never takes them over.
    HazardPerceptionFlagBar *m_flagBar = nullptr;
    HazardPerceptionProgressBar *m_progressBar = nullptr;
    HPTCuePointText *m_cuePointText = nullptr;
    bool m_cuePointTextOnLayer = false;
    // What the last test earned at each of the learn video's scoring hazards, in list order.
    QStringList m_tapResults;
    double m_cuePointDisplayDelayInSeconds = 0;
    double m_previousDisplayedCuePointStartTime = -0.01;
    bool m_previousDisplayedCuePointAtZeroTime = false;
};
