#pragma once

#include "platform/View.h"

#include <QSize>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What the two start screens share: the whole display with no bars, the catalogue read from the
// metadata file each time the screen comes to the front, the start picture chosen for the display's
// size whenever it changes, and the way to the web-service login.
class HomeView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by their navigator.")
    Q_PROPERTY(bool velkLoginVisible READ velkLoginVisible NOTIFY velkLoginVisibleChanged)
    Q_PROPERTY(QUrl homeImageSource READ homeImageSource NOTIFY homeImageChanged)
    // The picture's box in layout units; 0 leaves the box as laid out.
    Q_PROPERTY(double homeImageWidth READ homeImageWidth NOTIFY homeImageChanged)
    Q_PROPERTY(double homeImageHeight READ homeImageHeight NOTIFY homeImageChanged)
    // Whether the picture fills its box and is cropped, rather than fitting inside it, and whether
    // it keeps its top edge rather than its centre.
    Q_PROPERTY(bool homeImageCropped READ homeImageCropped NOTIFY homeImageChanged)
    Q_PROPERTY(bool homeImageAlignedTop READ homeImageAlignedTop NOTIFY homeImageChanged)

public:
    static const QString METADATA_FILE;

    // A start picture and the box it is shown in.
    struct Picture
    {
        QString name;
        double width = 0;
        double height = 0;
        bool cropped = true;
        bool alignedTop = true;
    };

    explicit HomeView(QObject *parent = nullptr);

    bool velkLoginVisible() const { return m_velkLoginVisible; }
    QUrl homeImageSource() const { return m_homeImageSource; }
    double homeImageWidth() const { return m_picture ? m_picture->width : 0; }
    double homeImageHeight() const { return m_picture ? m_picture->height : 0; }
    bool homeImageCropped() const { return m_picture ? m_picture->cropped : true; }
    bool homeImageAlignedTop() const { return m_picture ? m_picture->alignedTop : true; }
    const std::optional<Picture> &picture() const { return m_picture; }

    // Opens the web-service login screen over this one.
    Q_INVOKABLE void loginWithVelkAccount();

signals:
    void velkLoginVisibleChanged();
    void homeImageChanged();

protected:
    void created() override;
    void activated() override;

    // Reads the catalogue; on success refreshes the buttons. False, after an alert, when it failed.
    bool loadVideoGroups();
    virtual void refreshButtons() = 0;
    // The picture for a display of that size in layout units; none keeps the one shown.
    virtual std::optional<Picture> pictureFor(QSize layoutSize) const = 0;
    void setVelkLoginVisible(bool visible);

private:
    // The catalogue alone; false, after an alert, when it failed.
    bool readVideoGroups();
    void createMissingClipRows();
    void chooseHomeImage();

    bool m_velkLoginVisible = false;
    QUrl m_homeImageSource;
    std::optional<Picture> m_picture;
};
