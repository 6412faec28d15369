#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>

// The start pictures the app carries. Each is drawn at build time at the pixel size its name gives
// (HOME_VIEW_640W_960H is 640 x 960) and served from the app's resources.
class EmbeddedImages
{
public:
    EmbeddedImages() = delete;

    static const QString HOME_VIEW_640W_960H;
    static const QString HOME_VIEW_960W_640H;
    static const QString HOME_VIEW_640W_1136H;
    static const QString HOME_VIEW_1136W_640H;
    static const QString HOME_VIEW_768W_1024H;
    static const QString HOME_VIEW_1024W_768H;
    static const QString HOME_VIEW_2048W_768H;

    static const QStringList &names();
    // The size the name gives; an empty size for a name without one.
    static QSize pixelSize(const QString &name);
    static QString fileName(const QString &name);
    static QUrl url(const QString &name);
};
