#pragma once

#include <QImage>
#include <QSize>

// Draws the start picture: a sunny road seen from the driver's seat, with a car ahead, a child's
// ball by the kerb and a warning sign, under the app's name. The start screens show the whole
// picture or only its top part, so the name and the road ahead sit within the given top height;
// below it the road carries on to the bottom edge.
class HomePicturePainter
{
public:
    HomePicturePainter() = delete;

    static QImage paint(QSize size, int shownHeight);
};
