#pragma once

#include <QDateTime>
#include <QString>

class Clock;

// Conversions between dates and the stored integer form (whole seconds since the Unix epoch, 64
// bits wide so that dates past 2038 keep their value),
// and the fixed text forms the screens show, all in local time.
class DateUtils
{
public:
    DateUtils() = delete;

    static qint64 dateTimeToInt(const QDateTime &date);
    static QDateTime intToDateTime(qint64 seconds);
    static qint64 nowTime();

    static QString dateTimeToString_DD_MMM_YYYY_HH_MM_SS(const QDateTime &date);
    static QString getDateFromDate(const QDateTime &date);
    static QString getTimeFromDate(const QDateTime &date);

    // Every "now" of the rules comes from here; nullptr restores the system clock.
    static void setClock(const Clock *clock);
    static qint64 nowMSecsSinceEpoch();
    static qint64 coarseNowMSecsSinceEpoch();
};
