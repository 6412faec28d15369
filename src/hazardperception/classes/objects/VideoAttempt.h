#pragma once

#include <QString>
#include <QVariantMap>

// One attempt as it travels to or from the web service: going up, id is the attempt's id in the
// local database; coming down, it is the service's own id for it.
struct VideoAttempt
{
    int id = 0;
    int testModeVideoId = 0;
    int score = 0;
    QString clicks;
    bool hasCheated = false;
    qint64 attemptDate = 0;

    // Copies the six members from a row keyed by column name.
    static VideoAttempt GetFromSqlDataObject(const QVariantMap &row)
    {
        VideoAttempt a;
        a.id = row.value(QStringLiteral("id")).toInt();
        a.testModeVideoId = row.value(QStringLiteral("testModeVideoId")).toInt();
        a.score = row.value(QStringLiteral("score")).toInt();
        a.clicks = row.value(QStringLiteral("clicks")).toString();
        a.hasCheated = row.value(QStringLiteral("hasCheated")).toBool();
        a.attemptDate = row.value(QStringLiteral("attemptDate")).toLongLong();
        return a;
    }
};
