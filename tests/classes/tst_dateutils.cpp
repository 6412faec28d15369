/*
 * Runs tables of instants through the conversions between QDateTime and whole seconds and through
 * three text forms, comparing with fixed results. Two pieces of state outside the tests decide the
 * outcome: the clock handed to DateUtils, which cleanup takes back after each row, and the time
 * zone, which has to be set before a date is formatted or a local time is built.
 */
#include "classes/DateUtils.h"
#include "platform/Clock.h"

#include "ScopedTimeZone.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Integer dates and the display forms, which must follow the device's zone.
class TestDateUtils : public QObject
{
    Q_OBJECT

private slots:
    // The clock is a local variable of the test, so a pointer left behind would outlive it, also
    // when a check fails and the test returns early.
    void cleanup() { DateUtils::setClock(nullptr); }

    void roundingToWholeSeconds_data()
    {
        QTest::addColumn<qint64>("msecs");
        QTest::addColumn<qint64>("rounded");
        QTest::addColumn<qint64>("truncated");
        QTest::newRow("half rounds up") << qint64(1425564429500) << qint64(1425564430) << qint64(1425564429);
        QTest::newRow("just under half") << qint64(1425564429499) << qint64(1425564429) << qint64(1425564429);
        QTest::newRow("whole") << qint64(1425564429000) << qint64(1425564429) << qint64(1425564429);
        QTest::newRow("epoch") << qint64(0) << qint64(0) << qint64(0);
        // Halves go towards the later second: -1.5 becomes -1, and cutting off the fraction gives
        // -1 as well. One millisecond earlier, in the next row, rounding gives -2 while cutting
        // off still gives -1.
        QTest::newRow("half rounds up before the epoch") << qint64(-1500) << qint64(-1) << qint64(-1);
        QTest::newRow("just past half before the epoch") << qint64(-1501) << qint64(-2) << qint64(-1);
        // Beyond what a signed 32-bit number of seconds can hold, 2147483647.
        QTest::newRow("in 2100") << qint64(4102444800500) << qint64(4102444801) << qint64(4102444800);
    }
    void roundingToWholeSeconds()
    {
        QFETCH(qint64, msecs);
        QFETCH(qint64, rounded);
        QFETCH(qint64, truncated);
        QCOMPARE(DateUtils::dateTimeToInt(QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC)), rounded);

        // nowTime drops the fraction where dateTimeToInt rounds, so both are checked from the same
        // milliseconds.
        ManualClock clock(msecs);
        DateUtils::setClock(&clock);
        QCOMPARE(DateUtils::nowTime(), truncated);
    }

    void intRoundTrip()
    {
        const QDateTime date = DateUtils::intToDateTime(1425564429);
        QCOMPARE(date.toMSecsSinceEpoch(), qint64(1425564429000));
        QCOMPARE(DateUtils::dateTimeToInt(date), qint64(1425564429));
        QCOMPARE(DateUtils::intToDateTime(0).toMSecsSinceEpoch(), qint64(0));
        QCOMPARE(DateUtils::intToDateTime(-1).toMSecsSinceEpoch(), qint64(-1000));
        QCOMPARE(DateUtils::intToDateTime(4102444800).toMSecsSinceEpoch(), qint64(4102444800000));
    }

    void localForms_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<qint32>("seconds");
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("dateOnly");
        QTest::addColumn<QString>("timeOnly");
        // 2015-03-05T14:07:09Z and 2015-07-01T23:30:00Z (summer time in London, next day in Kolkata).
        QTest::newRow("London winter") << QByteArray("Europe/London") << 1425564429
                                       << u"05 Mar 2015 14:07:09"_s << u"05/03/2015"_s << u"14:07"_s;
        // Kolkata is five and a half hours ahead of UTC, so 14:07:09 becomes 19:37:09 on the same
        // day.
        QTest::newRow("Kolkata winter") << QByteArray("Asia/Kolkata") << 1425564429
                                        << u"05 Mar 2015 19:37:09"_s << u"05/03/2015"_s << u"19:37"_s;
        // 23:30 UTC plus the summer hour is 00:30 on the next day, so the date has to be taken
        // after the shift, not before it.
        QTest::newRow("London summer") << QByteArray("Europe/London") << 1435793400
                                       << u"02 Jul 2015 00:30:00"_s << u"02/07/2015"_s << u"00:30"_s;
        QTest::newRow("Kolkata summer") << QByteArray("Asia/Kolkata") << 1435793400
                                        << u"02 Jul 2015 05:00:00"_s << u"02/07/2015"_s << u"05:00"_s;
        QTest::newRow("New York, day before") << QByteArray("America/New_York") << 1435793400
                                              << u"01 Jul 2015 19:30:00"_s << u"01/07/2015"_s << u"19:30"_s;
        // Before the epoch only the full form shows anything.
        QTest::newRow("before the epoch")
            << QByteArray("Europe/London") << -86400 << u"31 Dec 1969 01:00:00"_s << QString() << QString();
        // Zero stands for no date, so nothing is shown; a plain conversion would give 05:30 on 1
        // January 1970 here.
        QTest::newRow("the epoch is never")
            << QByteArray("Asia/Kolkata") << 0 << QString() << QString() << QString();
    }
    void localForms()
    {
        QFETCH(QByteArray, zone);
        QFETCH(qint32, seconds);
        const ScopedTimeZone inZone(zone);
        const QDateTime date = DateUtils::intToDateTime(seconds);
        QTEST(DateUtils::dateTimeToString_DD_MMM_YYYY_HH_MM_SS(date), "full");
        QTEST(DateUtils::getDateFromDate(date), "dateOnly");
        QTEST(DateUtils::getTimeFromDate(date), "timeOnly");
    }

    void localWallClockShowsAsWritten_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("London") << QByteArray("Europe/London");
        QTest::newRow("Kolkata") << QByteArray("Asia/Kolkata");
    }
    void localWallClockShowsAsWritten()
    {
        QFETCH(QByteArray, zone);
        const ScopedTimeZone inZone(zone);
        // Built after the zone is set, because its meaning depends on it. The forms must then give
        // back the same wall clock time, without a second shift.
        const QDateTime local(QDate(2015, 3, 5), QTime(14, 7, 9), Qt::LocalTime);
        QCOMPARE(DateUtils::dateTimeToString_DD_MMM_YYYY_HH_MM_SS(local), u"05 Mar 2015 14:07:09"_s);
        QCOMPARE(DateUtils::getDateFromDate(local), u"05/03/2015"_s);
        QCOMPARE(DateUtils::getTimeFromDate(local), u"14:07"_s);
        // Every month has its abbreviation.
        QCOMPARE(DateUtils::dateTimeToString_DD_MMM_YYYY_HH_MM_SS(local.addMonths(9)).mid(3, 3), u"Dec"_s);
    }

    void noDateIsEmpty()
    {
        QCOMPARE(DateUtils::dateTimeToString_DD_MMM_YYYY_HH_MM_SS(QDateTime()), QString());
        QCOMPARE(DateUtils::getDateFromDate(QDateTime()), QString());
        QCOMPARE(DateUtils::getTimeFromDate(QDateTime()), QString());
    }
};

QTEST_GUILESS_MAIN(TestDateUtils)
#include "tst_dateutils.moc"
