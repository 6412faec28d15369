/*
 * Keeps accounts, video file users, devices and attempts in one SQLite database. Public calls
 * other than the destructor take m_mutex and then use the single connection, so they run one at a
 * time; the private helpers take no lock and rely on the caller holding it. Queries go through
 * Statement, which binds, steps and reads columns, and SQLite errors it meets end in fail, which
 * throws. Writes of several rows run inside a Transaction, so an exception on the way undoes them.
 * open has to come before any other call, since it sets the connection and creates the tables.
 */
#include "ServiceStore.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

// One prepared statement with bound parameters, finalised when it goes out of scope.
class ServiceStore::Statement
{
public:
    // If preparing fails, fail throws out of the constructor and the destructor does not run;
    // SQLite leaves the statement null then, so there is nothing to finalise.
    Statement(const ServiceStore &store, const char *sql) : m_store(store)
    {
        if (sqlite3_prepare_v2(store.m_db, sql, -1, &m_statement, nullptr) != SQLITE_OK)
            store.fail(sql);
    }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    ~Statement() { sqlite3_finalize(m_statement); }

    // Parameters count from 1, as in ?1, while the result columns below count from 0. Returning
    // the statement lets binds and the final step be chained on a temporary.
    Statement &bind(int index, std::int64_t value)
    {
        check(sqlite3_bind_int64(m_statement, index, value));
        return *this;
    }
    Statement &bind(int index, const std::string &value)
    {
        // SQLITE_TRANSIENT makes SQLite copy the text at once, so the string may go away before
        // step runs.
        check(sqlite3_bind_text(m_statement, index, value.data(), static_cast<int>(value.size()),
                                SQLITE_TRANSIENT));
        return *this;
    }
    // True while a row is at hand.
    bool step()
    {
        // An INSERT returns no rows here, so one step runs it to its end; a SELECT is stepped
        // until this gives false.
        const int result = sqlite3_step(m_statement);
        if (result == SQLITE_ROW)
            return true;
        if (result != SQLITE_DONE)
            m_store.fail("step");
        return false;
    }
    std::int64_t integer(int column) const { return sqlite3_column_int64(m_statement, column); }
    std::string text(int column) const
    {
        // A null column reads as an empty string. The length is asked for after the text, so it
        // fits the UTF-8 form and keeps embedded zero bytes.
        const auto *value = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
        return value ? std::string(value, static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column)))
                     : std::string();
    }

private:
    void check(int result) const
    {
        if (result != SQLITE_OK)
            m_store.fail("bind");
    }

    const ServiceStore &m_store;
    sqlite3_stmt *m_statement = nullptr;
};

