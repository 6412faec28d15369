// Writes every start picture, at the pixel size its name gives, into the folder given, as
// <name>.png.
#include "EmbeddedImages.h"
#include "HomePicturePainter.h"

#include <QDir>
#include <QGuiApplication>
#include <QHash>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    // Text needs the font database, which comes with a GUI application.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(u"."_s))
        return 1;
    // How much of each picture every start screen shows, from the top: its box at the picture's
    // width (the iOS boxes; the Android landscape box is centred on the wide picture).
    const QHash<QString, int> shownHeights{
        {EmbeddedImages::HOME_VIEW_640W_960H, 576},  {EmbeddedImages::HOME_VIEW_960W_640H, 576},
        {EmbeddedImages::HOME_VIEW_640W_1136H, 576}, {EmbeddedImages::HOME_VIEW_1136W_640H, 576},
        {EmbeddedImages::HOME_VIEW_768W_1024H, 579}, {EmbeddedImages::HOME_VIEW_1024W_768H, 571},
        {EmbeddedImages::HOME_VIEW_2048W_768H, 745}};
    for (const QString &name : EmbeddedImages::names()) {
        const QSize size = EmbeddedImages::pixelSize(name);
        const QString path = out.filePath(EmbeddedImages::fileName(name));
        if (!HomePicturePainter::paint(size, shownHeights.value(name, size.height())).save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
