// A detached thread that has used OpenSSL and ends only once the process has begun to exit, as Qt's
// network thread can on a busy machine, leaves no leak behind (support/OpenSslKeptToExit.cpp). The
// sanitizer run fails on the leak report this test would otherwise make; the test itself only
// arranges the order of events.
#include <openssl/rand.h>
#include <pthread.h>
#include <unistd.h>

#include <QTest>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

std::atomic<bool> exiting{false};
std::atomic<pid_t> threadId{0};
pthread_key_t holdKey;

// Made before OpenSSL makes its keys, so that at the thread's end this key's destructor runs before
// OpenSSL's: it holds the thread there until the process exits.
__attribute__((constructor(101))) void makeHoldKey()
{
    pthread_key_create(&holdKey, [](void *) {
        while (!exiting)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    // Runs after the exit handlers registered later, OpenSSL's own clean-up among them: lets the
    // thread end, and waits for it to be gone before the leak checker runs.
    std::atexit([] {
        const std::string task = "/proc/self/task/" + std::to_string(threadId.load());
        exiting = true;
        for (int waited = 0; std::filesystem::exists(task) && waited < 10000; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
}

} // namespace

class TestThreadEndsAtExit : public QObject
{
    Q_OBJECT

private slots:
    void threadEndingAfterExitBeganLeavesNoLeak();
};

void TestThreadEndsAtExit::threadEndingAfterExitBeganLeavesNoLeak()
{
    std::atomic<int> drawn{-1};
    pthread_t thread;
    QCOMPARE(pthread_create(
                 &thread, nullptr,
                 [](void *result) -> void * {
                     unsigned char bytes[16];
                     // The thread's own random generators: state that OpenSSL frees at its end.
                     static_cast<std::atomic<int> *>(result)->store(RAND_bytes(bytes, sizeof bytes));
                     pthread_setspecific(holdKey, bytes);
                     threadId = gettid();
                     return nullptr;
                 },
                 &drawn),
             0);
    QCOMPARE(pthread_detach(thread), 0);
    QTRY_VERIFY(threadId != 0);
    QCOMPARE(drawn.load(), 1);
}

QTEST_GUILESS_MAIN(TestThreadEndsAtExit)
#include "tst_threadendsatexit.moc"
