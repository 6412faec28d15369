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
        using namespace Qt::StringLiterals;
        VideoAttempt a;
        a.id = row.value(u"id"_s).toInt();
        a.testModeVideoId = row.value(u"testModeVideoId"_s).toInt();
        a.score = row.value(u"score"_s).toInt();
        a.clicks = row.value(u"clicks"_s).toString();
        a.hasCheated = row.value(u"hasCheated"_s).toBool();
        a.attemptDate = row.value(u"attemptDate"_s).toLongLong();
        return a;
    }
};
