// Writes every skin icon at standard (160 dpi, 32 pixels) and double (320 dpi, 64 pixels)
// density into the folder given, as <name>_160.png and <name>_320.png.
#include "SkinIconPainter.h"

#include <QDir>
#include <QString>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(u"."_s))
        return 1;
    for (const QString &name : SkinIconPainter::names()) {
        for (const auto &[dpi, side] : {std::pair{160, 32}, std::pair{320, 64}}) {
            const QString path = out.filePath(u"%1_%2.png"_s.arg(name).arg(dpi));
            if (!SkinIconPainter::paint(name, side).save(path)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
    }
    return 0;
}
