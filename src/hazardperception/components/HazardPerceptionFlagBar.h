#pragma once

#include "ClickFlag.h"

#include <QList>
#include <QObject>
#include <QRectF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The strip under the video in test mode: one red flag for each tap the player registered, so
// that the user sees the tap counted, but not when. A full row starts again from one flag.
class HazardPerceptionFlagBar : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The player makes its flag bar.")
    Q_PROPERTY(bool useLargeFlags READ useLargeFlags WRITE setUseLargeFlags NOTIFY useLargeFlagsChanged)
    Q_PROPERTY(QRectF area READ area NOTIFY areaChanged)
    Q_PROPERTY(QVariantList flags READ flagsForQml NOTIFY ClickFlagsChanged)
    Q_PROPERTY(int tapCount READ tapCount NOTIFY ClickFlagsChanged)
    Q_PROPERTY(QString tapCountText READ tapCountText NOTIFY ClickFlagsChanged)

public:
    static constexpr double SMALL_FLAG_SIZE = 20;
    static constexpr double SMALL_FLAG_ROOM = 26;
    static constexpr double LARGE_FLAG_SIZE = 40;
    static constexpr double LARGE_FLAG_ROOM = 45;

    explicit HazardPerceptionFlagBar(QObject *parent = nullptr);

    bool useLargeFlags() const { return m_useLargeFlags; }
    void setUseLargeFlags(bool large);
    // Where the bar lies on the player, in units; its width decides how many flags fit.
    QRectF area() const { return m_area; }
    void setArea(const QRectF &area);
    // The flags shown, in the order added.
    const QList<ClickFlag> &ClickFlags() const { return m_clickFlags; }
    // Every tap since the bar was cleared, also those whose flags a full row let go of.
    int tapCount() const { return m_tapCount; }
    // The count as a screen reader says it: "No taps", "1 tap", "3 taps".
    QString tapCountText() const;

    void AddClickMarker();
    void RemoveUserClicks();
    void createFlags(int clickCount);

signals:
    void useLargeFlagsChanged();
    void areaChanged();
    void ClickFlagsChanged();

private:
    QVariantList flagsForQml() const;

    bool m_useLargeFlags = false;
    QRectF m_area;
    QList<ClickFlag> m_clickFlags;
    int m_tapCount = 0;
};
