#pragma once

#include "classes/objects/CurrentlyShowingVideo.h"
#include "platform/View.h"
#include "views/ViewCatalogue.h"

#include <QtQml/qqmlregistration.h>

#include <memory>

// The black page before a run that tells what to do in the chosen mode; a tap starts the run.
class LZVideoReadyToPlayView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by their navigator.")
    Q_PROPERTY(QString header READ header NOTIFY textsChanged)
    Q_PROPERTY(QString info READ info NOTIFY textsChanged)

public:
    static const QString PLAYER_VIEW;

    explicit LZVideoReadyToPlayView(QObject *parent = nullptr);

    const std::shared_ptr<CurrentlyShowingVideo> &loadedVideo() const { return m_loadedVideo; }
    QString header() const { return m_header; }
    QString info() const { return m_info; }

    // The tap anywhere on the page.
    Q_INVOKABLE void start();

signals:
    void textsChanged();

protected:
    void created() override;
    void activated() override;

private:
    std::shared_ptr<CurrentlyShowingVideo> m_loadedVideo;
    QString m_header;
    QString m_info;
};
HP_SCREEN(LZVideoReadyToPlayView)
