#pragma once

#include <QQuickWindow>
#include <QTest>

#include <atomic>
#include <memory>

// Counts the frames a window swaps onto the screen from the moment it is made. The threaded render
// loop tells of each frame on its render thread, where Qt 6.4's QSignalSpy is not safe: a spy told
// of a frame just as its wait ends posts to its own event loop after the spy has gone, and the test
// crashes later on that event (seen on a busy machine). Here that thread only adds to a count it
// shares, kept alive by the connection for as long as the thread may still be using it.
class FrameCounter
{
public:
    explicit FrameCounter(QQuickWindow *window)
    {
        m_connection = QObject::connect(
            window, &QQuickWindow::frameSwapped, window, [count = m_count] { ++*count; },
            Qt::DirectConnection);
    }
    ~FrameCounter() { QObject::disconnect(m_connection); }
    FrameCounter(const FrameCounter &) = delete;
    FrameCounter &operator=(const FrameCounter &) = delete;

    int count() const { return *m_count; }
    // Until more than `seen` frames have been swapped.
    bool waitBeyond(int seen, int limitMs = 5000) const
    {
        return QTest::qWaitFor([&] { return count() > seen; }, limitMs);
    }

private:
    std::shared_ptr<std::atomic<int>> m_count = std::make_shared<std::atomic<int>>(0);
    QMetaObject::Connection m_connection;
};
