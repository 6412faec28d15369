#pragma once

#include "classes/objects/CurrentlyShowingVideo.h"
#include "platform/View.h"
#include "views/ViewCatalogue.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class HPTVideoPlayer;

// One run of one video in the player: a test, the answers of a clip, or the introduction video.
// It collects the taps, and at the end of a test scores them, checks them for abnormal tapping
// and stores the attempt before the results show; in a mock test the next clip's start or the
// mock test's result follows instead. A video that cannot be played closes the
// screen with an alert. Every way out releases the player, the landscape lock and keep-awake; a
// run left early stores nothing.
class LZVideoPlayerView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by their navigator.")
    Q_PROPERTY(HPTVideoPlayer *player READ player NOTIFY playerChanged)
    Q_PROPERTY(bool curtainVisible READ curtainVisible NOTIFY curtainVisibleChanged)
    Q_PROPERTY(qreal curtainSide READ curtainSide NOTIFY curtainVisibleChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor NOTIFY curtainVisibleChanged)
    // A clip of a mock test plays through as in the real test: no pause.
    Q_PROPERTY(bool pauseAllowed READ pauseAllowed NOTIFY playerChanged)

public:
    static const QString RESULTS_VIEW;
    static const QString MOCK_TEST_CLIP_START_VIEW;
    static const QString MOCK_TEST_RESULT_VIEW;
    // The alert's first line when the video cannot be played; the reason follows after an empty line.
    static const QString TEXT_VIDEO_NOT_PLAYED;
    // The busy indicator's message while the attempt waits for a database another program holds.
    static const QString MESSAGE_SAVING;
    // Time for the busy indicator to be drawn before that wait holds up the interface.
    static constexpr int SAVING_SHOWN_DELAY_MS = 200;

    explicit LZVideoPlayerView(QObject *parent = nullptr);

    const std::shared_ptr<CurrentlyShowingVideo> &loadedVideo() const { return m_loadedVideo; }
    const QList<double> &clicks() const { return m_clicks; }
    HPTVideoPlayer *player() const { return m_player; }
    bool curtainVisible() const { return m_curtainVisible; }
    // The cover's side in pixels: the display's longer side, so it covers either orientation.
    qreal curtainSide() const { return m_curtainSide; }
    QColor backgroundColor() const { return m_curtainVisible ? QColor(Qt::black) : QColor(255, 255, 255, 0); }
    bool pauseAllowed() const { return !(m_loadedVideo && m_loadedVideo->mockTest); }

    Q_INVOKABLE void togglePlayPause();
    // The back button: the run is abandoned; in a mock test, once the learner says so.
    Q_INVOKABLE void goBack();

    // Each tap time as the shortest decimal text that reads back as the same number, joined by ",".
    static QString clicksText(const QList<double> &clicks);

signals:
    void playerChanged();
    void curtainVisibleChanged();

protected:
    void activated() override;
    void deactivated() override;

private:
    void onVideoReady();
    void onClick(double time);
    void onVideoFinished();
    void onVideoFailed(const QString &reason);
    // Scores, records and stores the test, then goes on with the stored attempt's id, or -1 when it
    // could not be stored (the alert says why): at once, or once a database another program held
    // has let it in, under the busy indicator.
    void finishTest(const std::function<void(int)> &then);
    void showResults();
    void finishMockTestClip(int attemptId);
    void setCurtainVisible(bool visible);

    std::shared_ptr<CurrentlyShowingVideo> m_loadedVideo;
    QList<double> m_clicks;
    HPTVideoPlayer *m_player = nullptr;
    bool m_curtainVisible = true;
    qreal m_curtainSide = 0;
    // Set when the screen moves the stack itself, so that leaving does not close a second screen.
    bool m_leaving = false;
};
HP_SCREEN(LZVideoPlayerView)
