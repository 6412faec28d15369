#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <string_view>

// Small static helpers shared by the catalogue readers.
class Utils
{
public:
    Utils() = delete;

    // Reads "YYYY-MM-DDTHH:MM:SS[.fff]" as local time, dropping any fraction of a second.
    // A text without a time part gives the epoch (never attempted); one whose fields are missing
    // or not numbers gives an invalid date, which also counts as never attempted.
    static QDateTime parseDateTimeString(const QString &text);
    // The same on the document's own UTF-8 bytes, in the given zone (the device's own, looked up
    // once by the caller: a lookup per date costs a file check of the zone each time).
    static QDateTime parseDateTimeString(std::string_view text, const QTimeZone &localZone);
};
