/*
 * Keeps users, their clip summaries, attempts and mock tests in one SQLite file. open() makes the
 * working copy from the prepared one when there is none, checks it, brings its schema up to date
 * and replaces it when damaged. Fixed statements go through run(), which gets a cached statement
 * from prepare(), binds by position and has step() read all rows before resetting it. Everything
 * shares the one connection m_db and so one transaction: methods that begin their own fail inside
 * another, and undo their work with rollBackAfter() when a step fails.
 */
#include "DAL.h"

#include "DateUtils.h"
#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "classes/objects/HPTVideoGroup.h"
#include "platform/FileLocations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sqlite3.h>

#include <limits>
#include <utility>

using namespace Qt::StringLiterals;

const QString DAL::DATABASE_NAME = u"VELKHP.db"_s;
const QString DAL::ERROR_DATABASE_NOT_FOUND = u"Cannot find the database in this app"_s;
const QString DAL::ERROR_DATABASE_IN_USE =
    u"Your progress cannot be opened now because another program is using it. Close any other copy of this app and try again."_s;
const QString DAL::ERROR_DATABASE_READ_ONLY =
    u"Your progress cannot be saved because its file %1, or the folder it is in, cannot be written to. Allow writing to them and try again."_s;
const QString DAL::NOTICE_DATABASE_REPLACED =
    u"The file that holds your progress was damaged and could not be read, so the app has started again with a new one. The damaged file was kept, unchanged, as %1 in %2."_s;

