#pragma once

#include "ServiceStore.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// Checks passwords so that guessing them is slow and says nothing else: a user name without accounts
// costs the same hash as one with, against a stand-in; failed logins back off per user name (every
// client shares the loopback address, so an address says nothing); and no more hashes run at once than
// there are cores, as each holds its memory cost while it runs. The others wait, at most one per server
// worker.
class LoginGuard
{
public:
    using Clock = std::chrono::steady_clock;

    // Failures past which a user name backs off, from one second, doubling with each further failure.
    static constexpr int FREE_FAILURES = 5;
    static constexpr std::chrono::seconds LONGEST_BACK_OFF{300};
    // User names whose failures are remembered; past that the ones not backed off are forgotten.
    static constexpr std::size_t REMEMBERED_NAMES = 10000;

    struct Counts
    {
        int hashLimit = 0;
        int peakHashes = 0;      // the most hashes that ran at once
        std::int64_t hashes = 0; // hashes run since the start
    };

    // `standIn` is a hash of nothing anyone knows, made at the accounts' cost.
    LoginGuard(std::string standIn, int hashLimit);

    struct Login
    {
        std::vector<ServiceStore::Account> accounts;
        bool checked = false; // false while the user name backs off: nothing was verified
    };

    // The accounts whose password hash this password verifies; each distinct hash is verified once.
    // None while the user name backs off, without verifying anything.
    Login verified(const std::string &username, std::vector<ServiceStore::Account> accounts,
                   const std::string &password);
    // Whether the password verifies for any of the accounts, leaving the failures and counts alone.
    bool matches(const std::vector<ServiceStore::Account> &accounts, const std::string &password);

    // Forgets every failure and the peak, for tests.
    void reset();
    Counts counts();

private:
    struct Failures
    {
        int count = 0;
        Clock::time_point until;
    };

    bool backsOff(const std::string &username);
    void remember(const std::string &username, bool succeeded);
    bool verify(const std::string &hash, const std::string &password, bool counted);

    const std::string m_standIn;
    std::mutex m_mutex;
    std::map<std::string, Failures> m_failures;
    std::condition_variable m_hashFreed;
    const int m_hashLimit;
    int m_hashesRunning = 0;
    int m_peakHashes = 0;
    std::int64_t m_hashes = 0;
};
