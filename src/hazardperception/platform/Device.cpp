#include "Device.h"

#include "SimulatedDevice.h"
#include "platform/BuildSettings.h"

#include <algorithm>

Device::Device(QObject *parent) : QObject(parent) {}

int Device::addOrientationGuard(int priority, OrientationGuard guard)
{
    const int id = m_nextGuardId++;
    // After the guards of the same priority already there, as listeners are called in the order added.
    const auto at = std::find_if(m_guards.begin(), m_guards.end(),
                                 [priority](const Guard &g) { return g.priority < priority; });
    m_guards.insert(at, Guard{id, priority, std::move(guard)});
    return id;
}

void Device::removeOrientationGuard(int id)
{
    m_guards.removeIf([id](const Guard &g) { return g.id == id; });
}

bool Device::rotate(Orientation to)
{
    m_heldOrientation = to;
    return turnScreen(to);
}

bool Device::turnScreen(Orientation to)
{
    if (to == m_orientation)
        return true;
    // A copy, so that a guard may remove itself or others while it answers.
    const QList<Guard> guards = m_guards;
    bool allowed = true;
    for (const Guard &g : guards)
        allowed = g.answer(m_orientation, to) && allowed;
    if (allowed)
        turn(to);
    return allowed;
}

void Device::setAspectRatio(AspectRatio ratio)
{
    if (ratio == AspectRatio::Landscape) {
        if (!isLandscape())
            turnScreen(Orientation::RotatedLeft);
    } else {
        turnScreen(m_heldOrientation);
    }
}

void Device::setKeepAwake(bool on)
{
    if (on == m_keepAwake)
        return;
    m_keepAwake = on;
    applyKeepAwake(on);
    emit keepAwakeChanged();
}

void Device::attachWindow(QWindow *) {}

std::shared_ptr<Device> Device::standard()
{
    // A name that is no device was refused at start; here it plays the build's device.
    const QString name = SimulatedDevice::chosenProfileName().value_or(BuildSettings::simulatedDevice());
    return std::make_shared<SimulatedDevice>(SimulatedDevice::profileNamed(name));
}

void Device::setDisplaySize(QSize size)
{
    if (size == m_displaySize)
        return;
    m_displaySize = size;
    emit displaySizeChanged();
}

void Device::turn(Orientation to)
{
    const Orientation from = m_orientation;
    m_orientation = to;
    orientationDidChange(from);
    emit orientationChanged();
}
