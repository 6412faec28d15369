#pragma once

#include "platform/View.h"
#include "views/ViewCatalogue.h"

#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The guide's introduction section: a short instruction and the still of the DVSA introduction
// video, which plays the video in the player when every video file is present.
class LZGettingStartedIntroVideoView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by their navigator.")
    Q_PROPERTY(QString introText READ introText NOTIFY introChanged)
    Q_PROPERTY(QUrl thumbnailSource READ thumbnailSource NOTIFY introChanged)

public:
    static const QString PLAYER_VIEW;

    explicit LZGettingStartedIntroVideoView(QObject *parent = nullptr);

    QString introText() const { return m_introText; }
    // The carried still; empty when the file is not there.
    QUrl thumbnailSource() const { return m_thumbnailSource; }

    // The tap on the picture.
    Q_INVOKABLE void playIntroduction();

signals:
    void introChanged();

protected:
    void created() override;
    void activated() override;

private:
    QString m_introText;
    QUrl m_thumbnailSource;
};
HP_SCREEN(LZGettingStartedIntroVideoView)
