#pragma once

#include <QDateTime>
#include <QString>
#include <QVarLengthArray>
#include <QVariant>

#include <initializer_list>
#include <utility>

// One entry of the shadow call stack: which traced operation is running and what it was given.
// Entries are made on hot paths (every row of a list reads traced properties) and almost never
// read, so the parameters are kept as a few inline pairs and turned into a map only when asked.
class FunctionCallMetaData
{
public:
    using Param = std::pair<QString, QVariant>;

    FunctionCallMetaData(QString functionName, std::initializer_list<Param> params, qint64 timestampMSecs)
        : m_functionName(std::move(functionName)), m_pairs(params), m_timestamp(timestampMSecs)
    {}
    // An entry whose parameters are one whole value: the map an operation is working on.
    FunctionCallMetaData(QString functionName, QVariant wholeParams, qint64 timestampMSecs)
        : m_functionName(std::move(functionName)), m_whole(std::move(wholeParams)),
          m_timestamp(timestampMSecs)
    {}

    const QString &FunctionName() const { return m_functionName; }
    void setFunctionName(const QString &name) { m_functionName = name; }

    // A QVariantMap, the very map an operation works on, or null for operations without parameters.
    QVariant Params() const
    {
        if (!m_pairs.isEmpty()) {
            QVariantMap map;
            for (const Param &p : m_pairs)
                map.insert(p.first, p.second);
            return map;
        }
        return m_whole;
    }
    void setParams(const QVariant &params)
    {
        m_pairs.clear();
        m_whole = params;
    }

    QDateTime Timestamp() const { return QDateTime::fromMSecsSinceEpoch(m_timestamp, Qt::UTC); }

private:
    QString m_functionName;
    QVarLengthArray<Param, 2> m_pairs;
    QVariant m_whole;
    qint64 m_timestamp;
};
