/*
 * Tap bookkeeping for the test strip: the flags on show and the running tap count are held apart,
 * since a full row is emptied while the count goes on. AddClickMarker is the single place where
 * both grow, and RemoveUserClicks resets both. One signal covers flags, count and count text.
 */
#include "HazardPerceptionFlagBar.h"

#include "classes/GlobalTracer.h"

#include <cmath>

using namespace Qt::StringLiterals;

HazardPerceptionFlagBar::HazardPerceptionFlagBar(QObject *parent) : QObject(parent) {}

void HazardPerceptionFlagBar::setUseLargeFlags(bool large)
{
    if (m_useLargeFlags == large)
        return;
    m_useLargeFlags = large;
    emit useLargeFlagsChanged();
}

void HazardPerceptionFlagBar::setArea(const QRectF &area)
{
    if (m_area == area)
        return;
    m_area = area;
    emit areaChanged();
}

QVariantList HazardPerceptionFlagBar::flagsForQml() const
{
    QVariantList list;
    list.reserve(m_clickFlags.size());
    for (const ClickFlag &flag : m_clickFlags)
        list.append(QVariant::fromValue(flag));
    return list;
}

QString HazardPerceptionFlagBar::tapCountText() const
{
    if (m_tapCount == 0)
        return u"No taps"_s;
    return m_tapCount == 1 ? u"1 tap"_s : u"%1 taps"_s.arg(m_tapCount);
}

void HazardPerceptionFlagBar::AddClickMarker()
{
    const TracedCall traced(u"HazardPerceptionFlagBar.AddClickMarker"_s);
    const double room = m_useLargeFlags ? LARGE_FLAG_ROOM : SMALL_FLAG_ROOM;
    // The row is emptied before the new flag goes in, so one flag is left, not none. With a width
    // of 320 and small flags, floor(320 / 26) is 12: the 13th tap clears twelve flags and shows
    // one, while the count reads 13.
    if (m_clickFlags.size() == qsizetype(std::floor(m_area.width() / room)))
        m_clickFlags.clear();
    m_clickFlags.append({m_useLargeFlags ? LARGE_FLAG_SIZE : SMALL_FLAG_SIZE, room});
    ++m_tapCount;
    emit ClickFlagsChanged();
}

void HazardPerceptionFlagBar::RemoveUserClicks()
{
    const TracedCall traced(u"HazardPerceptionFlagBar.RemoveUserClicks"_s);
    m_clickFlags.clear();
    m_tapCount = 0;
    emit ClickFlagsChanged();
}

void HazardPerceptionFlagBar::createFlags(int clickCount)
{
    const TracedCall traced(u"HazardPerceptionFlagBar.createFlags"_s, {{u"clickCount"_s, clickCount}});
    for (int i = 0; i < clickCount; ++i)
        AddClickMarker();
}
