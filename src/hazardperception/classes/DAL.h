#pragma once

#include "DALResult.h"
#include "PasswordSealing.h"
#include "classes/objects/MockTestRecord.h"
#include "classes/objects/VideoAttempt.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

struct HPTVideoGroup;
class FileLocations;
class CredentialStore;
struct sqlite3;
struct sqlite3_stmt;

// The only door to the local database: one connection to the working copy in private storage,
// which is made from the prepared copy the app carries the first time it is needed. The
// connection opens on the first operation and stays open. A working copy found damaged is kept
// aside under a dated name and replaced by a fresh copy. The copy, its log and its folder are the
// owner's only. Every value reaches SQLite as a bound parameter, and every failure comes back to
// the caller with SQLite's own message, except those the user can act on, which are told plainly.
class DAL
{
public:
    using Row = QVariantMap;
    using Rows = QList<QVariantMap>;

    static const QString DATABASE_NAME;
    static const QString ERROR_DATABASE_NOT_FOUND;
    static const QString ERROR_DATABASE_IN_USE;
    // %1 is the working copy's path.
    static const QString ERROR_DATABASE_READ_ONLY;
    // %1 is the name the damaged copy was kept under, %2 its folder.
    static const QString NOTICE_DATABASE_REPLACED;
    // How long a statement waits for a lock that another program holds before it fails as in use:
    // the full time-out, or a quarter of a second where the learner is waiting on a press.
    static constexpr int BUSY_TIMEOUT_MS = 5000;
    static constexpr int SHORT_BUSY_TIMEOUT_MS = 250;

    // While one lives, the database waits for a lock for the short time-out only; the wait in
    // force before comes back with its end.
    class ShortBusyWait
    {
    public:
        explicit ShortBusyWait(DAL &dal) : m_dal(dal), m_previous(dal.m_busyTimeoutMs)
        {
            m_dal.setBusyTimeout(SHORT_BUSY_TIMEOUT_MS);
        }
        ~ShortBusyWait() { m_dal.setBusyTimeout(m_previous); }
        ShortBusyWait(const ShortBusyWait &) = delete;
        ShortBusyWait &operator=(const ShortBusyWait &) = delete;

    private:
        DAL &m_dal;
        int m_previous;
    };

    DAL(std::shared_ptr<const FileLocations> locations, std::shared_ptr<CredentialStore> credentials);
    ~DAL();
    DAL(const DAL &) = delete;
    DAL &operator=(const DAL &) = delete;

    // Every operation opens the database first if it is not open yet; a failed open leaves it
    // closed, so the next operation tries again.
    DALResult<void> open();
    bool isOpen() const { return m_db != nullptr; }
    // Whether the app's working copy has been made (the first open makes it).
    bool hasWorkingCopy() const;
    bool isInTransaction() const;
    QString databasePath() const;
    // What to tell the user once about a damaged copy this connection replaced; empty when
    // there is nothing (more) to tell.
    QString takeRecoveryNotice();
    int busyTimeout() const { return m_busyTimeoutMs; }

    DALResult<void> beginTransaction();
    DALResult<void> commitTransaction();
    DALResult<void> rollbackTransaction();