namespace {
// The remote id of an attempt made on this device.
constexpr int LOCAL_REMOTE_ID = -1;

// IMMEDIATE takes the write lock at once, so a lock held by another process is met here, after the
// busy timeout, and not halfway through the writes.
constexpr char SQL_BEGIN[] = "BEGIN IMMEDIATE";
constexpr char SQL_COMMIT[] = "COMMIT";
constexpr char SQL_ROLLBACK[] = "ROLLBACK";
constexpr char SQL_INSERT_USER[] = "INSERT INTO users (remoteId, firstName, lastName, username, password, "
                                   "userDeviceId, testGroupDescription) "
                                   "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)";
// Selecting from users covers every user with one statement per clip. NOT EXISTS passes over the
// rows already there, so running it again adds nothing.
constexpr char SQL_INSERT_MISSING_USER_VIDEOS[] =
    "INSERT INTO userVideos (userId, testModeVideoId) SELECT u.id, ?1 FROM users u "
    "WHERE NOT EXISTS (SELECT 1 FROM userVideos uv WHERE uv.userId = u.id AND uv.testModeVideoId = ?1) "
    "ORDER BY u.id";
constexpr char SQL_INSERT_MISSING_USER_VIDEO[] =
    "INSERT INTO userVideos (userId, testModeVideoId) SELECT u.id, ?1 FROM users u WHERE u.id = ?2 "
    "AND NOT EXISTS (SELECT 1 FROM userVideos uv WHERE uv.userId = u.id AND uv.testModeVideoId = ?1)";
constexpr char SQL_UPDATE_USER[] =
    "UPDATE users SET remoteId = ?2, firstName = ?3, lastName = ?4, username = ?5, password = ?6, "
    "userDeviceId = ?7, testGroupDescription = ?8, lastSyncDate = ?9 WHERE id = ?1";
constexpr char SQL_USERS_BY_REMOTE_ID[] = "SELECT * FROM users WHERE remoteId = ?1 ORDER BY id";
constexpr char SQL_USERS_FOR_OFFLINE_LOGIN[] =
    "SELECT * FROM users WHERE username = ?1 AND userDeviceId > 0 ORDER BY id";
constexpr char SQL_USER_VIDEO[] =
    "SELECT * FROM userVideos WHERE userId = ?1 AND testModeVideoId = ?2 ORDER BY id";
constexpr char SQL_INSERT_ATTEMPT[] =
    "INSERT INTO userVideoAttempts (userVideoId, score, clicks, hasCheated, attemptDate, remoteId) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6)";
// Where several attempts share the latest date, the one stored first is taken: ids 4 and 9 with
// the same date give 4.
constexpr char SQL_LATEST_ATTEMPT[] =
    "SELECT * FROM userVideoAttempts WHERE userVideoId = ?1 AND attemptDate = "
    "(SELECT max(attemptDate) FROM userVideoAttempts WHERE userVideoId = ?1) ORDER BY id LIMIT 1";
constexpr char SQL_UPDATE_SUMMARY[] =
    "UPDATE userVideos SET lastScore = ?3, lastClicks = ?4, lastHasCheated = ?5, lastAttemptDate = ?6 "
    "WHERE userId = ?1 AND testModeVideoId = ?2";
// Unsent means made on this device (?2 is LOCAL_REMOTE_ID) and not yet marked (?3 is 0). The join
// supplies the clip's id and the user, neither of which the attempt row holds.
constexpr char SQL_UNSENT_ATTEMPTS[] =
    "SELECT a.id, uv.testModeVideoId, a.score, a.clicks, a.hasCheated, a.attemptDate "
    "FROM userVideoAttempts a JOIN userVideos uv ON a.userVideoId = uv.id "
    "WHERE uv.userId = ?1 AND a.remoteId = ?2 AND a.hasBeenUploaded = ?3 ORDER BY a.id";
constexpr char SQL_MARK_UPLOADED[] = "UPDATE userVideoAttempts SET hasBeenUploaded = ?2 WHERE id = ?1";
constexpr char SQL_HIGHEST_REMOTE_ID[] = "SELECT lastSeenRemoteId AS highest FROM users WHERE id = ?1";
// The condition lets the stored id only rise: with 50 stored, 40 changes no row and 60 replaces
// it.
constexpr char SQL_RAISE_HIGHEST_REMOTE_ID[] =
    "UPDATE users SET lastSeenRemoteId = ?2 WHERE id = ?1 AND lastSeenRemoteId < ?2";
constexpr char SQL_INSERT_USER_VIDEO[] = "INSERT INTO userVideos (userId, testModeVideoId) VALUES (?1, ?2)";
// The same attempt, whatever remote id it came with: a service may store a repeated push again or
// echo a device's own pushes back to it.
constexpr char SQL_SAME_ATTEMPT[] =
    "SELECT id FROM userVideoAttempts WHERE userVideoId = ?1 AND attemptDate = ?2 AND score = ?3 "
    "AND clicks = ?4 AND hasCheated = ?5 LIMIT 1";
constexpr char SQL_ATTEMPT_BY_ID[] = "SELECT * FROM userVideoAttempts WHERE id = ?1";
constexpr char SQL_INSERT_MOCK_TEST[] =
    "INSERT INTO mockTests (userId, testDate, testGroupDescription, totalScore, maxScore, passMark, passed) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)";
constexpr char SQL_INSERT_MOCK_TEST_CLIP[] =
    "INSERT INTO mockTestClips (mockTestId, position, testModeVideoId, attemptId, score, hasCheated) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6)";
constexpr char SQL_MOCK_TESTS_OF_USER[] = "SELECT * FROM mockTests WHERE userId = ?1 ORDER BY testDate, id";
constexpr char SQL_MOCK_TEST[] = "SELECT * FROM mockTests WHERE id = ?1";
constexpr char SQL_MOCK_TEST_CLIPS[] = "SELECT * FROM mockTestClips WHERE mockTestId = ?1 ORDER BY position";
constexpr char SQL_SCHEMA_VERSION[] = "PRAGMA user_version";
// The schema this version of the app works with, and what brings each earlier one up to it; the
// prepared copy is built at the current version.
constexpr int SCHEMA_VERSION = 3;
// The list runs in order and ends by setting user_version, so the number changes in the same
// transaction as the tables it describes.
constexpr const char *SQL_MIGRATE_TO_2[] = {
    "CREATE TABLE mockTests (id INTEGER PRIMARY KEY, userId INTEGER NOT NULL, testDate INTEGER NOT NULL, "
    "testGroupDescription TEXT NOT NULL DEFAULT '', totalScore INTEGER NOT NULL, maxScore INTEGER NOT NULL, "
    "passMark INTEGER NOT NULL, passed BOOLEAN NOT NULL)",
    "CREATE INDEX mockTests_userId ON mockTests (userId, testDate)",
    "CREATE TABLE mockTestClips (mockTestId INTEGER NOT NULL, position INTEGER NOT NULL, "
    "testModeVideoId INTEGER NOT NULL, attemptId INTEGER NOT NULL, score INTEGER NOT NULL, "
    "hasCheated BOOLEAN NOT NULL, PRIMARY KEY (mockTestId, position))",
    "PRAGMA user_version = 2",
};
// Version 3 keeps with each user the highest remote attempt id it has been sent and has handled.
// Before, that was the highest stored, and the attempts of clips without a summary row, stored
// under row -1, never counted, so they were pulled and stored again at every sync: those go.
constexpr const char *SQL_MIGRATE_TO_3[] = {
    "ALTER TABLE users ADD COLUMN lastSeenRemoteId INTEGER NOT NULL DEFAULT 0",
    "UPDATE users SET lastSeenRemoteId = coalesce((SELECT max(a.remoteId) FROM userVideoAttempts a "
    "JOIN userVideos uv ON a.userVideoId = uv.id WHERE uv.userId = users.id AND a.remoteId > 0), 0)",
    "DELETE FROM userVideoAttempts WHERE userVideoId = -1 AND remoteId > 0",
    "PRAGMA user_version = 3",
};
constexpr char SQL_JOURNAL_MODE[] = "PRAGMA journal_mode = WAL";
constexpr char SQL_SYNCHRONOUS[] = "PRAGMA synchronous = FULL";
constexpr char SQL_QUICK_CHECK[] = "PRAGMA quick_check(1)";
constexpr char SQL_TABLE_COUNT[] = "SELECT count(*) FROM sqlite_master WHERE type = 'table' "
                                   "AND name IN ('users', 'userVideos', 'userVideoAttempts')";

// The files SQLite keeps beside a database while it is in use, or after a crash.
constexpr const char *LOG_SUFFIXES[] = {"-wal", "-shm", "-journal"};
// What a damaged copy's kept name adds to its own, before its extension.
constexpr char DAMAGED_MARK[] = "-damaged-";

// Extended result codes carry the primary code in their low byte, so the mask covers the variants
// too: SQLITE_CORRUPT_VTAB is 267, and 267 & 0xff is 11, SQLITE_CORRUPT.
bool isDamage(int resultCode)
{
    const int primary = resultCode & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// These overloads let run() bind each argument by its C++ type. All of them return SQLite's result
// code and take positions counted from 1.
int bindValue(sqlite3_stmt *statement, int index, int value)
{
    return sqlite3_bind_int64(statement, index, value);
}

int bindValue(sqlite3_stmt *statement, int index, qint64 value)
{
    return sqlite3_bind_int64(statement, index, value);
}

int bindValue(sqlite3_stmt *statement, int index, bool value)
{
    return sqlite3_bind_int(statement, index, value ? 1 : 0);
}

int bindValue(sqlite3_stmt *statement, int index, const QString &value)
{
    // Always text, never NULL: an empty name is stored as the empty text.
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes now: utf8 is gone when this function returns,
    // and the statement is stepped only later.
    return sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// Chooses by the type of the stored value, not of the column. An integer becomes an int when it
// fits and a qint64 otherwise, so callers read dates with toLongLong(). NULL gives an invalid
// QVariant, which toInt() reads as 0 and toString() as an empty text.
QVariant columnValue(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: {
        const qint64 value = sqlite3_column_int64(statement, column);
        // Columns declared BOOLEAN read back as booleans.
        const char *declared = sqlite3_column_decltype(statement, column);
        // The declared type is null for expressions such as count(*), which come back as numbers.
        if (declared && qstricmp(declared, "BOOLEAN") == 0)
            return value != 0;
        if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
            return int(value);
        return value;
    }
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, column);
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
                                 sqlite3_column_bytes(statement, column));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, column)),
                          sqlite3_column_bytes(statement, column));
    default:
        return {};
    }
}

