/*
 * Runs one exchange of attempts with the web service as a chain of steps, each started by the
 * answer to the one before. startSync() shows the busy indicator and starts a timer;
 * startSync_delayed() pushes the unsent attempts, or goes straight to the download when there are
 * none; onPushAnswer() marks them as sent; startScoreDownload() asks for the attempts made
 * elsewhere; onPullAnswer() stores them. Every way out of a started run goes through complete(),
 * which resets the shared state, hides the indicator and calls one callback. The current user is
 * looked up again at each step, since it may change between answers.
 */
#include "AttemptSync.h"

#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "classes/AppUtils.h"
#include "classes/DateUtils.h"
#include "classes/WebServiceProtocol.h"

using namespace Qt::StringLiterals;

namespace {
const QString SYNCHRONISING = u"Synchronising..."_s;
} // namespace

AttemptSync::AttemptSync(VELKHazardPerceptionVideoPlayerMobile2 &app, WebClient &client, QObject *parent)
    : QObject(parent), m_app(app), m_client(client)
{
    m_delay.setSingleShot(true);
    m_delay.setInterval(START_DELAY_MS);
    connect(&m_delay, &QTimer::timeout, this, &AttemptSync::startSync_delayed);
}

void AttemptSync::startSync(Callback success, Callback error)
{
    // The busy indicator keeps a second one from being asked for; should one be, it is dropped.
    if (m_running)
        return;
    // The callbacks are taken over only when the run is accepted: for a dropped call neither of
    // them runs.
    m_success = std::move(success);
    m_error = std::move(error);
    m_running = true;
    m_app.showBusyIndicator(SYNCHRONISING);
    m_delay.start();
}

// Nothing is appended until the user and the unsealed password are both at hand, so a false return
// leaves the fields as they were.
bool AttemptSync::credentialFields(WebFormFields &fields)
{
    const User2 *user = m_app.currentUser();
    if (!user)
        return false;
    DALResult<QString> password = m_app.dal().unsealPassword(user->password());
    if (!password)
        return false;
    fields.append({u"userDeviceId"_s, QString::number(user->userDeviceId())});
    fields.append({u"username"_s, user->username()});
    fields.append({u"password"_s, password.value()});
    return true;
}

void AttemptSync::startSync_delayed()
{
    const User2 *user = m_app.currentUser();
    if (!user) {
        complete(false);
        return;
    }
    DALResult<QList<VideoAttempt>> unsent = m_app.dal().getVideosToUploadToServerForUser(user->id());
    if (!unsent) {
        complete(false);
        return;
    }
    if (unsent->isEmpty()) {
        startScoreDownload();
        return;
    }
    // Kept until the answer comes, because onPushAnswer() marks this list and does not query for
    // unsent attempts again.
    m_attemptsUploading = unsent.value();
    WebFormFields fields{
        {u"attemptsJson"_s, QString::fromUtf8(WebServiceProtocol::attemptsJson(m_attemptsUploading))}};
    if (!credentialFields(fields)) {
        complete(false);
        return;
    }
    m_client.post(
        WebServiceProtocol::address(m_app.webServiceBaseUrl(), WebServiceProtocol::PUSH_VIDEO_ATTEMPT_DATA),
        fields, this, [this](const WebResult &result) { onPushAnswer(result); });
}

void AttemptSync::onPushAnswer(const WebResult &result)
{
    if (!result.succeeded()) {
        complete(false);
        return;
    }
    // Exactly those sent: an attempt made while the push ran goes with the next one.
    if (DALResult<void> marked = m_app.dal().setVideoAttemptsHaveUploaded(m_attemptsUploading); !marked) {
        complete(false);
        return;
    }
    startScoreDownload();
}

void AttemptSync::startScoreDownload()
{
    const User2 *user = m_app.currentUser();
    const HPTVideoGroupPtr volume = AppUtils::getVideoGroupForCurrentVolume();
    if (!user || !volume) {
        complete(false);
        return;
    }
    DALResult<int> lastSeen = m_app.dal().getHighestVideoAttemptRemoteIdForUserId(user->id());
    if (!lastSeen) {
        complete(false);
        return;
    }
    WebFormFields fields{{u"lastSeenId"_s, QString::number(lastSeen.value())}};
    if (!credentialFields(fields)) {
        complete(false);
        return;
    }
    fields.append({u"videoCategoryId"_s, QString::number(volume->id)});
    m_client.post(
        WebServiceProtocol::address(m_app.webServiceBaseUrl(), WebServiceProtocol::PULL_VIDEO_ATTEMPT_DATA),
        fields, this, [this](const WebResult &result) { onPullAnswer(result); });
}

void AttemptSync::onPullAnswer(const WebResult &result)
{
    const User2 *user = m_app.currentUser();
    const std::optional<QList<VideoAttempt>> pulled =
        result.succeeded() ? WebServiceProtocol::readVideoAttempts(result.body) : std::nullopt;
    if (!user || !pulled) {
        complete(false);
        return;
    }
    QList<int> touched;
    bool stored = true;
    // Each batch is its own transaction, and the first failure ends the loop. With 450 pulled
    // attempts the batches start at 0, 200 and 400, and the last holds 50.
    for (qsizetype from = 0; stored && from < pulled->size(); from += PULL_BATCH_SIZE) {
        DALResult<QList<int>> batch =
            m_app.dal().insertPulledVideoAttempts(user->id(), pulled->mid(from, PULL_BATCH_SIZE));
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
    if (!stored || !refreshed || !AppUtils::loadAttemptDataFromDatabaseForCurrentUser()) {
        complete(false);
        return;
    }
    complete(true);
}

bool AttemptSync::refreshSummaries(const QList<int> &touched)
{
    // Relies on the caller having checked that there is a current user.
    const int userId = m_app.currentUser()->id();
    for (auto it = touched.crbegin(); it != touched.crend(); ++it) {
        if (!m_app.dal().updateUserVideoLatest(userId, *it))
            return false;
    }
    return true;
}

// Success is final only once the new sync date has been stored: if that update fails, the old date
// is put back in memory and the error callback runs instead. The running flag is cleared before
// the callback, or a run started from inside it would be dropped.
void AttemptSync::complete(bool succeeded)
{
    m_attemptsUploading.clear();
    m_running = false;
    m_app.hideBusyIndicator();
    if (succeeded) {
        User2 *user = m_app.currentUser();
        const qint64 previous = user->lastSyncDate();
        user->setLastSyncDate(DateUtils::nowTime());
        succeeded = user->update().ok();
        if (succeeded)
            m_app.savePersistedData();
        else
            user->setLastSyncDate(previous);
    }
    // Taken first: a callback may start the next run.
    const Callback callback = succeeded ? std::move(m_success) : std::move(m_error);
    // A moved-from std::function has no defined content, and the callback not chosen would keep
    // its captures alive.
    m_success = {};
    m_error = {};
    if (callback)
        callback();
}
