#pragma once

#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One row of the mode choice for a clip: its key ("TEST" or "LEARN") and the texts of its row.
struct VideoModeOption
{
    Q_GADGET
    QML_VALUE_TYPE(videoModeOption)
    Q_PROPERTY(QString alias MEMBER alias CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString description MEMBER description CONSTANT)

public:
    VideoModeOption() = default;
    VideoModeOption(const QString &aliasText, const QString &nameText, const QString &descriptionText)
        : alias(aliasText), name(nameText), description(descriptionText)
    {}

    QString alias;
    QString name;
    QString description;
};

Q_DECLARE_METATYPE(VideoModeOption)