// The test videos of a group's clips, each once, in the links' order.
QList<int> testModeVideoIdsOf(const HPTVideoGroup &videoGroup)
{
    QList<int> videoIds;
    for (const HPTVideoLinkPtr &link : videoGroup.videoLinks) {
        // Without the contains test, a clip linked twice would get two summary rows from
        // createUser(), whose insert does not look for existing ones.
        if (link && link->testModeVideo && !videoIds.contains(link->testModeVideo->id))
            videoIds.append(link->testModeVideo->id);
    }
    return videoIds;
}

// -1 stands for "no such row". With several rows the lowest id is taken, since SQL_USER_VIDEO
// sorts by id.
int userVideoIdOf(const DAL::Rows &rows)
{
    return rows.isEmpty() ? -1 : rows.first().value(u"id"_s).toInt();
}
} // namespace

DAL::DAL(std::shared_ptr<const FileLocations> locations, std::shared_ptr<CredentialStore> credentials)
    : m_locations(std::move(locations)), m_sealing(std::move(credentials))
{}

DAL::~DAL()
{
    close();
}

QString DAL::databasePath() const
{
    return QDir(m_locations->privateStorageFolder()).filePath(DATABASE_NAME);
}

// Tells whether progress exists without opening or creating anything.
bool DAL::hasWorkingCopy() const
{
    return m_db || QFileInfo::exists(databasePath());
}

// SQLite turns autocommit off at BEGIN and on again when the transaction ends, however it ends, so
// this also notices a transaction SQLite closed by itself.
bool DAL::isInTransaction() const
{
    return m_db && sqlite3_get_autocommit(m_db) == 0;
}

// Hands the notice out once: the exchange leaves an empty text behind for the next call.
QString DAL::takeRecoveryNotice()
{
    return std::exchange(m_recoveryNotice, QString());
}

// Does nothing when already open, so the public methods can call it first each time. A damaged
// file is replaced at most once per call: if the fresh copy fails too, its error is returned.
DALResult<void> DAL::open()
{
    if (m_db)
        return {};
    const QString path = databasePath();
    if (!QFileInfo::exists(path)) {
        DALResult<void> copied = copyPreparedDatabase(path);
        if (!copied)
            return copied;
    }
    // Best effort, like the backup mark: where the platform keeps its modes, the copy is still usable.
    m_locations->restrictToOwner(m_locations->privateStorageFolder());
    m_locations->restrictToOwner(path);
    for (const char *suffix : LOG_SUFFIXES)
        m_locations->restrictToOwner(path + QLatin1StringView(suffix));

    Connection first = connectTo(path);
    if (!first.damaged)
        return first.result;
    // A damaged copy would fail every start from now on: it is kept for whoever can rescue it, and
    // the app starts again from the prepared copy.
    DALResult<QString> kept = keepDamagedCopy(path);
    // When the damaged file cannot be moved aside, the start fails here. Going on would put the
    // prepared copy over the only file that holds the user's progress.
    if (!kept)
        return DALError{kept.error()};
    if (DALResult<void> copied = copyPreparedDatabase(path); !copied)
        return copied;
    Connection fresh = connectTo(path);
    // The notice is set only when the new copy really opened, as it tells the user that the app
    // has started again.
    if (fresh.result) {
        const QFileInfo keptFile(kept.value());
        m_recoveryNotice = NOTICE_DATABASE_REPLACED.arg(keptFile.fileName(),
                                                        QDir::toNativeSeparators(keptFile.absolutePath()));
    }
    return fresh.result;
}

// On success m_db holds a connection that has been checked and brought up to date; on failure m_db
// is null again. The damaged flag in the answer tells open() whether the file should be set aside
// or the error just passed on.
DAL::Connection DAL::connectTo(const QString &path)
{
    // Told before SQLite sees it, which would delete the log beside an empty file.
    if (QFileInfo(path).size() == 0)
        return {DALError{u"The database is empty"_s}, true};
    // Read-write without create: a working copy that vanished must not come back empty.
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually gives a handle even when opening fails, and it must still be closed. The
        // message comes from the handle when there is one, else from the result code.
        const QString message = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        return {DALError{u"Cannot open the database: "_s + message}};
    }
    // SQLite falls back to reading only when the file cannot be written.
    if (sqlite3_db_readonly(db, "main") == 1) {
        sqlite3_close_v2(db);
        return {DALError{ERROR_DATABASE_READ_ONLY.arg(QDir::toNativeSeparators(path))}};
    }
    // Set before the checks because configureConnection() works through run(), which uses m_db. If
    // they fail, close() also finalizes the statements they left in the cache.
    m_db = db;
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, m_busyTimeoutMs);
    // Until the file has passed its checks, closing must not write the log into it: a damaged
    // file is kept as it was found.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Connection configured = configureConnection();
    if (configured.result)
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    else
        close();
    return configured;
}

// The prepared copy is read in full before anything on disk is touched, so a missing or unreadable
// one leaves the storage folder as it was.
DALResult<void> DAL::copyPreparedDatabase(const QString &path) const
{
    const QString prepared =
        QDir(m_locations->appFolder())
            .filePath(VELKHazardPerceptionVideoPlayerMobile2::FOLDER_ASSETS + u'/' + DATABASE_NAME);
    QFile source(prepared);
    if (!source.exists())
        return DALError{ERROR_DATABASE_NOT_FOUND};
    if (!source.open(QIODevice::ReadOnly))
        return DALError{u"Cannot read the database in this app: "_s + source.errorString()};
    const QByteArray content = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return DALError{u"Cannot read the database in this app: "_s + source.errorString()};

    if (!QDir().mkpath(m_locations->privateStorageFolder()))
        return DALError{u"Cannot make the folder "_s + m_locations->privateStorageFolder()};
    // Leftovers of an earlier copy would be replayed into the new one.
    for (const char *suffix : LOG_SUFFIXES)
        QFile::remove(path + QLatin1StringView(suffix));
    // Written whole, then renamed into place: a copy cut short never passes for the database. The
    // owner's only from the start; SQLite gives its log files the same mode.
    QSaveFile target(path);
    // The order matters: the mode is set while the file is still empty, the content follows, and
    // only commit() gives the file its final name. A failure at any point leaves nothing under
    // that name.
    if (!target.open(QIODevice::WriteOnly) || !target.setPermissions(QFile::ReadOwner | QFile::WriteOwner) ||
        target.write(content) != content.size() || !target.commit())
        return DALError{u"Cannot copy the database: "_s + target.errorString()};
    // Best effort: the copy is just as usable where the platform has no such mark.
    m_locations->excludeFromBackup(path);
    return {};
}

