#include "EmbeddedImages.h"

#include <QRegularExpression>

const QString EmbeddedImages::HOME_VIEW_640W_960H = QStringLiteral("HOME_VIEW_640W_960H");
const QString EmbeddedImages::HOME_VIEW_960W_640H = QStringLiteral("HOME_VIEW_960W_640H");
const QString EmbeddedImages::HOME_VIEW_640W_1136H = QStringLiteral("HOME_VIEW_640W_1136H");
const QString EmbeddedImages::HOME_VIEW_1136W_640H = QStringLiteral("HOME_VIEW_1136W_640H");
const QString EmbeddedImages::HOME_VIEW_768W_1024H = QStringLiteral("HOME_VIEW_768W_1024H");
const QString EmbeddedImages::HOME_VIEW_1024W_768H = QStringLiteral("HOME_VIEW_1024W_768H");
const QString EmbeddedImages::HOME_VIEW_2048W_768H = QStringLiteral("HOME_VIEW_2048W_768H");

const QStringList &EmbeddedImages::names()
{
    static const QStringList all{HOME_VIEW_640W_960H,  HOME_VIEW_960W_640H,  HOME_VIEW_640W_1136H,
                                 HOME_VIEW_1136W_640H, HOME_VIEW_768W_1024H, HOME_VIEW_1024W_768H,
                                 HOME_VIEW_2048W_768H};
    return all;
}

QSize EmbeddedImages::pixelSize(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("_(\\d+)W_(\\d+)H$"));
    const QRegularExpressionMatch match = pattern.match(name);
    return match.hasMatch() ? QSize(match.captured(1).toInt(), match.captured(2).toInt()) : QSize();
}

QString EmbeddedImages::fileName(const QString &name)
{
    return name + QStringLiteral(".png");
}

QUrl EmbeddedImages::url(const QString &name)
{
    return QUrl(u"qrc:/embedded_images/"_qs + fileName(name));
}
