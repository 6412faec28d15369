#pragma once

#include "Device.h"
#include "KeepAwake.h"

#include <QPointer>
#include <QStringList>

#include <optional>

// The desktop's stand-in for a phone or tablet: it reports the facts of the device it plays, and
// its window is the device's screen. Turning the window to the other shape turns the device, so
// the guards decide; a refused turn puts the window back. The device stays held the way the person
// last shaped the window, so that the screen turns back to it when the landscape lock is released.
class SimulatedDevice : public Device
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    struct Profile
    {
        QString manufacturer;
        QString version;
        QString os;
        // Upright, as the system reports it.
        QSize screenResolution;
        int screenDPI = 160;
    };

    // "ipad", "iphone", "android-phone" or "android-tablet"; any other name plays the iPhone.
    static Profile profileNamed(const QString &name);
    static const QStringList PROFILE_NAMES;
    // The device to play: the one asked for at start (a command-line option), else the
    // HP_SIMULATED_DEVICE environment variable, else the build's setting. None when the name
    // asked for is not a device.
    static std::optional<QString> chosenProfileName(const QString &asked = {});

    explicit SimulatedDevice(Profile profile, QObject *parent = nullptr);

    QString manufacturer() const override { return m_profile.manufacturer; }
    QString version() const override { return m_profile.version; }
    QString os() const override { return m_profile.os; }
    QSize screenResolution() const override { return m_profile.screenResolution; }
    int screenDPI() const override { return m_profile.screenDPI; }
    QString applicationId() const override;
    QString applicationVersion() const override;

    // The window was given this size, by a person or by the window manager.
    void resizeDisplay(QSize size);

    void attachWindow(QWindow *window) override;

protected:
    void orientationDidChange(Orientation from) override;
    void applyKeepAwake(bool on) override;

private:
    QSize screenSizeIn(Orientation orientation) const;
    void fitWindow();

    Profile m_profile;
    KeepAwake m_keepAwake;
    QPointer<QWindow> m_window;
    bool m_resizingWindow = false;
    bool m_followingWindow = false;
};