// Runs the checks in order, then sets the journal mode, the sync level and the schema. Only signs
// of a broken or foreign file set the damaged flag. Other errors, such as a lock held by another
// program, must not, or open() would set a good file aside.
DAL::Connection DAL::configureConnection()
{
    // Checked before anything is written, so that a damaged file is kept as it was found.
    DALResult<Rows> check = run(SQL_QUICK_CHECK);
    if (!check)
        return {DALError{check.error()}, isDamage(sqlite3_extended_errcode(m_db))};
    // A sound file gives one row with the text "ok"; anything else is the first problem found,
    // since the check is limited to one.
    const QString verdict = check->isEmpty() ? QString() : check->first().first().toString();
    if (verdict != u"ok")
        return {DALError{u"The database is damaged: "_s + verdict}, true};
    DALResult<Rows> tables = run(SQL_TABLE_COUNT);
    if (!tables)
        return {DALError{tables.error()}, isDamage(sqlite3_extended_errcode(m_db))};
    // The count covers exactly the three table names in the query, so a file that lacks one gives
    // less than 3. Tables that a later migration adds are not asked for, because an older copy
    // does not have them yet.
    if (tables->first().first().toInt() != 3)
        return {DALError{u"The database is not the app's database: its tables are missing"_s}, true};
    // Write-ahead log with a full sync at each commit: a process killed at any moment leaves the
    // last committed state, and a commit that returned survives even losing power.
    DALResult<Rows> mode = run(SQL_JOURNAL_MODE);
    if (!mode)
        return {DALError{mode.error()}, isDamage(sqlite3_extended_errcode(m_db))};
    DALResult<Rows> synchronous = run(SQL_SYNCHRONOUS);
    if (!synchronous)
        return {DALError{synchronous.error()}};
    return {migrate()};
}

// Applies each step the file still lacks, in rising order. A file at version 1 gets both lists,
// one at version 2 only the second, and one at 3 or above is left alone without a transaction. A
// new schema version needs its own list, its own condition here and a higher SCHEMA_VERSION.
DALResult<void> DAL::migrate()
{
    DALResult<Rows> version = run(SQL_SCHEMA_VERSION);
    if (!version)
        return DALError{version.error()};
    const int found = version->first().first().toInt();
    if (found >= SCHEMA_VERSION)
        return {};
    if (DALResult<Rows> begun = run(SQL_BEGIN); !begun)
        return DALError{begun.error()};
    // One transaction, version number included: a copy is never left half brought up.
    const auto apply = [this](const auto &statements) -> DALResult<void> {
        for (const char *statement : statements) {
            if (DALResult<Rows> done = run(statement); !done)
                return DALError{done.error()};
        }
        return {};
    };
    DALResult<void> applied = found < 2 ? apply(SQL_MIGRATE_TO_2) : DALResult<void>();
    if (applied && found < 3)
        applied = apply(SQL_MIGRATE_TO_3);
    if (!applied)
        return rollBackAfter(DALError{u"Cannot bring the database up to date: "_s + applied.error()});
    if (DALResult<Rows> committed = run(SQL_COMMIT); !committed)
        return rollBackAfter(DALError{u"Cannot bring the database up to date: "_s + committed.error()});
    return {};
}

// Renames the damaged file and its logs and returns the new path. "VELKHP.db" becomes
// "VELKHP-damaged-" plus the local time and ".db"; if that is taken, "-2", "-3" and so on follow
// the time.
DALResult<QString> DAL::keepDamagedCopy(const QString &path) const
{
    const QFileInfo file(path);
    const QString stamp =
        QDateTime::fromMSecsSinceEpoch(DateUtils::nowMSecsSinceEpoch()).toString(u"yyyy-MM-dd-HHmmss");
    const QString stem = file.completeBaseName() + QLatin1StringView(DAMAGED_MARK) + stamp;
    const QString extension = file.suffix().isEmpty() ? QString() : u'.' + file.suffix();
    // Numbered when that name is taken, so that no earlier kept copy is ever replaced.
    const auto taken = [](const QString &candidate) {
        if (QFileInfo::exists(candidate))
            return true;
        // Log names count as well: QFile::rename() does not overwrite, so a leftover log under the
        // new name would make the move fail.
        for (const char *suffix : LOG_SUFFIXES) {
            if (QFileInfo::exists(candidate + QLatin1StringView(suffix)))
                return true;
        }
        return false;
    };
    QString kept = file.dir().filePath(stem + extension);
    for (int n = 2; taken(kept); ++n)
        kept = file.dir().filePath(stem + u'-' + QString::number(n) + extension);
    // Its log files first: one left behind would be lost under the fresh copy.
    for (const char *suffix : LOG_SUFFIXES) {
        const QString log = path + QLatin1StringView(suffix);
        // The suffix goes after the whole new name, extension included. That is where SQLite looks
        // for a database's log, so the kept file can still be opened together with it.
        if (QFileInfo::exists(log) && !QFile::rename(log, kept + QLatin1StringView(suffix)))
            return DALError{u"Cannot keep the damaged file "_s + log + u" aside"_s};
    }
    if (!QFile::rename(path, kept))
        return DALError{u"Cannot keep the damaged file "_s + path + u" aside"_s};
    return kept;
}

