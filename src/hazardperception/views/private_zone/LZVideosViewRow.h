#pragma once

#include "classes/objects/HPTVideoLink.h"
#include "components/HorizontalStackedBarChart.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// One row of the videos list, filled from its clip's values when the row is given the clip:
// thumbnail, name, status colour, score and date, or the not-yet-seen mark.
class LZVideosViewRow : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Rows are made by the videos list.")
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString thumbnailRelativeFilePath READ thumbnailRelativeFilePath CONSTANT)
    Q_PROPERTY(QUrl thumbnailSource READ thumbnailSource CONSTANT)
    Q_PROPERTY(HorizontalStackedBarChart *bcScore READ bcScore CONSTANT)
    Q_PROPERTY(bool attempted READ attempted CONSTANT)
    Q_PROPERTY(QString scoreText READ scoreText CONSTANT)
    Q_PROPERTY(QString whenText READ whenText CONSTANT)

public:
    // The thumbnail is looked for under the app's own folder; none when its file is missing.
    LZVideosViewRow(const HPTVideoLinkPtr &link, const QString &appFolder, QObject *parent = nullptr);

    const QString &name() const { return m_name; }
    const QString &thumbnailRelativeFilePath() const { return m_thumbnailRelativeFilePath; }
    const QUrl &thumbnailSource() const { return m_thumbnailSource; }
    // The status bar: one segment in the clip's status colour.
    HorizontalStackedBarChart *bcScore() { return &m_bcScore; }
    bool attempted() const { return m_attempted; }
    const QString &scoreText() const { return m_scoreText; }
    const QString &whenText() const { return m_whenText; }

private:
    QString m_name;
    QString m_thumbnailRelativeFilePath;
    QUrl m_thumbnailSource;
    HorizontalStackedBarChart m_bcScore;
    bool m_attempted = false;
    QString m_scoreText;
    QString m_whenText;
};
