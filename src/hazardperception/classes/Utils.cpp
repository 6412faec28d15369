#include "Utils.h"

#include <QList>
#include <QStringView>


namespace {
// Reads the whole piece as a non-negative whole number; -1 when it is anything else.
int field(QStringView piece)
{
    if (piece.isEmpty())
        return -1;
    int value = 0;
    for (const QChar c : piece) {
        if (c < u'0' || c > u'9' || value > 100000)
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}
} // namespace

QDateTime Utils::parseDateTimeString(const QString &text)
{
    const qsizetype t = text.indexOf(u'T');
    if (t < 0)
        return QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);

    const QList<QStringView> date = QStringView(text).left(t).split(u'-');
    QStringView timePart = QStringView(text).mid(t + 1);
    if (const qsizetype nextT = timePart.indexOf(u'T'); nextT >= 0)
        timePart = timePart.left(nextT);
    const QList<QStringView> time = timePart.split(u':');
    if (date.size() != 3 || time.size() != 3)
        return {};

    QStringView seconds = time.at(2);
    if (const qsizetype dot = seconds.indexOf(u'.'); dot >= 0)
        seconds = seconds.left(dot);
    const QDate day(field(date.at(0)), field(date.at(1)), field(date.at(2)));
    const QTime clock(field(time.at(0)), field(time.at(1)), field(seconds));
    if (!day.isValid() || !clock.isValid())
        return {};
    return QDateTime(day, clock, Qt::LocalTime);
}