// Statements are finalized first, because sqlite3_close_v2() keeps a connection alive for as long
// as it has unfinalized ones. Calling this with nothing open is harmless: the cache is empty and
// SQLite ignores a null handle.
void DAL::close()
{
    for (sqlite3_stmt *statement : std::as_const(m_statements))
        sqlite3_finalize(statement);
    m_statements.clear();
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

// The value is remembered for connections opened later, as connectTo() applies it, and is set at
// once on an open one.
void DAL::setBusyTimeout(int milliseconds)
{
    m_busyTimeoutMs = milliseconds;
    if (m_db)
        sqlite3_busy_timeout(m_db, milliseconds);
}

// Needs an open connection and must be called right after the failing call, since the next SQLite
// call can replace the code and message. The mask folds extended codes into their primary one:
// SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, SQLITE_BUSY.
DALError DAL::lastError() const
{
    // The causes the user can do something about are told plainly; SQLite's words otherwise.
    switch (sqlite3_extended_errcode(m_db) & 0xff) {
    case SQLITE_BUSY:
        return DALError{ERROR_DATABASE_IN_USE};
    case SQLITE_READONLY:
        return DALError{ERROR_DATABASE_READ_ONLY.arg(QDir::toNativeSeparators(databasePath()))};
    default:
        return DALError{QString::fromUtf8(sqlite3_errmsg(m_db))};
    }
}

// Returns the error it was given, so that callers can write "return rollBackAfter(...)". The error
// already holds its own text, which the ROLLBACK therefore cannot overwrite; if that fails as
// well, its message is added.
DALError DAL::rollBackAfter(DALError error)
{
    // Some failures (a full disk, say) end the transaction inside SQLite already.
    if (isInTransaction()) {
        DALResult<Rows> rolledBack = run(SQL_ROLLBACK);
        if (!rolledBack)
            error.message += u" (rolling back failed too: "_s + rolledBack.error() + u')';
    }
    return error;
}

// Each fixed statement is compiled once per connection and kept until close(). The persistent flag
// tells SQLite that it will be held for long. A failed compilation is not cached, so the next call
// tries again.
DALResult<sqlite3_stmt *> DAL::prepare(const char *sql)
{
    if (sqlite3_stmt *cached = m_statements.value(sql))
        return cached;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
        return lastError();
    m_statements.insert(sql, statement);
    return statement;
}

// Reads the result to its end into memory, each row keyed by column name. Statements that return
// no rows give an empty list, which here means success. The statement is reset on both ways out,
// so it can be bound and run again.
DALResult<DAL::Rows> DAL::step(sqlite3_stmt *statement)
{
    Rows rows;
    for (;;) {
        const int rc = sqlite3_step(statement);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW) {
            // Taken before the reset, so that the message is that of the failed step.
            const DALError error = lastError();
            sqlite3_reset(statement);
            return error;
        }
        Row row;
        const int columns = sqlite3_column_count(statement);
        for (int c = 0; c < columns; ++c)
            row.insert(QString::fromUtf8(sqlite3_column_name(statement, c)), columnValue(statement, c));
        rows.append(std::move(row));
    }
    // Without the reset the next bind on this cached statement would be refused, and a finished
    // read could go on holding its lock.
    sqlite3_reset(statement);
    return rows;
}

// Binds the arguments to ?1, ?2 and so on in the order given, so they must match the numbers in
// the SQL text. For SQL_USER_VIDEO the user's id goes to ?1 and the clip's to ?2. Binding stops at
// the first failure, and the statement is then not run.
template<typename... Args> DALResult<DAL::Rows> DAL::run(const char *sql, const Args &...args)
{
    DALResult<sqlite3_stmt *> statement = prepare(sql);
    if (!statement)
        return DALError{statement.error()};
    [[maybe_unused]] int index = 0;
    bool bound = true;
    ((bound = bound && bindValue(statement.value(), ++index, args) == SQLITE_OK), ...);
    if (!bound) {
        const DALError error = lastError();
        sqlite3_clear_bindings(statement.value());
        return error;
    }
    return step(statement.value());
}

// Transactions do not nest: SQLite refuses a BEGIN inside another one, and that error comes back
// here with the outer transaction untouched.
DALResult<void> DAL::beginTransaction()
{
    if (DALResult<void> opened = open(); !opened)
        return opened;
    DALResult<Rows> result = run(SQL_BEGIN);
    return result ? DALResult<void>() : DALError{result.error()};
}

DALResult<void> DAL::commitTransaction()
{
    if (DALResult<void> opened = open(); !opened)
        return opened;
    DALResult<Rows> result = run(SQL_COMMIT);
    return result ? DALResult<void>() : DALError{result.error()};
}

DALResult<void> DAL::rollbackTransaction()
{
    if (DALResult<void> opened = open(); !opened)
        return opened;
    DALResult<Rows> result = run(SQL_ROLLBACK);
    return result ? DALResult<void>() : DALError{result.error()};
}

// Adds the user and a summary row for each clip of the group. It neither commits nor rolls back:
// after an error the caller must roll back, or a user without clip rows could be committed. The
// password is stored as given, and offline login unseals what is stored, so it has to arrive
// sealed.
DALResult<DAL::Rows> DAL::createUser(int remoteId, const QString &firstName, const QString &lastName,
                                     const QString &username, const QString &password, int userDeviceId,
                                     const QString &testGroupDescription, const HPTVideoGroup &videoGroup)
{
    if (DALResult<void> opened = open(); !opened)
        return DALError{opened.error()};
    if (!isInTransaction())
        return DALError{u"A user is created only inside a transaction"_s};
    DALResult<Rows> inserted = run(SQL_INSERT_USER, remoteId, firstName, lastName, username, password,
                                   userDeviceId, testGroupDescription);
    if (!inserted)
        return inserted;
    // Read at once, because the clip rows inserted next change the last row id.
    const qint64 userId = sqlite3_last_insert_rowid(m_db);

    const QList<int> videoIds = testModeVideoIdsOf(videoGroup);
    if (!videoIds.isEmpty()) {
        // One statement for all of the user's clip rows; its text depends only on their number.
        QByteArray sql = "INSERT INTO userVideos (userId, testModeVideoId) VALUES ";
        // ?1, the user's id, is shared by all rows, and the clips start at ?2. Three clips give
        // "(?1, ?2), (?1, ?3), (?1, ?4)".
        for (qsizetype i = 0; i < videoIds.size(); ++i)
            sql += (i ? ", (?1, ?" : "(?1, ?") + QByteArray::number(i + 2) + ')';
        sqlite3_stmt *statement = nullptr;
        // Prepared and finalized here rather than through prepare(), whose cache is meant for the
        // fixed texts and keeps its statements until close().
        if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &statement, nullptr) != SQLITE_OK)
            return lastError();
        bool bound = sqlite3_bind_int64(statement, 1, userId) == SQLITE_OK;
        for (qsizetype i = 0; bound && i < videoIds.size(); ++i)
            bound = bindValue(statement, int(i + 2), videoIds.at(i)) == SQLITE_OK;
        DALResult<Rows> rows = bound ? step(statement) : DALResult<Rows>(lastError());
        sqlite3_finalize(statement);
        if (!rows)
            return rows;
    }
    // Read back from the database, so the defaults of columns not given are included. The answer
    // holds every user with this remote id, lowest id first, not just the new one.
    return getUserByRemoteId(remoteId);
}

