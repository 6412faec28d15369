#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The look and feel every screen shares: the font, the colours, the bars' sizes in layout units,
// the dialogs' background styles and the icons carried at standard and double density.
class Skin : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(qreal actionBarHeight READ actionBarHeight CONSTANT)
    Q_PROPERTY(qreal tabBarHeight READ tabBarHeight CONSTANT)
    Q_PROPERTY(int fadeDuration READ fadeDuration CONSTANT)
    Q_PROPERTY(QColor accentColor READ accentColor CONSTANT)
    Q_PROPERTY(QColor textColor READ textColor CONSTANT)
    Q_PROPERTY(QColor secondaryTextColor READ secondaryTextColor CONSTANT)
    Q_PROPERTY(QColor barColor READ barColor CONSTANT)
    Q_PROPERTY(QColor separatorColor READ separatorColor CONSTANT)
    Q_PROPERTY(QColor popupBackground READ popupBackground CONSTANT)
    Q_PROPERTY(qreal popupBackgroundOpacity READ popupBackgroundOpacity CONSTANT)
    Q_PROPERTY(QColor popupBackgroundBusyIndicator READ popupBackgroundBusyIndicator CONSTANT)
    Q_PROPERTY(qreal popupBackgroundBusyIndicatorOpacity READ popupBackgroundBusyIndicatorOpacity CONSTANT)

public:
    static constexpr qreal ACTION_BAR_HEIGHT = 48;
    static constexpr qreal TAB_BAR_HEIGHT = 52;

    explicit Skin(QObject *parent = nullptr);

    QString fontFamily() const;
    qreal actionBarHeight() const { return ACTION_BAR_HEIGHT; }
    qreal tabBarHeight() const { return TAB_BAR_HEIGHT; }
    int fadeDuration() const;
    QColor accentColor() const { return QColor(0x1E6FD9); }
    QColor textColor() const { return QColor(0x222222); }
    QColor secondaryTextColor() const { return QColor(0x666666); }
    QColor barColor() const { return QColor(0xF7F7F7); }
    QColor separatorColor() const { return QColor(0xD9D9D9); }
    QColor popupBackground() const { return QColor(0xFFFFFF); }
    qreal popupBackgroundOpacity() const { return 1.0; }
    QColor popupBackgroundBusyIndicator() const { return QColor(0x202020); }
    qreal popupBackgroundBusyIndicatorOpacity() const { return 0.85; }

    // A carried icon at the density that suits the app's scale factor.
    Q_INVOKABLE QUrl icon(const QString &name) const;
    // Double density from scale 1.5 up; the pictures come in 160 and 320 dpi.
    static QUrl iconUrl(const QString &name, qreal scaleFactor);
};
