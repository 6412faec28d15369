#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

// The service's own SQLite file: accounts, the devices registered to them, and the attempts those
// devices pushed. One connection shared by the server's threads, so every call holds the lock.
// Database failures throw std::runtime_error carrying SQLite's message.
class ServiceStore
{
public:
    struct Account
    {
        std::int64_t id = 0;
        std::string username;
        std::string passwordHash;
        std::string firstName;
        std::string lastName;
        std::string testGroupDescription;
    };

    struct Attempt
    {
        std::int64_t id = 0;
        std::int64_t accountId = 0;
        std::int64_t deviceId = 0;
        std::int64_t localId = 0;
        std::int64_t testModeVideoId = 0;
        std::int64_t score = 0;
        std::string clicks;
        bool hasCheated = false;
        std::int64_t attemptDate = 0;
    };

    ServiceStore() = default;
    ServiceStore(const ServiceStore &) = delete;
    ServiceStore &operator=(const ServiceStore &) = delete;
    ~ServiceStore();

    void open(const std::string &file);

    // Seeding is idempotent: accounts are replaced by id, attempts kept once per device and local id,
    // and each attempt's device is registered to its account.
    void seed(const std::vector<Account> &accounts, const std::vector<Attempt> &attempts);

    // Users who may fetch video files and nothing else, such as the demo's local account: they are
    // no accounts, so no account request lists them. Replaced by user name.
    void seedVideoFileUsers(const std::vector<std::pair<std::string, std::string>> &usernamesAndHashes);

    std::vector<Account> accountsOf(const std::string &username);
    std::optional<std::string> videoFileUserHash(const std::string &username);
    // The password hash of the account with the lowest id, if there is an account.
    std::optional<std::string> firstPasswordHash();
    std::optional<std::int64_t> accountOfDevice(std::int64_t deviceId);
    std::int64_t createDevice(std::int64_t accountId);
    // All or nothing; an attempt whose device and local id are already stored is left as it is,
    // unless storeRepeats: then it is stored again, as a new attempt, as a service without that
    // check would.
    void storeAttempts(std::int64_t accountId, std::int64_t deviceId, const std::vector<Attempt> &attempts,
                       bool storeRepeats = false);
    // The account's attempts with an id above afterId that another device pushed, by ascending id.
    std::vector<Attempt> attemptsOf(std::int64_t accountId, std::int64_t afterId, std::int64_t exceptDevice);
    std::vector<Attempt> allAttempts();

private:
    class Statement;

    void execute(const char *sql);
    void insertAttempt(std::int64_t accountId, std::int64_t deviceId, const Attempt &attempt,
                       bool storeRepeats);
    std::vector<Attempt> readAttempts(Statement &statement);
    [[noreturn]] void fail(const std::string &what) const;

    std::mutex m_mutex;
    sqlite3 *m_db = nullptr;
};
