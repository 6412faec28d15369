#pragma once

#include "classes/objects/User2.h"
#include "classes/objects/VideoAttempt.h"
#include "webservice/WebClient.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <functional>

class DAL;

// The two-way exchange of a user's attempts with the web service: the attempts made on this
// device go up once, in pushes of bounded size, and the attempts made elsewhere come down and are
// stored with their remote ids, each attempt once however often the service sends it.
// A run ends in exactly one of its two callbacks; what was committed before a failure stays, and
// every clip that gained an attempt has its summary refreshed even when the run then fails.
class AttemptSync : public QObject
{
    Q_OBJECT

public:
    using Callback = std::function<void()>;

    // Pulled attempts are committed this many at a time.
    static constexpr int PULL_BATCH_SIZE = 200;
    static constexpr int START_DELAY_MS = 500;

    AttemptSync(DAL &dal, WebClient &client, QString webServiceBaseUrl, QObject *parent = nullptr);

    // Exchanges the user's attempts of the category; ignored while a run is under way. Pulled
    // attempts of clips outside catalogueClips (test-mode video ids) are not stored.
    void startSync(User2Ptr user, int videoCategoryId, QSet<int> catalogueClips, Callback success,
                   Callback error);
    // For measuring the exchange itself; the app always waits START_DELAY_MS.
    void setStartDelay(int milliseconds) { m_delay.setInterval(milliseconds); }
    bool isRunning() const { return m_running; }

private:
    void startSync_delayed();
    void pushNextBatch();
    void onPushAnswer(const WebResult &result);
    void startScoreDownload();
    void onPullAnswer(const WebResult &result);
    // Refreshes each clip's summary once, the last touched first; false on the first failure.
    bool refreshSummaries(const QList<int> &touched);
    void complete(bool succeeded);
    // The fields that identify the user to the service; none when its password is lost.
    bool credentialFields(WebFormFields &fields);

    DAL &m_dal;
    WebClient &m_client;
    QString m_webServiceBaseUrl;
    QTimer m_delay;
    User2Ptr m_user;
    int m_videoCategoryId = 0;
    QSet<int> m_catalogueClips;
    QList<QList<VideoAttempt>> m_pushBatches;
    Callback m_success;
    Callback m_error;
    QList<VideoAttempt> m_attemptsUploading;
    bool m_running = false;
};
