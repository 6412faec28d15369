/*
 * Serves wall-clock milliseconds from one shared instance, precise through Qt or cheaper from the
 * kernel's coarse clock.
 */
#include "Clock.h"

#include <QDateTime>

#include <ctime>

namespace {
class SystemClock final : public Clock
{
public:
    qint64 currentMSecsSinceEpoch() const override { return QDateTime::currentMSecsSinceEpoch(); }
    qint64 coarseMSecsSinceEpoch() const override
    {
        timespec now{};
        if (clock_gettime(CLOCK_REALTIME_COARSE, &now) != 0)
            return currentMSecsSinceEpoch();
        // Whole milliseconds, rounded down: 2 s and 5,999,999 ns give 2005.
        return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    }
};
} // namespace

const Clock &Clock::system()
{
    static const SystemClock clock;
    return clock;
}
