/*
 * Reads attribute values out of metadata nodes and keeps the first error of a load, worded with
 * its element and, where the source text is known, its line. The strict parsers tell bad text from
 * a number, while the plain attribute readers turn missing or bad values into zero. It also
 * remembers which node first claimed each video id, so one context must serve the whole load.
 */
#include "MetadataXmlContext.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {
const char *skipSpaces(const char *p, const char *end)
{
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r'))
        ++p;
    return p;
}
const char *trimEnd(const char *begin, const char *end)
{
    while (end > begin && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\n' || end[-1] == '\r'))
        --end;
    return end;
}
} // namespace

void MetadataXmlContext::fail(pugi::xml_node node, const QString &what)
{
    // The first error stays, so failures that follow from it cannot hide the cause.
    if (failed())
        return;
    QString where = u"<%1>"_s.arg(QString::fromUtf8(node.name()));
    if (const pugi::xml_attribute id = node.attribute("id"))
        where = u"<%1 id=\"%2\">"_s.arg(QString::fromUtf8(node.name()), QString::fromUtf8(id.value()));
    const int line = lineOf(node);
    // Passing both texts in one arg call keeps a percent sign and digit inside the element's id
    // from being taken for a placeholder.
    m_error = line > 0 ? u"Line %1, %2: %3"_s.arg(line).arg(where, what) : u"%1: %2"_s.arg(where, what);
}

QString MetadataXmlContext::text(pugi::xml_node node, const char *name)
{
    return QString::fromUtf8(node.attribute(name).value());
}

int MetadataXmlContext::integer(pugi::xml_node node, const char *name)
{
    return parseInteger(node.attribute(name).value()).value_or(0);
}

std::optional<int> MetadataXmlContext::parseInteger(const char *text)
{
    const char *end = text + std::strlen(text);
    const char *begin = skipSpaces(text, end);
    end = trimEnd(begin, end);
    // from_chars does not accept a leading plus, so it is skipped first.
    if (begin < end && *begin == '+')
        ++begin;
    int result = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, result);
    // The whole text must be used up: " 42 " gives 42, but "42x", an empty text and a number too
    // large for int give nothing.
    if (begin == end || ec != std::errc() || ptr != end)
        return std::nullopt;
    return result;
}

double MetadataXmlContext::real(pugi::xml_node node, const char *name)
{
    const char *value = node.attribute(name).value();
    return parseReal(value, value + std::strlen(value)).value_or(0.0);
}

std::optional<double> MetadataXmlContext::parseReal(const char *begin, const char *end)
{
    begin = skipSpaces(begin, end);
    end = trimEnd(begin, end);
    if (begin < end && *begin == '+')
        ++begin;
    if (begin == end)
        return std::nullopt;
    double result = 0;
    // from_chars ignores the C and Qt locales, which is the point.
    const auto [ptr, ec] = std::from_chars(begin, end, result, std::chars_format::fixed);
    // The fixed format takes no exponent, so "1e3" stops at the e and is refused.
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return result;
}

// Gives how many numbers were stored, -1 for a piece that is not a number, or capacity + 1 when
// there are too many. With room for two, "1,2" gives 2, "1,,2" gives -1 and "1,2,3" gives 3. Empty
// text gives -1, and out may be partly filled on failure.
int MetadataXmlContext::reals(const char *text, double *out, int capacity)
{
    const char *end = text + std::strlen(text);
    const char *piece = text;
    for (int count = 0;; ++count) {
        const char *comma = std::find(piece, end, ',');
        if (count == capacity)
            return capacity + 1;
        const std::optional<double> value = parseReal(piece, comma);
        if (!value)
            return -1;
        out[count] = *value;
        if (comma == end)
            return count + 1;
        piece = comma + 1;
    }
}

// Empty pieces are kept, so "a,,b" gives three; only a wholly empty text gives none.
QStringList MetadataXmlContext::commaSeparated(const char *text)
{
    QStringList pieces;
    const char *end = text + std::strlen(text);
    if (text == end)
        return pieces;
    for (const char *piece = text;;) {
        const char *comma = std::find(piece, end, ',');
        pieces.append(QString::fromUtf8(piece, comma - piece));
        if (comma == end)
            return pieces;
        piece = comma + 1;
    }
}

QString MetadataXmlContext::seconds(double time)
{
    // Uses the fewest digits that read back as the same double, so 0.1 shows as 0.1.
    return QString::number(time, 'g', QLocale::FloatingPointShortest);
}

// Gives a null node when the id was free and is now taken, else the node that already holds it,
// which keeps its claim.
pugi::xml_node MetadataXmlContext::claimVideoId(int id, pugi::xml_node video)
{
    if (const auto holder = m_videosById.constFind(id); holder != m_videosById.cend())
        return *holder;
    m_videosById.insert(id, video);
    return {};
}

int MetadataXmlContext::lineOf(pugi::xml_node node) const
{
    return lineOfOffset(node.offset_debug());
}

int MetadataXmlContext::lineOfOffset(ptrdiff_t offset) const
{
    if (!m_buffer || offset < 0)
        return 0;
    return 1 + int(std::count(m_buffer, m_buffer + offset, '\n'));
}
