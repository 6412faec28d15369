#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// One entry of the shadow call stack: which traced operation is running and what it was given.
class FunctionCallMetaData
{
public:
    FunctionCallMetaData(QString functionName, QVariant params, qint64 timestampMSecs)
        : m_functionName(std::move(functionName)), m_params(std::move(params)), m_timestamp(timestampMSecs)
    {
    }

    const QString &FunctionName() const { return m_functionName; }
    void setFunctionName(const QString &name) { m_functionName = name; }

    // A QVariantMap, the very map an operation works on, or null for operations without parameters.
    const QVariant &Params() const { return m_params; }
    void setParams(const QVariant &params) { m_params = params; }

    QDateTime Timestamp() const { return QDateTime::fromMSecsSinceEpoch(m_timestamp, Qt::UTC); }

private:
    QString m_functionName;
    QVariant m_params;
    qint64 m_timestamp; // kept raw: entries are made far more often than read
};
