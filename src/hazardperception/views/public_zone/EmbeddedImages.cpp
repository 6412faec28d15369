/*
 * Names the start pictures and turns a name into its pixel size, file name or resource address.
 * The name is the single source for all three, so a renamed picture changes its size and address
 * too.
 */
#include "EmbeddedImages.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

const QString EmbeddedImages::HOME_VIEW_640W_960H = u"HOME_VIEW_640W_960H"_s;
const QString EmbeddedImages::HOME_VIEW_960W_640H = u"HOME_VIEW_960W_640H"_s;
const QString EmbeddedImages::HOME_VIEW_640W_1136H = u"HOME_VIEW_640W_1136H"_s;
const QString EmbeddedImages::HOME_VIEW_1136W_640H = u"HOME_VIEW_1136W_640H"_s;
const QString EmbeddedImages::HOME_VIEW_768W_1024H = u"HOME_VIEW_768W_1024H"_s;
const QString EmbeddedImages::HOME_VIEW_1024W_768H = u"HOME_VIEW_1024W_768H"_s;
const QString EmbeddedImages::HOME_VIEW_2048W_768H = u"HOME_VIEW_2048W_768H"_s;

const QStringList &EmbeddedImages::names()
{
    // Copied from the constants on the first call, which must therefore not come from another
    // file's static initialiser.
    static const QStringList all{HOME_VIEW_640W_960H,  HOME_VIEW_960W_640H,  HOME_VIEW_640W_1136H,
                                 HOME_VIEW_1136W_640H, HOME_VIEW_768W_1024H, HOME_VIEW_1024W_768H,
                                 HOME_VIEW_2048W_768H};
    return all;
}

QSize EmbeddedImages::pixelSize(const QString &name)
{
    // Anchored at the end: HOME_VIEW_640W_960H gives 640 x 960, but the same name with .png added
    // does not match.
    static const QRegularExpression pattern(u"_(\\d+)W_(\\d+)H$"_s);
    const QRegularExpressionMatch match = pattern.match(name);
    return match.hasMatch() ? QSize(match.captured(1).toInt(), match.captured(2).toInt()) : QSize();
}

QString EmbeddedImages::fileName(const QString &name)
{
    return name + u".png"_s;
}

QUrl EmbeddedImages::url(const QString &name)
{
    return QUrl(u"qrc:/embedded_images/"_s + fileName(name));
}
