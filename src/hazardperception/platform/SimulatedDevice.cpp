#include "SimulatedDevice.h"

#include "platform/BuildSettings.h"

#include <QTimer>
#include <QWindow>

using namespace Qt::StringLiterals;

SimulatedDevice::Profile SimulatedDevice::profileNamed(const QString &name)
{
    // The system texts follow the forms the phones' runtimes give, which the app's detection reads.
    if (name == u"ipad")
        return {u"Apple iOS"_s, u"IOS 16,0,0"_s, u"iPhone OS 16.0 iPad2,1"_s, QSize(768, 1024), 132};
    if (name == u"android-phone")
        return {u"Android Linux"_s, u"AND 13,0,0"_s, u"Linux 5.10"_s, QSize(480, 800), 240};
    if (name == u"android-tablet")
        return {u"Android Linux"_s, u"AND 13,0,0"_s, u"Linux 5.10"_s, QSize(600, 1024), 170};
    return {u"Apple iOS"_s, u"IOS 16,0,0"_s, u"iPhone OS 16.0 iPhone3,1"_s, QSize(640, 960), 326};
}

const QStringList SimulatedDevice::PROFILE_NAMES{u"iphone"_s, u"ipad"_s, u"android-phone"_s,
                                                 u"android-tablet"_s};

std::optional<QString> SimulatedDevice::chosenProfileName(const QString &asked)
{
    QString name = asked;
    if (name.isEmpty())
        name = qEnvironmentVariable("HP_SIMULATED_DEVICE");
    if (name.isEmpty())
        name = BuildSettings::simulatedDevice();
    if (!PROFILE_NAMES.contains(name))
        return std::nullopt;
    return name;
}

SimulatedDevice::SimulatedDevice(Profile profile, QObject *parent)
    : Device(parent), m_profile(std::move(profile))
{
    setDisplaySize(screenSizeIn(orientation()));
}

QString SimulatedDevice::applicationId() const
{
    return BuildSettings::applicationId();
}

QString SimulatedDevice::applicationVersion() const
{
    return BuildSettings::applicationVersion();
}

void SimulatedDevice::resizeDisplay(QSize size)
{
    // The window system reporting the size the device gave the window is no turn of the device.
    if (size == displaySize())
        return;
    // The person now holds the device the way the window is shaped, even where the screen was
    // already turned that way by the landscape lock.
    const bool wide = size.width() > size.height();
    const Orientation held = wide == isLandscape() ? orientation()
                             : wide                ? Orientation::RotatedLeft
                                                   : Orientation::Default;
    m_followingWindow = true;
    const bool turned = rotate(held);
    m_followingWindow = false;
    if (turned)
        setDisplaySize(size);
    else
        fitWindow();
}

void SimulatedDevice::attachWindow(QWindow *window)
{
    m_window = window;
    fitWindow();
    const auto follow = [this] {
        if (m_resizingWindow)
            return;
        // Width and height arrive one at a time; the shape is judged once both have.
        QTimer::singleShot(0, this, [this] {
            if (m_window)
                resizeDisplay(m_window->size());
        });
    };
    connect(window, &QWindow::widthChanged, this, follow);
    connect(window, &QWindow::heightChanged, this, follow);
}

void SimulatedDevice::orientationDidChange(Orientation from)
{
    // A turn made by reshaping the window keeps the size it was given.
    if (m_followingWindow)
        return;
    if (isLandscape(from) != isLandscape())
        setDisplaySize(displaySize().transposed());
    fitWindow();
}

void SimulatedDevice::applyKeepAwake(bool on)
{
    m_keepAwake.setActive(on);
}

QSize SimulatedDevice::screenSizeIn(Orientation o) const
{
    return isLandscape(o) ? m_profile.screenResolution.transposed() : m_profile.screenResolution;
}

void SimulatedDevice::fitWindow()
{
    if (!m_window || m_window->size() == displaySize())
        return;
    m_resizingWindow = true;
    m_window->resize(displaySize());
    m_resizingWindow = false;
}
