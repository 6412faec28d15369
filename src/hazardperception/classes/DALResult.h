#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>

// The failure of a store operation, carrying the underlying message for the caller to show.
struct DALError
{
    QString message;
};

// What a store operation gives back: its value, or the error that stopped it. Callers must look.
template<typename T> class [[nodiscard]] DALResult
{
public:
    DALResult(T value) : m_value(std::move(value)) {}
    DALResult(DALError error) : m_error(std::move(error.message)) {}

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const QString &error() const { return m_error; }

    // Only for a result that is ok.
    T &value()
    {
        Q_ASSERT(ok());
        return *m_value;
    }
    const T &value() const
    {
        Q_ASSERT(ok());
        return *m_value;
    }
    T *operator->() { return &value(); }
    const T *operator->() const { return &value(); }

private:
    std::optional<T> m_value;
    QString m_error;
};

template<> class [[nodiscard]] DALResult<void>
{
public:
    DALResult() = default;
    DALResult(DALError error) : m_failed(true), m_error(std::move(error.message)) {}

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const QString &error() const { return m_error; }

private:
    bool m_failed = false;
    QString m_error;
};
