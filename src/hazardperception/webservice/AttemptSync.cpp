#include "AttemptSync.h"

#include "classes/AppUtils.h"
#include "classes/DAL.h"
#include "classes/DateUtils.h"
#include "classes/GlobalTracer.h"
#include "webservice/UserCredentials.h"
#include "webservice/WebServiceProtocol.h"

using namespace Qt::StringLiterals;

AttemptSync::AttemptSync(DAL &dal, WebClient &client, QString webServiceBaseUrl, QObject *parent)
    : QObject(parent), m_dal(dal), m_client(client), m_webServiceBaseUrl(std::move(webServiceBaseUrl))
{
    m_delay.setSingleShot(true);
    m_delay.setInterval(START_DELAY_MS);
    connect(&m_delay, &QTimer::timeout, this, &AttemptSync::startSync_delayed);
}

void AttemptSync::startSync(User2Ptr user, int videoCategoryId, QSet<int> catalogueClips, Callback success,
                            Callback error)
{
    // The busy indicator keeps a second one from being asked for; should one be, it is dropped.
    if (m_running)
        return;
    m_user = std::move(user);
    m_videoCategoryId = videoCategoryId;
    m_catalogueClips = std::move(catalogueClips);
    m_success = std::move(success);
    m_error = std::move(error);
    m_running = true;
    m_delay.start();
}

bool AttemptSync::credentialFields(WebFormFields &fields)
{
    DALResult<UserCredentials> credentials = UserCredentials::unseal(m_dal, m_user.get());
    if (!credentials)
        return false;
    fields.append({u"userDeviceId"_s, QString::number(m_user->userDeviceId())});
    fields.append({u"username"_s, credentials->username});
    fields.append({u"password"_s, credentials->password});
    return true;
}

void AttemptSync::startSync_delayed()
{
    if (!m_user) {
        complete(false);
        return;
    }
    DALResult<QList<VideoAttempt>> unsent = m_dal.getVideosToUploadToServerForUser(m_user->id());
    if (!unsent) {
        complete(false);
        return;
    }
    WebFormFields credentials;
    if (!credentialFields(credentials)) {
        complete(false);
        return;
    }
    m_pushBatches =
        WebServiceProtocol::pushBatches(unsent.value(), WebClient::encodeForm(credentials).size());
    pushNextBatch();
}

void AttemptSync::pushNextBatch()
{
    if (m_pushBatches.isEmpty()) {
        startScoreDownload();
        return;
    }
    m_attemptsUploading = m_pushBatches.takeFirst();
    WebFormFields fields{
        {u"attemptsJson"_s, QString::fromUtf8(WebServiceProtocol::attemptsJson(m_attemptsUploading))}};
    if (!credentialFields(fields)) {
        complete(false);
        return;
    }
    m_client.post(
        WebServiceProtocol::address(m_webServiceBaseUrl, WebServiceProtocol::PUSH_VIDEO_ATTEMPT_DATA), fields,
        this, [this](const WebResult &result) { onPushAnswer(result); });
}

void AttemptSync::onPushAnswer(const WebResult &result)
{
    if (!result.succeeded()) {
        complete(false);
        return;
    }
    // Exactly those sent, each batch once it has gone: an attempt made while the push ran goes
    // with the next sync, and a later batch that fails leaves the earlier ones sent.
    if (DALResult<void> marked = m_dal.setVideoAttemptsHaveUploaded(m_attemptsUploading); !marked) {
        complete(false);
        return;
    }
    pushNextBatch();
}

void AttemptSync::startScoreDownload()
{
    DALResult<int> lastSeen = m_dal.getHighestVideoAttemptRemoteIdForUserId(m_user->id());
    if (!lastSeen) {
        complete(false);
        return;
    }
    WebFormFields fields{{u"lastSeenId"_s, QString::number(lastSeen.value())}};
    if (!credentialFields(fields)) {
        complete(false);
        return;
    }
    fields.append({u"videoCategoryId"_s, QString::number(m_videoCategoryId)});
    m_client.post(
        WebServiceProtocol::address(m_webServiceBaseUrl, WebServiceProtocol::PULL_VIDEO_ATTEMPT_DATA), fields,
        this, [this](const WebResult &result) { onPullAnswer(result); });
}

void AttemptSync::onPullAnswer(const WebResult &result)
{
    const std::optional<WebServiceProtocol::PulledAttempts> pulled =
        result.succeeded() ? WebServiceProtocol::readVideoAttempts(result.body) : std::nullopt;
    if (!pulled) {
        complete(false);
        return;
    }
    // Left on the tracer's stack, so that a diagnosis shows what a service sent that was not stored.
    if (pulled->skipped > 0)
        GlobalTracer::enter(u"AttemptSync.skippedPulledAttempts"_s, {{u"skipped"_s, pulled->skipped}});
    const QList<VideoAttempt> &attempts = pulled->attempts;
    QList<int> touched;
    bool stored = true;
    for (qsizetype from = 0; stored && from < attempts.size(); from += PULL_BATCH_SIZE) {
        DALResult<QList<int>> batch = m_dal.insertPulledVideoAttempts(
            m_user->id(), attempts.mid(from, PULL_BATCH_SIZE), m_catalogueClips);
        stored = batch.ok();
        if (stored) {
            for (int videoId : std::as_const(batch.value())) {
                if (!touched.contains(videoId))
                    touched.append(videoId);
            }
        }
    }
    // Also after a failed batch: what was committed must not leave its clips' summaries stale.
    const bool refreshed = refreshSummaries(touched);
    // Raised only once every batch is committed, over every entry the answer held: one left out,
    // or of a clip outside the catalogue, or already held, has been handled all the same.
    if (!stored || !refreshed ||
        !m_dal.raiseHighestVideoAttemptRemoteIdForUserId(m_user->id(), pulled->highestId) ||
        !AppUtils::loadAttemptDataFromDatabaseForCurrentUser()) {
        complete(false);
        return;
    }
    complete(true);
}

bool AttemptSync::refreshSummaries(const QList<int> &touched)
{
    const int userId = m_user->id();
    for (auto it = touched.crbegin(); it != touched.crend(); ++it) {
        if (!m_dal.updateUserVideoLatest(userId, *it))
            return false;
    }
    return true;
}

void AttemptSync::complete(bool succeeded)
{
    m_attemptsUploading.clear();
    m_pushBatches.clear();
    m_running = false;
    const User2Ptr user = std::exchange(m_user, {});
    if (succeeded) {
        const qint64 previous = user->lastSyncDate();
        user->setLastSyncDate(DateUtils::nowTime());
        succeeded = user->update().ok();
        if (!succeeded)
            user->setLastSyncDate(previous);
    }
    // Taken first: a callback may start the next run.
    const Callback callback = succeeded ? std::move(m_success) : std::move(m_error);
    m_success = {};
    m_error = {};
    if (callback)
        callback();
}
