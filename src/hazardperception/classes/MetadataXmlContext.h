#pragma once

#include <QHash>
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
    // The integer a text spells, spaces and a leading "+" allowed; none when it spells none.
    static std::optional<int> parseInteger(const char *text);
    // The real an attribute spells, "." as separator whatever the locale; 0 when absent or not a number.
    static double real(pugi::xml_node node, const char *name);
    static std::optional<double> parseReal(const char *begin, const char *end);
    // Reads a comma-separated list of reals into out without allocating. Returns the number of
    // pieces (capacity + 1 when there are more), or -1 when a piece is not a number. "nan" and
    // "inf" are numbers here: the readers reject them with their own reasons.
    static int reals(const char *text, double *out, int capacity);
    static QStringList commaSeparated(const char *text);
    // Shortest text that reads back as the same time, for messages.
    static QString seconds(double time);

    // Video ids key the user's progress, so two videos with one id would share it. Returns the
    // earlier video element with this id, or an empty node after noting this one as its holder.
    pugi::xml_node claimVideoId(int id, pugi::xml_node video);

    int lineOf(pugi::xml_node node) const;
    int lineOfOffset(ptrdiff_t offset) const;

private:
    const char *m_buffer;
    QTimeZone m_localZone;
    QString m_error;
    QHash<int, pugi::xml_node> m_videosById;
};
