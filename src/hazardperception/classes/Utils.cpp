/*
 * Parses date texts by hand on views of the bytes, so the pieces are cut without copying. Both
 * public readers share readFields and differ only in the input they take and the zone they attach.
 * A text without a "T" gives the epoch, while one with a "T" but an unusable date or time gives an
 * invalid date.
 */
#include "Utils.h"

#include <array>

namespace {
// Reads the whole piece as a non-negative whole number; -1 when it is anything else.
int field(std::string_view piece)
{
    // Six digits give at most 999999, so the sum below cannot overflow an int.
    if (piece.empty() || piece.size() > 6)
        return -1;
    int value = 0;
    for (const char c : piece) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Splits into exactly three pieces at sep; false when there are more or fewer.
bool splitThree(std::string_view text, char sep, std::array<std::string_view, 3> &out)
{
    for (size_t i = 0; i < 2; ++i) {
        const size_t at = text.find(sep);
        if (at == std::string_view::npos)
            return false;
        out[i] = text.substr(0, at);
        text.remove_prefix(at + 1);
    }
    out[2] = text;
    // A separator left in the third piece means a fourth piece: "1-2-3-4" fails here, "1-2"
    // already in the loop.
    return text.find(sep) == std::string_view::npos;
}

// hasTimePart tells a text without a time from one with a broken time, as both leave day and clock
// invalid.
struct DateTimeFields
{
    QDate day;
    QTime clock;
    bool hasTimePart = false;
};

DateTimeFields readFields(std::string_view text)
{
    const size_t t = text.find('T');
    if (t == std::string_view::npos)
        return {};

    std::string_view timePart = text.substr(t + 1);
    // Text from a second "T" on is ignored.
    timePart = timePart.substr(0, timePart.find('T'));
    std::array<std::string_view, 3> date;
    std::array<std::string_view, 3> time;
    if (!splitThree(text.substr(0, t), '-', date) || !splitThree(timePart, ':', time))
        return {QDate(), QTime(), true};

    std::string_view seconds = time[2];
    // "07.250" becomes "07"; without a point, find gives npos and the whole piece stays.
    seconds = seconds.substr(0, seconds.find('.'));
    return {QDate(field(date[0]), field(date[1]), field(date[2])),
            QTime(field(time[0]), field(time[1]), field(seconds)), true};
}
} // namespace

QDateTime Utils::parseDateTimeString(const QString &text)
{
    // Only ASCII can spell a date; anything else fails the digit checks as '?'.
    const QByteArray latin1 = text.toLatin1();
    // The fields hold values, not views, so they do not depend on latin1 staying alive.
    const DateTimeFields f = readFields(std::string_view(latin1.constData(), size_t(latin1.size())));
    if (!f.hasTimePart)
        return QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    if (!f.day.isValid() || !f.clock.isValid())
        return {};
    return QDateTime(f.day, f.clock, Qt::LocalTime);
}

QDateTime Utils::parseDateTimeString(std::string_view text, const QTimeZone &localZone)
{
    const DateTimeFields f = readFields(text);
    if (!f.hasTimePart)
        return QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    if (!f.day.isValid() || !f.clock.isValid())
        return {};
    return QDateTime(f.day, f.clock, localZone);
}
