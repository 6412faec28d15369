/*
 * Decides logins by sending password hashes through one gate, verify, which blocks a caller until
 * fewer than m_hashLimit hashes are running. A login first asks backsOff, then verifies, then
 * reports its outcome to remember, which sets the time that the next backsOff compares with the
 * clock. matches uses the same gate but leaves out the failure bookkeeping. One mutex guards the
 * failures and the counters, and it is released while a hash runs.
 */
#include "LoginGuard.h"

#include "PasswordHasher.h"

#include <algorithm>

LoginGuard::LoginGuard(std::string standIn, int hashLimit)
    : m_standIn(std::move(standIn)), m_hashLimit(hashLimit)
{}

LoginGuard::Login LoginGuard::verified(const std::string &username,
                                       std::vector<ServiceStore::Account> accounts,
                                       const std::string &password)
{
    if (backsOff(username))
        return Login{{}, false};
    if (accounts.empty()) {
        verify(m_standIn, password, true);
        remember(username, false);
        return Login{{}, true};
    }
    std::vector<ServiceStore::Account> verifiedAccounts;
    std::map<std::string, bool> verdicts;
    for (ServiceStore::Account &account : accounts) {
        // try_emplace inserts only a hash not seen yet, so three accounts with two distinct hashes
        // cost two verifications.
        const auto [verdict, fresh] = verdicts.try_emplace(account.passwordHash, false);
        if (fresh)
            verdict->second = verify(account.passwordHash, password, true);
        if (verdict->second)
            verifiedAccounts.push_back(std::move(account));
    }
    remember(username, !verifiedAccounts.empty());
    return Login{std::move(verifiedAccounts), true};
}

bool LoginGuard::matches(const std::vector<ServiceStore::Account> &accounts, const std::string &password)
{
    return std::any_of(accounts.begin(), accounts.end(),
                       [this, &password](const ServiceStore::Account &account) {
                           return verify(account.passwordHash, password, false);
                       });
}

void LoginGuard::reset()
{
    std::lock_guard lock(m_mutex);
    m_failures.clear();
    // Hashes still running count towards the new peak; the total in m_hashes is kept.
    m_peakHashes = m_hashesRunning;
}

LoginGuard::Counts LoginGuard::counts()
{
    std::lock_guard lock(m_mutex);
    return Counts{m_hashLimit, m_peakHashes, m_hashes};
}

bool LoginGuard::backsOff(const std::string &username)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_failures.find(username);
    return found != m_failures.end() && Clock::now() < found->second.until;
}

void LoginGuard::remember(const std::string &username, bool succeeded)
{
    std::lock_guard lock(m_mutex);
    if (succeeded) {
        m_failures.erase(username);
        return;
    }
    const Clock::time_point now = Clock::now();
    if (m_failures.size() >= REMEMBERED_NAMES && !m_failures.contains(username))
        std::erase_if(m_failures, [now](const auto &entry) { return entry.second.until <= now; });
    // If the names left are all still backing off, a new one goes unrecorded, which keeps the map
    // at its bound.
    if (m_failures.size() >= REMEMBERED_NAMES && !m_failures.contains(username))
        return;
    Failures &failures = m_failures[username];
    ++failures.count;
    if (failures.count >= FREE_FAILURES) {
        // The 5th failure sets 1 second, the 6th 2 and the 13th 256; the 14th would give 512 and
        // is held at 300. At most 16 doublings keep the shift within an int however high the count
        // goes.
        const int doublings = std::min(failures.count - FREE_FAILURES, 16);
        failures.until =
            now + std::min<Clock::duration>(std::chrono::seconds(1) * (1 << doublings), LONGEST_BACK_OFF);
    }
}

bool LoginGuard::verify(const std::string &hash, const std::string &password, bool counted)
{
    {
        std::unique_lock lock(m_mutex);
        m_hashFreed.wait(lock, [this] { return m_hashesRunning < m_hashLimit; });
        ++m_hashesRunning;
        m_hashes += counted ? 1 : 0;
        m_peakHashes = std::max(m_peakHashes, m_hashesRunning);
    }
    const bool verifies = PasswordHasher::verify(hash, password);
    {
        std::lock_guard lock(m_mutex);
        --m_hashesRunning;
    }
    m_hashFreed.notify_one();
    return verifies;
}
