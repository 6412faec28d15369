/*
 * Rounds dates to whole stored seconds and back, formats them for display, and gives the current
 * time from a replaceable clock. A missing date makes the round trip as zero: an invalid date is
 * stored as 0, 0 reads back as the epoch, and the text methods turn the epoch into empty text.
 */
#include "DateUtils.h"

#include "platform/Clock.h"

#include <QTimeZone>

#include <array>

using namespace Qt::StringLiterals;

namespace {
// Not owned: a clock set here must outlive its use, or be taken out with setClock(nullptr).
const Clock *g_clock = nullptr;

QString twoDigits(int value)
{
    return QString::number(value).rightJustified(2, u'0');
}
} // namespace

qint64 DateUtils::dateTimeToInt(const QDateTime &date)
{
    if (!date.isValid())
        return 0;
    // Half a second rounds up, also before the epoch: floor(x + 0.5), in whole numbers so that no
    // date loses precision.
    const qint64 ms = date.toMSecsSinceEpoch();
    // Division truncates toward zero, so negatives are rounded on their magnitude: 1500 gives 2,
    // -1500 gives -1 and -1501 gives -2.
    return ms >= 0 ? (ms + 500) / 1000 : -((-ms + 499) / 1000);
}

QDateTime DateUtils::intToDateTime(qint64 seconds)
{
    return QDateTime::fromMSecsSinceEpoch(seconds * 1000, Qt::LocalTime);
}

qint64 DateUtils::nowTime()
{
    // Drops the fraction where dateTimeToInt rounds: at 1999 ms this gives 1, not 2.
    return nowMSecsSinceEpoch() / 1000;
}

QString DateUtils::dateTimeToString_DD_MMM_YYYY_HH_MM_SS(const QDateTime &date)
{
    static const std::array<QString, 12> months = {u"Jan"_s, u"Feb"_s, u"Mar"_s, u"Apr"_s,
                                                   u"May"_s, u"Jun"_s, u"Jul"_s, u"Aug"_s,
                                                   u"Sep"_s, u"Oct"_s, u"Nov"_s, u"Dec"_s};
    // Only the epoch itself counts as no date here, so earlier dates are still written out; the
    // two shorter forms leave those empty too.
    if (!date.isValid() || date.toMSecsSinceEpoch() == 0)
        return {};
    const QDateTime local = date.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    return twoDigits(d.day()) + u' ' + months.at(size_t(d.month() - 1)) + u' ' + QString::number(d.year()) +
           u' ' + twoDigits(t.hour()) + u':' + twoDigits(t.minute()) + u':' + twoDigits(t.second());
}

QString DateUtils::getDateFromDate(const QDateTime &date)
{
    if (!date.isValid() || date.toMSecsSinceEpoch() <= 0)
        return {};
    const QDate d = date.toLocalTime().date();
    return twoDigits(d.day()) + u'/' + twoDigits(d.month()) + u'/' + QString::number(d.year());
}

QString DateUtils::getTimeFromDate(const QDateTime &date)
{
    if (!date.isValid() || date.toMSecsSinceEpoch() <= 0)
        return {};
    const QTime t = date.toLocalTime().time();
    return twoDigits(t.hour()) + u':' + twoDigits(t.minute());
}

void DateUtils::setClock(const Clock *clock)
{
    g_clock = clock;
}

qint64 DateUtils::nowMSecsSinceEpoch()
{
    return (g_clock ? *g_clock : Clock::system()).currentMSecsSinceEpoch();
}

qint64 DateUtils::coarseNowMSecsSinceEpoch()
{
    return (g_clock ? *g_clock : Clock::system()).coarseMSecsSinceEpoch();
}