// Adds the summary rows that are missing, for one user or, without an id, for all of them, and
// returns how many were made. It can be called again at any time: rows that exist keep their
// summaries.
DALResult<int> DAL::createMissingUserVideos(const HPTVideoGroup &videoGroup, std::optional<int> userId)
{
    if (DALResult<void> opened = open(); !opened)
        return DALError{opened.error()};
    // Joins a transaction that is already open and leaves its end to the caller; otherwise all
    // rows are added in one of its own, or none.
    const bool manageTransaction = !isInTransaction();
    if (manageTransaction) {
        if (DALResult<void> begun = beginTransaction(); !begun)
            return DALError{begun.error()};
    }
    const auto fail = [&](const QString &message) -> DALResult<int> {
        return manageTransaction ? rollBackAfter(DALError{message}) : DALError{message};
    };
    int made = 0;
    for (const int videoId : testModeVideoIdsOf(videoGroup)) {
        DALResult<Rows> inserted = userId ? run(SQL_INSERT_MISSING_USER_VIDEO, videoId, *userId)
                                          : run(SQL_INSERT_MISSING_USER_VIDEOS, videoId);
        if (!inserted)
            return fail(inserted.error());
        // Counts the rows of the statement just run: with three users, one of whom already has the
        // clip, it adds 2.
        made += sqlite3_changes(m_db);
    }
    if (manageTransaction) {
        if (DALResult<Rows> committed = run(SQL_COMMIT); !committed)
            return fail(committed.error());
    }
    return made;
}

// Writes every field at once, so the caller must pass the unchanged ones too. An id that matches
// no user changes nothing and still counts as success.
DALResult<void> DAL::updateUserRecord(int id, int remoteId, const QString &firstName, const QString &lastName,
                                      const QString &username, const QString &password, int userDeviceId,
                                      const QString &testGroupDescription, qint64 lastSyncDate)
{
    if (DALResult<void> begun = beginTransaction(); !begun)
        return begun;
    DALResult<Rows> updated = run(SQL_UPDATE_USER, id, remoteId, firstName, lastName, username, password,
                                  userDeviceId, testGroupDescription, lastSyncDate);
    if (!updated)
        return rollBackAfter(DALError{updated.error()});
    if (DALResult<Rows> committed = run(SQL_COMMIT); !committed)
        return rollBackAfter(DALError{committed.error()});
    return {};
}

DALResult<DAL::Rows> DAL::getUserByRemoteId(int remoteId)
{
    if (DALResult<void> opened = open(); !opened)
        return DALError{opened.error()};
    return run(SQL_USERS_BY_REMOTE_ID, remoteId);
}

// SQL narrows the users by name and a positive device id; the password is compared here, because
// the table holds it only sealed. An empty list means that nobody matched, an error that the
// database could not be read.
DALResult<DAL::Rows> DAL::getUserByUsernamePassword(const QString &username, const QString &password)
{
    if (DALResult<void> opened = open(); !opened)
        return DALError{opened.error()};
    DALResult<Rows> candidates = run(SQL_USERS_FOR_OFFLINE_LOGIN, username);
    if (!candidates)
        return candidates;
    Rows matching;
    for (const Row &row : std::as_const(candidates.value())) {
        // A password that no longer unseals simply does not match.
        const std::optional<QString> stored = m_sealing.unseal(row.value(u"password"_s).toString());
        if (stored && *stored == password)
            matching.append(row);
    }
    return matching;
}

DALResult<DAL::Rows> DAL::getUserVideo(int userId, int testModeVideoId)
{
    if (DALResult<void> opened = open(); !opened)
        return DALError{opened.error()};
    return run(SQL_USER_VIDEO, userId, testModeVideoId);
}

// Stores one attempt and, if asked, the clip's summary, both or neither, and returns the attempt's
// local id. It begins its own transaction, so it cannot be called inside another.
DALResult<int> DAL::insertVideoAttempt(int userId, int testModeVideoId, int score, const QString &clicks,
                                       bool hasCheated, const QDateTime &attemptDate,
                                       bool updateUserVideoLatest, int remoteId)
{
    if (DALResult<void> begun = beginTransaction(); !begun)
        return DALError{begun.error()};
    DALResult<Rows> userVideo = getUserVideo(userId, testModeVideoId);
    if (!userVideo)
        return rollBackAfter(DALError{userVideo.error()});
    DALResult<Rows> inserted = run(SQL_INSERT_ATTEMPT, userVideoIdOf(userVideo.value()), score, clicks,
                                   hasCheated, DateUtils::dateTimeToInt(attemptDate), remoteId);
    if (!inserted)
        return rollBackAfter(DALError{inserted.error()});
    const int attemptId = int(sqlite3_last_insert_rowid(m_db));
    if (updateUserVideoLatest) {
        // The parameter of the same name hides the method, hence "this->". The false keeps the
        // refresh in the transaction begun above, where a second BEGIN would fail, and leaves the
        // rollback to this method.
        if (DALResult<void> refreshed = this->updateUserVideoLatest(userId, testModeVideoId, false);
            !refreshed)
            return rollBackAfter(DALError{refreshed.error()});
    }
    if (DALResult<Rows> committed = run(SQL_COMMIT); !committed)
        return rollBackAfter(DALError{committed.error()});
    return attemptId;
}

