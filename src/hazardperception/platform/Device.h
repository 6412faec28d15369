#pragma once

#include <QObject>
#include <QSize>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class QWindow;

// The phone under the app: its facts (system texts, screen, application id and version), its
// orientation with the guards consulted before each change, and keep-awake. The orientation rules
// live here; what the facts are and how a turn reaches the screen is the subclass's.
class Device : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The device is the application's.")
    Q_PROPERTY(Orientation orientation READ orientation NOTIFY orientationChanged)
    Q_PROPERTY(bool landscape READ isLandscape NOTIFY orientationChanged)
    Q_PROPERTY(QSize displaySize READ displaySize NOTIFY displaySizeChanged)
    Q_PROPERTY(bool keepAwake READ keepAwake WRITE setKeepAwake NOTIFY keepAwakeChanged)

public:
    enum class Orientation
    {
        Default,
        UpsideDown,
        RotatedLeft,
        RotatedRight
    };
    Q_ENUM(Orientation)
    enum class AspectRatio
    {
        Any,
        Landscape
    };
    Q_ENUM(AspectRatio)

    // Answers whether a turn from one orientation to another may happen.
    using OrientationGuard = std::function<bool(Orientation from, Orientation to)>;

    explicit Device(QObject *parent = nullptr);

    // The system's texts: the maker's ("Apple iOS", "Android Linux"), the version whose first word
    // names the system ("IOS 16,0,0", "AND 13,0,0"), and the model ("iPhone OS 16.0 iPad2,1").
    virtual QString manufacturer() const = 0;
    virtual QString version() const = 0;
    virtual QString os() const = 0;
    // The screen in pixels as the system reports it, whatever the orientation, and its density.
    virtual QSize screenResolution() const = 0;
    virtual int screenDPI() const = 0;
    virtual QString applicationId() const = 0;
    virtual QString applicationVersion() const = 0;

    // The area the app draws in, in pixels, in the current orientation.
    QSize displaySize() const { return m_displaySize; }

    // The orientation of the screen, which the landscape lock may hold apart from the way the
    // device is held.
    Orientation orientation() const { return m_orientation; }
    Orientation heldOrientation() const { return m_heldOrientation; }
    bool isLandscape() const { return isLandscape(m_orientation); }
    static bool isLandscape(Orientation orientation)
    {
        return orientation == Orientation::RotatedLeft || orientation == Orientation::RotatedRight;
    }

    // Guards run highest priority first; any refusal keeps the orientation. The id removes it.
    int addOrientationGuard(int priority, OrientationGuard guard);
    void removeOrientationGuard(int id);

    // The device is turned and held that way; the guards are consulted before the screen follows.
    // True when the screen turned.
    bool rotate(Orientation to);

    // Landscape turns the screen itself to landscape, however the device is held; Any lets the
    // screen turn back to the way the device is held.
    void setAspectRatio(AspectRatio ratio);

    bool keepAwake() const { return m_keepAwake; }
    void setKeepAwake(bool on);

    // The window the app draws in; the device sizes it and follows it.
    virtual void attachWindow(QWindow *window);

    // The desktop's simulated device chosen at run time, or named by the build.
    static std::shared_ptr<Device> standard();

signals:
    void orientationChanged();
    void displaySizeChanged();
    void keepAwakeChanged();

protected:
    void setDisplaySize(QSize size);
    // The screen has turned; the display takes its new shape.
    virtual void orientationDidChange(Orientation from) = 0;
    virtual void applyKeepAwake(bool on) = 0;

private:
    bool turnScreen(Orientation to);
    void turn(Orientation to);

    struct Guard
    {
        int id;
        int priority;
        OrientationGuard answer;
    };
    QList<Guard> m_guards;
    int m_nextGuardId = 1;
    Orientation m_orientation = Orientation::Default;
    Orientation m_heldOrientation = Orientation::Default;
    QSize m_displaySize;
    bool m_keepAwake = false;
};