    // Runs inside the caller's transaction, so that a user never exists without its clip rows.
    DALResult<Rows> createUser(int remoteId, const QString &firstName, const QString &lastName,
                               const QString &username, const QString &password, int userDeviceId,
                               const QString &testGroupDescription, const HPTVideoGroup &videoGroup);
    // Gives every stored user (or the one given) the clip rows of the group that it lacks: a
    // catalogue may carry clips that came after a user was made. Inside the caller's transaction
    // when one is open, else in its own. Gives how many rows were made.
    DALResult<int> createMissingUserVideos(const HPTVideoGroup &videoGroup,
                                           std::optional<int> userId = std::nullopt);
    DALResult<void> updateUserRecord(int id, int remoteId, const QString &firstName, const QString &lastName,
                                     const QString &username, const QString &password, int userDeviceId,
                                     const QString &testGroupDescription, qint64 lastSyncDate);
    DALResult<Rows> getUserByRemoteId(int remoteId);
    DALResult<Rows> getUserByUsernamePassword(const QString &username, const QString &password);
    DALResult<Rows> getUserVideo(int userId, int testModeVideoId);
    // Gives the stored attempt's id.
    DALResult<int> insertVideoAttempt(int userId, int testModeVideoId, int score, const QString &clicks,
                                      bool hasCheated, const QDateTime &attemptDate,
                                      bool updateUserVideoLatest = true, int remoteId = -1);
    // One userVideoAttempts row by its id, or nothing.
    DALResult<std::optional<Row>> getVideoAttempt(int attemptId);
    DALResult<std::optional<Row>> getLastVideoAttempt(int userId, int testModeVideoId);
    DALResult<void> updateUserVideoLatest(int userId, int testModeVideoId, bool manageTransaction = true);
    DALResult<QList<VideoAttempt>> getVideosToUploadToServerForUser(int userId);
    DALResult<void> setVideoAttemptsHaveUploaded(const QList<VideoAttempt> &attempts);
    // The highest remote attempt id the user has been sent and has handled, kept with the user;
    // 0 when there is none. It is raised, never lowered, once a pull is stored.
    DALResult<int> getHighestVideoAttemptRemoteIdForUserId(int userId);
    DALResult<void> raiseHighestVideoAttemptRemoteIdForUserId(int userId, int remoteId);
    // Stores attempts pulled from the web service in one transaction and gives the clips that
    // gained an attempt. An attempt of a clip outside the catalogue is left out; one of a clip the
    // user has no summary row for gets the row first; one equal in clip, date, score, taps and
    // voided flag to an attempt the user holds (made here or pulled) is left out. The clips'
    // summaries are left for the caller to refresh.
    DALResult<QList<int>> insertPulledVideoAttempts(int userId, const QList<VideoAttempt> &attempts,
                                                    const QSet<int> &catalogueClips);

    // The mock tests, which stay on the device. Storing gives the new record's id; a user's tests
    // come oldest first.
    DALResult<int> insertMockTest(const MockTestRecord &record);
    DALResult<QList<MockTestRecord>> getMockTestsForUser(int userId);
    DALResult<std::optional<MockTestRecord>> getMockTest(int id);

    DALResult<QString> sealPassword(const QString &password);
    DALResult<QString> unsealPassword(const QString &sealed);

private:
    // A connection made ready, or why not; damaged when the file itself is the cause.
    struct Connection
    {
        DALResult<void> result;
        bool damaged = false;
    };

    DALResult<void> copyPreparedDatabase(const QString &path) const;
    // Brings a working copy made by an earlier version of the app up to the current schema.
    DALResult<void> migrate();
    DALResult<QList<MockTestRecord>> readMockTests(const Rows &tests);
    Connection connectTo(const QString &path);
    Connection configureConnection();
    // Moves the file and its log files aside under a dated name; gives that name's path.
    DALResult<QString> keepDamagedCopy(const QString &path) const;
    void close();
    void setBusyTimeout(int milliseconds);
    DALError lastError() const;
    // Rolls back the transaction this operation began, if SQLite has not already done so.
    DALError rollBackAfter(DALError error);

    DALResult<sqlite3_stmt *> prepare(const char *sql);
    DALResult<Rows> step(sqlite3_stmt *statement);
    template<typename... Args> DALResult<Rows> run(const char *sql, const Args &...args);

    std::shared_ptr<const FileLocations> m_locations;
    PasswordSealing m_sealing;
    sqlite3 *m_db = nullptr;
    // Prepared once per connection, keyed by the statement's constant text.
    QHash<const char *, sqlite3_stmt *> m_statements;
    QString m_recoveryNotice;
    int m_busyTimeoutMs = BUSY_TIMEOUT_MS;
};