// An unknown id is not an error: the result is then a success that holds no row.
DALResult<std::optional<DAL::Row>> DAL::getVideoAttempt(int attemptId)
{
    if (DALResult<void> opened = open(); !opened)
        return DALError{opened.error()};
    DALResult<Rows> rows = run(SQL_ATTEMPT_BY_ID, attemptId);
    if (!rows)
        return DALError{rows.error()};
    return rows->isEmpty() ? std::optional<Row>() : std::optional<Row>(rows->first());
}

// Finds the clip's summary row first, as attempts refer to that row and not to the user. Latest
// goes by the attempt date, not by the order of storing, so an older attempt pulled later does not
// replace a newer one.
DALResult<std::optional<DAL::Row>> DAL::getLastVideoAttempt(int userId, int testModeVideoId)
{
    DALResult<Rows> userVideo = getUserVideo(userId, testModeVideoId);
    if (!userVideo)
        return DALError{userVideo.error()};
    DALResult<Rows> latest = run(SQL_LATEST_ATTEMPT, userVideoIdOf(userVideo.value()));
    if (!latest)
        return DALError{latest.error()};
    if (latest->isEmpty())
        return std::optional<Row>();
    return std::optional<Row>(latest->first());
}

// Copies score, taps, cheating mark and date of the latest attempt into the summary row. The row
// is worked out anew from the attempts each time, so repeating the call gives the same result.
// Pass false for manageTransaction when a transaction is already open.
DALResult<void> DAL::updateUserVideoLatest(int userId, int testModeVideoId, bool manageTransaction)
{
    if (manageTransaction) {
        if (DALResult<void> begun = beginTransaction(); !begun)
            return begun;
    }
    // Only the transaction this call began is this call's to roll back.
    const auto fail = [&](const QString &message) -> DALResult<void> {
        return manageTransaction ? rollBackAfter(DALError{message}) : DALError{message};
    };
    DALResult<std::optional<Row>> latest = getLastVideoAttempt(userId, testModeVideoId);
    if (!latest)
        return fail(latest.error());
    // Treated as a failure so that a summary is never overwritten with zeros from a missing
    // attempt.
    if (!latest.value())
        return fail(u"The clip has no attempt to summarise"_s);
    const Row &attempt = *latest.value();
    DALResult<Rows> updated =
        run(SQL_UPDATE_SUMMARY, userId, testModeVideoId, attempt.value(u"score"_s).toInt(),
            attempt.value(u"clicks"_s).toString(), attempt.value(u"hasCheated"_s).toBool(),
            attempt.value(u"attemptDate"_s).toLongLong());
    if (!updated)
        return fail(updated.error());
    if (manageTransaction) {
        if (DALResult<Rows> committed = run(SQL_COMMIT); !committed)
            return fail(committed.error());
    }
    return {};
}

// Oldest local id first. The attempts carry their local ids, which setVideoAttemptsHaveUploaded()
// needs to mark them after the push.
DALResult<QList<VideoAttempt>> DAL::getVideosToUploadToServerForUser(int userId)
{
    if (DALResult<void> opened = open(); !opened)
        return DALError{opened.error()};
    DALResult<Rows> rows = run(SQL_UNSENT_ATTEMPTS, userId, LOCAL_REMOTE_ID, 0);
    if (!rows)
        return DALError{rows.error()};
    QList<VideoAttempt> attempts;
    attempts.reserve(rows->size());
    for (const Row &row : std::as_const(rows.value()))
        attempts.append(VideoAttempt::GetFromSqlDataObject(row));
    return attempts;
}

// Marks all of them or none. If it fails, they remain unsent and go up again with the next push.
DALResult<void> DAL::setVideoAttemptsHaveUploaded(const QList<VideoAttempt> &attempts)
{
    if (DALResult<void> begun = beginTransaction(); !begun)
        return begun;
    for (const VideoAttempt &attempt : attempts) {
        if (DALResult<Rows> marked = run(SQL_MARK_UPLOADED, attempt.id, 1); !marked)
            return rollBackAfter(DALError{marked.error()});
    }
    if (DALResult<Rows> committed = run(SQL_COMMIT); !committed)
        return rollBackAfter(DALError{committed.error()});
    return {};
}

// 0 for a user with nothing recorded as well as for an unknown id.
DALResult<int> DAL::getHighestVideoAttemptRemoteIdForUserId(int userId)
{
    if (DALResult<void> opened = open(); !opened)
        return DALError{opened.error()};
    DALResult<Rows> rows = run(SQL_HIGHEST_REMOTE_ID, userId);
    if (!rows)
        return DALError{rows.error()};
    return rows->isEmpty() ? 0 : rows->first().value(u"highest"_s).toInt();
}

// A single statement without a BEGIN of its own, so it works inside an open transaction as well as
// outside. An id that is not higher changes nothing and is no error.
DALResult<void> DAL::raiseHighestVideoAttemptRemoteIdForUserId(int userId, int remoteId)
{
    if (DALResult<void> opened = open(); !opened)
        return DALError{opened.error()};
    if (DALResult<Rows> raised = run(SQL_RAISE_HIGHEST_REMOTE_ID, userId, remoteId); !raised)
        return DALError{raised.error()};
    return {};
}

