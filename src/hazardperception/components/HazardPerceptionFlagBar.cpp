#include "HazardPerceptionFlagBar.h"

#include "classes/GlobalTracer.h"

#include <cmath>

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
        return u"No taps"_qs;
    return m_tapCount == 1 ? u"1 tap"_qs : u"%1 taps"_qs.arg(m_tapCount);
}

void HazardPerceptionFlagBar::AddClickMarker()
{
    const TracedCall traced(QStringLiteral("HazardPerceptionFlagBar.AddClickMarker"));
    const double room = m_useLargeFlags ? LARGE_FLAG_ROOM : SMALL_FLAG_ROOM;
    if (m_clickFlags.size() == qsizetype(std::floor(m_area.width() / room)))
        m_clickFlags.clear();
    m_clickFlags.append({m_useLargeFlags ? LARGE_FLAG_SIZE : SMALL_FLAG_SIZE, room});
    ++m_tapCount;
    emit ClickFlagsChanged();
}

void HazardPerceptionFlagBar::RemoveUserClicks()
{
    const TracedCall traced(QStringLiteral("HazardPerceptionFlagBar.RemoveUserClicks"));
    m_clickFlags.clear();
    m_tapCount = 0;
    emit ClickFlagsChanged();
}

void HazardPerceptionFlagBar::createFlags(int clickCount)
{
    const TracedCall traced(QStringLiteral("HazardPerceptionFlagBar.createFlags"),
                            {{QStringLiteral("clickCount"), clickCount}});
    for (int i = 0; i < clickCount; ++i)
        AddClickMarker();
}
