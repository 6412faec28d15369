#pragma once

#include <QtGlobal>

// The source of "now" for rules that stamp or compare times; tests swap in a fixed one.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual qint64 currentMSecsSinceEpoch() const = 0;
    // The same to within a few milliseconds, for stamps taken on hot paths where reading the
    // precise clock would cost more than the work being stamped.
    virtual qint64 coarseMSecsSinceEpoch() const { return currentMSecsSinceEpoch(); }

    // The real wall clock, shared by the whole process.
    static const Clock &system();
};

// A clock that only moves when told to.
class ManualClock final : public Clock
{
public:
    explicit ManualClock(qint64 msecsSinceEpoch = 0) : m_msecs(msecsSinceEpoch) {}
    qint64 currentMSecsSinceEpoch() const override { return m_msecs; }
    void setMSecsSinceEpoch(qint64 msecs) { m_msecs = msecs; }
    void advance(qint64 msecs) { m_msecs += msecs; }

private:
    qint64 m_msecs;
};
