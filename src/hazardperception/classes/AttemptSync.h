#pragma once

#include "classes/objects/VideoAttempt.h"
#include "platform/WebClient.h"

#include <QList>
#include <QObject>
#include <QTimer>

#include <functional>

class VELKHazardPerceptionVideoPlayerMobile2;

// The two-way exchange of the current user's attempts with the web service: the attempts made on
// this device go up once, the attempts made elsewhere come down and are stored with their remote
// ids. A run ends in exactly one of its two callbacks; what was committed before a failure stays,
// and every clip that gained an attempt has its summary refreshed even when the run then fails.
class AttemptSync : public QObject
{
    Q_OBJECT

public:
    using Callback = std::function<void()>;

    // Pulled attempts are committed this many at a time.
    static constexpr int PULL_BATCH_SIZE = 200;
    static constexpr int START_DELAY_MS = 500;

    AttemptSync(VELKHazardPerceptionVideoPlayerMobile2 &app, WebClient &client, QObject *parent = nullptr);

    void startSync(Callback success, Callback error);
    // For measuring the exchange itself; the app always waits START_DELAY_MS.
    void setStartDelay(int milliseconds) { m_delay.setInterval(milliseconds); }
    bool isRunning() const { return m_running; }

private:
    void startSync_delayed();
    void onPushAnswer(const WebResult &result);
    void startScoreDownload();
    void onPullAnswer(const WebResult &result);
    // Refreshes each clip's summary once, the last touched first; false on the first failure.
    bool refreshSummaries(const QList<int> &touched);
    void complete(bool succeeded);
    // The fields that identify the current user to the service; none when its password is lost.
    bool credentialFields(WebFormFields &fields);

    VELKHazardPerceptionVideoPlayerMobile2 &m_app;
    WebClient &m_client;
    QTimer m_delay;
    Callback m_success;
    Callback m_error;
    QList<VideoAttempt> m_attemptsUploading;
    bool m_running = false;
};
