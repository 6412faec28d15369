#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects every message above debug level, so that a test can fail on any Qt or QML warning.
namespace WarningCollector {

inline QStringList &warnings()
{
    static QStringList collected;
    return collected;
}

inline QtMessageHandler &previousHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

inline void collect(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        warnings().append(message);
    previousHandler()(type, context, message);
}

inline void install()
{
    previousHandler() = qInstallMessageHandler(collect);
}

} // namespace WarningCollector
