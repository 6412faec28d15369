#pragma once

#include <QString>
#include <QtGlobal>

// One attempt made elsewhere, as the web service hands it back; id is the service's own.
struct PulledAttempt
{
    int id = 0;
    int testModeVideoId = 0;
    int score = 0;
    QString clicks;
    bool hasCheated = false;
    qint32 attemptDate = 0;
};