// Stores one batch in one transaction and returns the clips that gained an attempt, each once, in
// the order first met. Their summaries are not refreshed here; that is left to the caller. In
// these attempts the id is the service's, unlike in those read for upload, where it is the local
// one.
DALResult<QList<int>> DAL::insertPulledVideoAttempts(int userId, const QList<VideoAttempt> &attempts,
                                                     const QSet<int> &catalogueClips)
{
    if (DALResult<void> begun = beginTransaction(); !begun)
        return DALError{begun.error()};
    QList<int> touched;
    for (const VideoAttempt &attempt : attempts) {
        // Attempts at clips outside the given set are passed over without an error, so that one of
        // them does not fail the whole batch.
        if (!catalogueClips.contains(attempt.testModeVideoId))
            continue;
        DALResult<Rows> userVideo = getUserVideo(userId, attempt.testModeVideoId);
        if (!userVideo)
            return rollBackAfter(DALError{userVideo.error()});
        // The summary row is made before the attempt, which needs its id to refer to. It is then
        // read back through the same query as an existing one.
        if (userVideo->isEmpty()) {
            if (DALResult<Rows> made = run(SQL_INSERT_USER_VIDEO, userId, attempt.testModeVideoId); !made)
                return rollBackAfter(DALError{made.error()});
            userVideo = getUserVideo(userId, attempt.testModeVideoId);
            if (!userVideo)
                return rollBackAfter(DALError{userVideo.error()});
        }
        const int userVideoId = userVideoIdOf(userVideo.value());
        DALResult<Rows> held = run(SQL_SAME_ATTEMPT, userVideoId, attempt.attemptDate, attempt.score,
                                   attempt.clicks, attempt.hasCheated);
        if (!held)
            return rollBackAfter(DALError{held.error()});
        // Nothing new was stored, so the clip is not reported as touched on account of this
        // attempt. The first copy also keeps its own remote id, which for one made on this device
        // is LOCAL_REMOTE_ID.
        if (!held->isEmpty())
            continue;
        DALResult<Rows> inserted = run(SQL_INSERT_ATTEMPT, userVideoId, attempt.score, attempt.clicks,
                                       attempt.hasCheated, attempt.attemptDate, attempt.id);
        if (!inserted)
            return rollBackAfter(DALError{inserted.error()});
        if (!touched.contains(attempt.testModeVideoId))
            touched.append(attempt.testModeVideoId);
    }
    if (DALResult<Rows> committed = run(SQL_COMMIT); !committed)
        return rollBackAfter(DALError{committed.error()});
    return touched;
}

// Stores the test and its clips together or not at all, and returns the new test's id. The id in
// the record passed in is not used.
DALResult<int> DAL::insertMockTest(const MockTestRecord &record)
{
    if (DALResult<void> begun = beginTransaction(); !begun)
        return DALError{begun.error()};
    DALResult<Rows> inserted =
        run(SQL_INSERT_MOCK_TEST, record.userId, record.testDate, record.testGroupDescription,
            record.totalScore, record.maxScore, record.passMark, record.passed);
    if (!inserted)
        return rollBackAfter(DALError{inserted.error()});
    // Read before the loop, since each clip inserted may change the last row id, and all clips
    // need the test's.
    const int id = int(sqlite3_last_insert_rowid(m_db));
    for (qsizetype i = 0; i < record.clips.size(); ++i) {
        const MockTestClip &clip = record.clips.at(i);
        // The position is the clip's index from 0. It is half of the table's primary key and
        // restores the order when the test is read.
        DALResult<Rows> clipInserted = run(SQL_INSERT_MOCK_TEST_CLIP, id, int(i), clip.testModeVideoId,
                                           clip.attemptId, clip.score, clip.hasCheated);
        if (!clipInserted)
            return rollBackAfter(DALError{clipInserted.error()});
    }
    if (DALResult<Rows> committed = run(SQL_COMMIT); !committed)
        return rollBackAfter(DALError{committed.error()});
    return id;
}

// Turns rows of mockTests into records, with one more query per test for its clips. Needs an open
// connection, which both callers see to. If the clips of one test cannot be read, the whole call
// fails rather than give a test with clips missing.
DALResult<QList<MockTestRecord>> DAL::readMockTests(const Rows &tests)
{
    QList<MockTestRecord> records;
    records.reserve(tests.size());
    for (const Row &row : tests) {
        MockTestRecord record;
        record.id = row.value(u"id"_s).toInt();
        record.userId = row.value(u"userId"_s).toInt();
        record.testDate = row.value(u"testDate"_s).toLongLong();
        record.testGroupDescription = row.value(u"testGroupDescription"_s).toString();
        record.totalScore = row.value(u"totalScore"_s).toInt();
        record.maxScore = row.value(u"maxScore"_s).toInt();
        record.passMark = row.value(u"passMark"_s).toInt();
        record.passed = row.value(u"passed"_s).toBool();
        // Safe to run inside this loop because the test rows are already in memory and no other
        // statement is being stepped.
        DALResult<Rows> clips = run(SQL_MOCK_TEST_CLIPS, record.id);
        if (!clips)
            return DALError{clips.error()};
        for (const Row &clip : std::as_const(clips.value()))
            record.clips.append({clip.value(u"testModeVideoId"_s).toInt(), clip.value(u"attemptId"_s).toInt(),
                                 clip.value(u"score"_s).toInt(), clip.value(u"hasCheated"_s).toBool()});
        records.append(std::move(record));
    }
    return records;
}

DALResult<QList<MockTestRecord>> DAL::getMockTestsForUser(int userId)
{
    if (DALResult<void> opened = open(); !opened)
        return DALError{opened.error()};
    DALResult<Rows> tests = run(SQL_MOCK_TESTS_OF_USER, userId);
    if (!tests)
        return DALError{tests.error()};
    return readMockTests(tests.value());
}

// Goes through the same reader as the list, with at most one row since the id is the primary key.
// No such test is a success without a record.
DALResult<std::optional<MockTestRecord>> DAL::getMockTest(int id)
{
    if (DALResult<void> opened = open(); !opened)
        return DALError{opened.error()};
    DALResult<Rows> tests = run(SQL_MOCK_TEST, id);
    if (!tests)
        return DALError{tests.error()};
    DALResult<QList<MockTestRecord>> records = readMockTests(tests.value());
    if (!records)
        return DALError{records.error()};
    return records->isEmpty() ? std::optional<MockTestRecord>()
                              : std::optional<MockTestRecord>(records->first());
}

// Works without the database, so it does not open it; the caller stores the sealed text.
DALResult<QString> DAL::sealPassword(const QString &password)
{
    return m_sealing.seal(password);
}

// A password that cannot be unsealed is an error here, where the caller needs the clear text,
// while getUserByUsernamePassword() only counts it as no match.
DALResult<QString> DAL::unsealPassword(const QString &sealed)
{
    std::optional<QString> clear = m_sealing.unseal(sealed);
    if (!clear)
        return DALError{u"The stored password can no longer be unsealed"_s};
    return *clear;
}
