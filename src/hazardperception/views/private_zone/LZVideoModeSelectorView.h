#pragma once

#include "VideoModeOption.h"
#include "classes/objects/HPTVideoLink.h"
#include "platform/View.h"
#include "views/ViewCatalogue.h"

#include <QList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The choice between taking a test of a clip and seeing its answers; a run starts only when
// every video file of the catalogue in use is present.
class LZVideoModeSelectorView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by their navigator.")
    Q_PROPERTY(QVariantList videoModeOptions READ videoModeOptionsForQml NOTIFY videoModeOptionsChanged)

public:
    static const QString ALIAS_TEST;
    static const QString ALIAS_LEARN;

    explicit LZVideoModeSelectorView(QObject *parent = nullptr);

    const HPTVideoLinkPtr &videoLink() const { return m_videoLink; }
    const QList<VideoModeOption> &videoModeOptions() const { return m_videoModeOptions; }
    static QList<VideoModeOption> modeOptions();

    // The option of that row; a selection of no row does nothing.
    Q_INVOKABLE void chooseMode(int index);
    Q_INVOKABLE void showHelp();

signals:
    void videoModeOptionsChanged();

protected:
    void created() override;
    void activated() override;

private:
    QVariantList videoModeOptionsForQml() const;

    HPTVideoLinkPtr m_videoLink;
    QList<VideoModeOption> m_videoModeOptions;
};
HP_SCREEN(LZVideoModeSelectorView)