namespace {

// Rolls back unless committed, so a failure half way leaves nothing stored.
class Transaction
{
public:
    // Only takes charge of a transaction already begun, so BEGIN has to succeed first; otherwise
    // the destructor would roll back something that never started.
    explicit Transaction(sqlite3 *db) : m_db(db) {}
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    ~Transaction()
    {
        // The result is ignored because a destructor that runs during an exception must not throw
        // another.
        if (!m_committed)
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void committed() { m_committed = true; }

private:
    sqlite3 *m_db;
    bool m_committed = false;
};

// readAttempts reads these columns by position, so their order must match its indexes.
constexpr const char *ATTEMPT_COLUMNS =
    "id, accountId, deviceId, localId, testModeVideoId, score, clicks, hasCheated, attemptDate";

// The file holds password hashes: it is made for its owner alone whatever the umask, in a folder of
// the owner's own when the folder is new, and a file made before is closed to others too. SQLite gives
// its journal the database file's mode.
void keepPrivate(const std::string &file)
{
    // A bare file name has an empty parent path, and then there is no folder to create. A folder
    // that already exists keeps its permissions.
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    if (!folder.empty() && !std::filesystem::exists(folder)) {
        std::filesystem::create_directories(folder);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    }
    // The mode given to open counts only when the file is created, and the umask can narrow it;
    // fchmod then sets it exactly, for an older file too.
    const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (descriptor < 0 || ::fchmod(descriptor, S_IRUSR | S_IWUSR) != 0) {
        // The reason is copied before close, which may overwrite errno.
        const std::string reason = std::strerror(errno);
        if (descriptor >= 0)
            ::close(descriptor);
        throw std::runtime_error(file + ": " + reason);
    }
    ::close(descriptor);
}

} // namespace

ServiceStore::~ServiceStore()
{
    // Closing a null handle does nothing, so a store that was never opened can be destroyed as
    // well.
    sqlite3_close(m_db);
}

void ServiceStore::open(const std::string &file)
{
    std::lock_guard lock(m_mutex);
    keepPrivate(file);
    // SQLite usually hands back a handle even when opening fails; fail reads its message, and the
    // destructor closes it.
    if (sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
        fail(file);
    // SQLite keeps this setting per connection, not in the file, so it is needed at each open for
    // the REFERENCES clauses to be enforced.
    execute("PRAGMA foreign_keys = ON");
    // A commit then syncs one file once instead of a journal and the database in turn: every push
    // commits under the one lock, so its syncs bound how many devices the service keeps up with.
    execute("PRAGMA journal_mode = WAL");
    execute("CREATE TABLE IF NOT EXISTS accounts ("
            " id INTEGER PRIMARY KEY, username TEXT NOT NULL, passwordHash TEXT NOT NULL,"
            " firstName TEXT NOT NULL, lastName TEXT NOT NULL, testGroupDescription TEXT NOT NULL)");
    execute("CREATE INDEX IF NOT EXISTS accountsByUsername ON accounts (username)");
    execute(
        "CREATE TABLE IF NOT EXISTS videoFileUsers (username TEXT PRIMARY KEY, passwordHash TEXT NOT NULL)");
    execute("CREATE TABLE IF NOT EXISTS devices ("
            " id INTEGER PRIMARY KEY AUTOINCREMENT, accountId INTEGER NOT NULL REFERENCES accounts (id))");
    // AUTOINCREMENT never gives an id twice, even after rows are deleted, so a reader can go on
    // from the last id it saw. The UNIQUE pair is what lets insertAttempt recognise an attempt
    // that a device sends again.
    execute("CREATE TABLE IF NOT EXISTS attempts ("
            " id INTEGER PRIMARY KEY AUTOINCREMENT,"
            " accountId INTEGER NOT NULL REFERENCES accounts (id),"
            " deviceId INTEGER NOT NULL REFERENCES devices (id), localId INTEGER NOT NULL,"
            " testModeVideoId INTEGER NOT NULL, score INTEGER NOT NULL, clicks TEXT NOT NULL,"
            " hasCheated INTEGER NOT NULL, attemptDate INTEGER NOT NULL, UNIQUE (deviceId, localId))");
}

// Can run again on a filled database: accounts are updated in place by id, existing devices stay,
// and attempts whose device and local id are already stored are skipped. Accounts go first because
// devices and attempts refer to them.
void ServiceStore::seed(const std::vector<Account> &accounts, const std::vector<Attempt> &attempts)
{
    std::lock_guard lock(m_mutex);
    // IMMEDIATE takes the write lock at the start, so a conflict with another connection shows
    // here rather than after some rows are written.
    execute("BEGIN IMMEDIATE");
    Transaction transaction(m_db);
    for (const Account &account : accounts) {
        Statement(*this, "INSERT INTO accounts (id, username, passwordHash, firstName, lastName,"
                         " testGroupDescription) VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT (id) DO UPDATE"
                         " SET username = ?2, passwordHash = ?3, firstName = ?4, lastName = ?5,"
                         " testGroupDescription = ?6")
            .bind(1, account.id)
            .bind(2, account.username)
            .bind(3, account.passwordHash)
            .bind(4, account.firstName)
            .bind(5, account.lastName)
            .bind(6, account.testGroupDescription)
            .step();
    }
    for (const Attempt &attempt : attempts) {
        Statement(*this, "INSERT OR IGNORE INTO devices (id, accountId) VALUES (?1, ?2)")
            .bind(1, attempt.deviceId)
            .bind(2, attempt.accountId)
            .step();
        // The insert above leaves an existing device untouched, so its owner is read back. If
        // device 3 belongs to account 1 and the attempt names account 2, the throw rolls back the
        // whole seed.
        Statement owner(*this, "SELECT accountId FROM devices WHERE id = ?1");
        owner.bind(1, attempt.deviceId);
        if (!owner.step() || owner.integer(0) != attempt.accountId)
            throw std::runtime_error("seed: device " + std::to_string(attempt.deviceId) +
                                     " belongs to another account");
        // The attempt's own id is not used; the database assigns one.
        insertAttempt(attempt.accountId, attempt.deviceId, attempt, false);
    }
    execute("COMMIT");
    // Comes after COMMIT has succeeded: if COMMIT throws, the transaction still counts as open and
    // is rolled back.
    transaction.committed();
}

void ServiceStore::seedVideoFileUsers(
    const std::vector<std::pair<std::string, std::string>> &usernamesAndHashes)
{
    std::lock_guard lock(m_mutex);
    execute("BEGIN IMMEDIATE");
    Transaction transaction(m_db);
    for (const auto &[username, passwordHash] : usernamesAndHashes) {
        Statement(*this, "INSERT INTO videoFileUsers (username, passwordHash) VALUES (?1, ?2)"
                         " ON CONFLICT (username) DO UPDATE SET passwordHash = ?2")
            .bind(1, username)
            .bind(2, passwordHash)
            .step();
    }
    execute("COMMIT");
    transaction.committed();
}

std::optional<std::string> ServiceStore::videoFileUserHash(const std::string &username)
{
    std::lock_guard lock(m_mutex);
    Statement select(*this, "SELECT passwordHash FROM videoFileUsers WHERE username = ?1");
    select.bind(1, username);
    if (!select.step())
        return std::nullopt;
    return select.text(0);
}

// Several accounts may share a user name, as its index is not unique; they come in id order, and
// an unknown name gives an empty list.
std::vector<ServiceStore::Account> ServiceStore::accountsOf(const std::string &username)
{
    std::lock_guard lock(m_mutex);
    Statement select(*this, "SELECT id, username, passwordHash, firstName, lastName, testGroupDescription"
                            " FROM accounts WHERE username = ?1 ORDER BY id");
    select.bind(1, username);
    std::vector<Account> accounts;
    while (select.step()) {
        accounts.push_back(Account{select.integer(0), select.text(1), select.text(2), select.text(3),
                                   select.text(4), select.text(5)});
    }
    return accounts;
}

std::optional<std::string> ServiceStore::firstPasswordHash()
{
    std::lock_guard lock(m_mutex);
    Statement select(*this, "SELECT passwordHash FROM accounts ORDER BY id LIMIT 1");
    if (!select.step())
        return std::nullopt;
    return select.text(0);
}

std::optional<std::int64_t> ServiceStore::accountOfDevice(std::int64_t deviceId)
{
    std::lock_guard lock(m_mutex);
    Statement select(*this, "SELECT accountId FROM devices WHERE id = ?1");
    select.bind(1, deviceId);
    if (!select.step())
        return std::nullopt;
    return select.integer(0);
}

std::int64_t ServiceStore::createDevice(std::int64_t accountId)
{
    std::lock_guard lock(m_mutex);
    Statement(*this, "INSERT INTO devices (accountId) VALUES (?1)").bind(1, accountId).step();
    // The row id belongs to the connection's latest insert, so it has to be read under the same
    // lock as the INSERT.
    return sqlite3_last_insert_rowid(m_db);
}

// Stores all of the attempts or none. The account and device come from the arguments, not from the
// fields inside each attempt.
void ServiceStore::storeAttempts(std::int64_t accountId, std::int64_t deviceId,
                                 const std::vector<Attempt> &attempts, bool storeRepeats)
{
    std::lock_guard lock(m_mutex);
    execute("BEGIN IMMEDIATE");
    Transaction transaction(m_db);
    for (const Attempt &attempt : attempts)
        insertAttempt(accountId, deviceId, attempt, storeRepeats);
    execute("COMMIT");
    transaction.committed();
}

// afterId is exclusive: 7 brings ids from 8 up, and 0 brings them all, as generated ids start at
// 1. An exceptDevice that matches no device leaves nothing out.
std::vector<ServiceStore::Attempt> ServiceStore::attemptsOf(std::int64_t accountId, std::int64_t afterId,
                                                            std::int64_t exceptDevice)
{
    std::lock_guard lock(m_mutex);
    // The joined string lives until the end of this declaration, which is long enough because the
    // constructor prepares the statement straight away.
    Statement select(*this, (std::string("SELECT ") + ATTEMPT_COLUMNS +
                             " FROM attempts WHERE accountId = ?1 AND id > ?2 AND deviceId != ?3 ORDER BY id")
                                .c_str());
    select.bind(1, accountId).bind(2, afterId).bind(3, exceptDevice);
    return readAttempts(select);
}

std::vector<ServiceStore::Attempt> ServiceStore::allAttempts()
{
    std::lock_guard lock(m_mutex);
    Statement select(*this,
                     (std::string("SELECT ") + ATTEMPT_COLUMNS + " FROM attempts ORDER BY id").c_str());
    return readAttempts(select);
}

void ServiceStore::execute(const char *sql)
{
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(sql);
}

void ServiceStore::insertAttempt(std::int64_t accountId, std::int64_t deviceId, const Attempt &attempt,
                                 bool storeRepeats)
{
    // A repeat takes a local id of its own below every real one, which the (device, local id)
    // check lets through.
    Statement(*this,
              storeRepeats
                  ? "INSERT INTO attempts (accountId, deviceId, localId, testModeVideoId, score, clicks,"
                    " hasCheated, attemptDate) SELECT ?1, ?2, CASE WHEN EXISTS (SELECT 1 FROM attempts"
                    " WHERE deviceId = ?2 AND localId = ?3) THEN (SELECT min(min(localId), 0) - 1 FROM"
                    " attempts) ELSE ?3 END, ?4, ?5, ?6, ?7, ?8"
                  : "INSERT OR IGNORE INTO attempts (accountId, deviceId, localId, testModeVideoId, score,"
                    " clicks, hasCheated, attemptDate) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)")
        .bind(1, accountId)
        .bind(2, deviceId)
        .bind(3, attempt.localId)
        .bind(4, attempt.testModeVideoId)
        .bind(5, attempt.score)
        .bind(6, attempt.clicks)
        .bind(7, std::int64_t{attempt.hasCheated})
        .bind(8, attempt.attemptDate)
        .step();
}

std::vector<ServiceStore::Attempt> ServiceStore::readAttempts(Statement &statement)
{
    std::vector<Attempt> attempts;
    while (statement.step()) {
        // The braces fill Attempt by position, so its fields, ATTEMPT_COLUMNS and these indexes
        // have to change together.
        attempts.push_back(Attempt{statement.integer(0), statement.integer(1), statement.integer(2),
                                   statement.integer(3), statement.integer(4), statement.integer(5),
                                   statement.text(6), statement.integer(7) != 0, statement.integer(8)});
    }
    return attempts;
}

// Never returns, so callers need no path after it. It has to run before another call on the
// connection replaces SQLite's last error message.
void ServiceStore::fail(const std::string &what) const
{
    throw std::runtime_error(what + ": " + (m_db ? sqlite3_errmsg(m_db) : "no database"));
}
