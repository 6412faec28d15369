#pragma once

#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <pugixml.hpp>

#include <optional>

// What the catalogue readers share while they walk one metadata document: locale-independent
// attribute conversions, and the first failure, named by element and line.
class MetadataXmlContext
{
public:
    explicit MetadataXmlContext(const char *buffer = nullptr)
        : m_buffer(buffer), m_localZone(QTimeZone::systemTimeZone())
    {}

    // The device's zone, looked up once for the whole document.
    const QTimeZone &localZone() const { return m_localZone; }

    // Records the first failure only; the readers stop at it.
    void fail(pugi::xml_node node, const QString &what);
    bool failed() const { return !m_error.isEmpty(); }
    const QString &error() const { return m_error; }

    static QString text(pugi::xml_node node, const char *name);
    // The integer an attribute spells; 0 when absent or not a number.
    static int integer(pugi::xml_node node, const char *name);
    // The real an attribute spells, "." as separator whatever the locale; 0 when absent or not a number.
    static double real(pugi::xml_node node, const char *name);
    static std::optional<double> parseReal(const char *begin, const char *end);
    // Reads a comma-separated list of reals into out without allocating. Returns the number of
    // pieces (capacity + 1 when there are more), or -1 when a piece is not a number.
    static int reals(const char *text, double *out, int capacity);
    static QStringList commaSeparated(const char *text);

    int lineOf(pugi::xml_node node) const;
    int lineOfOffset(ptrdiff_t offset) const;

private:
    const char *m_buffer;
    QTimeZone m_localZone;
    QString m_error;
};
