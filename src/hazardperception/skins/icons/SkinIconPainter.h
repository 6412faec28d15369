#pragma once

#include <QImage>
#include <QStringList>

// Draws the skin's icons: the tab pairs (normal and selected), the list arrow, the back arrow and
// the help mark. Each is drawn on a square of the given side, so one drawing serves every density.
class SkinIconPainter
{
public:
    SkinIconPainter() = delete;

    static QStringList names();
    // A transparent square with the named icon; a null image for an unknown name.
    static QImage paint(const QString &name, int side);
};
