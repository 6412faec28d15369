/*
 * Turns mock test records into points, a stepped pass line and the texts around them, in the
 * coordinates of the area given. Each setter stores its value and runs refresh(), which rebuilds
 * the whole layout from the sorted records, the size and the spacing, and emits refreshed last, so
 * that listeners read a finished layout. The getters and list conversions only hand out what
 * refresh() left.
 */
#include "MockTestChart.h"

#include "classes/DateUtils.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {
// A maximum of zero or less gives 0, and the clamp keeps a score beyond its maximum inside the
// area.
double share(int part, int whole)
{
    return whole > 0 ? std::clamp(double(part) / double(whole), 0.0, 1.0) : 0.0;
}

// Cross-multiplied in whole numbers, so that no rounding can part equal shares: 43 of 50 and 86 of
// 100 both give 4300.
bool samePassShare(const MockTestRecord &a, const MockTestRecord &b)
{
    return qint64(a.passMark) * b.maxScore == qint64(b.passMark) * a.maxScore;
}

QString spokenName(const MockTestRecord &record)
{
    const QDateTime date = DateUtils::intToDateTime(record.testDate);
    return u"Mock test of %1 at %2: %3 out of %4, %5"_s.arg(
        DateUtils::getDateFromDate(date), DateUtils::getTimeFromDate(date),
        QString::number(record.totalScore), QString::number(record.maxScore),
        record.passed ? u"passed"_s : u"failed"_s);
}
} // namespace

MockTestChart::MockTestChart(QObject *parent) : QObject(parent) {}

void MockTestChart::setRecords(QList<MockTestRecord> records)
{
    // refresh() takes the latest tests from the end of the list, so this ascending order must
    // hold. The id settles equal dates.
    std::stable_sort(records.begin(), records.end(), [](const MockTestRecord &a, const MockTestRecord &b) {
        return a.testDate != b.testDate ? a.testDate < b.testDate : a.id < b.id;
    });
    m_records = std::move(records);
    refresh();
}

void MockTestChart::setSize(QSizeF size)
{
    if (size == m_size)
        return;
    m_size = size;
    emit sizeChanged();
    refresh();
}

void MockTestChart::setMinimumSpacing(qreal spacing)
{
    if (spacing == m_minimumSpacing)
        return;
    m_minimumSpacing = spacing;
    emit sizeChanged();
    refresh();
}

// The index counts the points drawn, which may start later than the stored records.
int MockTestChart::recordIdAt(int index) const
{
    return index >= 0 && index < m_points.size() ? m_points.at(index).recordId : -1;
}

void MockTestChart::refresh()
{
    // Cleared before the check for no records, so that an emptied chart keeps nothing of its last
    // layout.
    m_points.clear();
    m_passLine.clear();
    m_caption.clear();
    m_passMarkText.clear();
    m_topLabel.clear();
    m_firstDate.clear();
    m_lastDate.clear();
    const qsizetype total = m_records.size();
    if (total == 0) {
        emit refreshed();
        return;
    }
    const double width = m_size.width();
    const double height = m_size.height();
    // Only the latest that fit with room to tap each; before the area has a size, all of them.
    qsizetype count = total;
    // One more point than whole gaps: a width of 300 with a spacing of 44 has 6 gaps, so 7 points,
    // 50 apart.
    if (m_minimumSpacing > 0 && width > 0)
        count = std::min(total, qsizetype(std::floor(width / m_minimumSpacing)) + 1);
    const QList<MockTestRecord> shown = m_records.mid(total - count);
    const double step = count > 1 ? width / double(count - 1) : 0;
    const auto xOf = [&](qsizetype i) { return count > 1 ? double(i) * step : width / 2; };

    bool oneFormat = true;
    for (qsizetype i = 0; i < count; ++i) {
        const MockTestRecord &record = shown.at(i);
        const double x = xOf(i);
        m_points.append(
            MockTestChartPoint{QPointF(x, height * (1 - share(record.totalScore, record.maxScore))),
                               record.passed, spokenName(record), record.id});
        // Each test's pass mark reaches halfway to its neighbours' points.
        const double left = i == 0 ? 0 : (xOf(i - 1) + x) / 2;
        // The outer stretches run to the area's edges, so a lone point in the middle still gets a
        // line across the full width.
        const double right = i == count - 1 ? width : (x + xOf(i + 1)) / 2;
        const double y = height * (1 - share(record.passMark, record.maxScore));
        // An equal share lengthens the stretch before it instead of starting another.
        if (i > 0 && samePassShare(shown.at(i - 1), record))
            m_passLine.last().setRight(right);
        else
            m_passLine.append(QRectF(left, y, right - left, 0));
        // Stricter than the line's test: 43 of 50 beside 86 of 100 draws one level line, but the
        // labels turn to shares.
        const MockTestRecord &first = shown.first();
        oneFormat = oneFormat && record.passMark == first.passMark && record.maxScore == first.maxScore;
    }

    m_caption =
        count == total ? u"Your mock tests"_s : u"Your last %1 of %2 mock tests"_s.arg(count).arg(total);
    m_passMarkText =
        oneFormat ? u"Pass mark: %1 out of %2"_s.arg(shown.first().passMark).arg(shown.first().maxScore)
                  : u"Pass mark: each test's own; scores as a share of each test's maximum"_s;
    m_topLabel = oneFormat ? QString::number(shown.first().maxScore) : u"100%"_s;
    m_firstDate = DateUtils::getDateFromDate(DateUtils::intToDateTime(shown.first().testDate));
    if (count > 1)
        m_lastDate = DateUtils::getDateFromDate(DateUtils::intToDateTime(shown.last().testDate));
    emit refreshed();
}

QVariantList MockTestChart::pointsForQml() const
{
    QVariantList list;
    list.reserve(m_points.size());
    for (const MockTestChartPoint &point : m_points)
        list.append(QVariant::fromValue(point));
    return list;
}

QVariantList MockTestChart::passLineForQml() const
{
    QVariantList list;
    list.reserve(m_passLine.size());
    for (const QRectF &stretch : m_passLine)
        list.append(stretch);
    return list;
}
