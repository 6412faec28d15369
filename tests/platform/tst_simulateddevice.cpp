/*
 * Checks SimulatedDevice first on its own, then with a QWindow attached as its screen. The data
 * rows cover the built-in profiles and how one of them is chosen at start. The window tests follow
 * size changes in both directions: a reshaped window turns the device, and a turned device resizes
 * the window. The rest covers the keep-awake switch and the guards that may refuse a turn.
 */
#include "platform/BuildSettings.h"
#include "platform/SimulatedDevice.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

using namespace Qt::StringLiterals;

// The desktop window as the device's screen: its size, its shape as the orientation, the guards.
class TestSimulatedDevice : public QObject
{
    Q_OBJECT

private slots:
    void profiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("manufacturer");
        QTest::addColumn<QString>("versionWord");
        QTest::addColumn<QSize>("screen");
        QTest::newRow("ipad") << "ipad"
                              << "Apple iOS"
                              << "IOS" << QSize(768, 1024);
        QTest::newRow("iphone") << "iphone"
                                << "Apple iOS"
                                << "IOS" << QSize(640, 960);
        QTest::newRow("android phone") << "android-phone"
                                       << "Android Linux"
                                       << "AND" << QSize(480, 800);
        QTest::newRow("android tablet") << "android-tablet"
                                        << "Android Linux"
                                        << "AND" << QSize(600, 1024);
    }
    void profiles()
    {
        QFETCH(QString, name);
        QFETCH(QString, manufacturer);
        QFETCH(QString, versionWord);
        QFETCH(QSize, screen);
        const SimulatedDevice device(SimulatedDevice::profileNamed(name));
        QCOMPARE(device.manufacturer(), manufacturer);
        // Only the first word of the version is compared, so the rest of the text may change
        // without touching the rows.
        QCOMPARE(device.version().section(u' ', 0, 0), versionWord);
        QCOMPARE(device.screenResolution(), screen);
        // With no window attached, the display size is simply the profile's screen size.
        QCOMPARE(device.displaySize(), screen);
        QCOMPARE(device.orientation(), Device::Orientation::Default);
    }

    // The device is chosen at start: the option, else the environment, else the build's setting.
    void chosenAtStart_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QByteArray>("environment");
        QTest::addColumn<QString>("chosen");
        // Read from the build rather than written out, so the row holds whichever device the build
        // is set to.
        const QString built = BuildSettings::simulatedDevice();
        QTest::newRow("build setting") << QString() << QByteArray() << built;
        QTest::newRow("environment") << QString() << QByteArray("android-phone") << u"android-phone"_s;
        QTest::newRow("option over environment") << u"ipad"_s << QByteArray("android-phone") << u"ipad"_s;
        // An unknown name does not fall back to the next source. No profile is chosen, which the
        // empty string stands for here.
        QTest::newRow("unknown option") << u"nokia"_s << QByteArray() << QString();
        QTest::newRow("unknown environment") << QString() << QByteArray("nokia") << QString();
    }
    void chosenAtStart()
    {
        QFETCH(QString, option);
        QFETCH(QByteArray, environment);
        QFETCH(QString, chosen);
        // An empty value in a row means the variable is not set at all, so one inherited from the
        // surrounding shell is removed too.
        if (environment.isEmpty())
            qunsetenv("HP_SIMULATED_DEVICE");
        else
            qputenv("HP_SIMULATED_DEVICE", environment);
        const std::optional<QString> name = SimulatedDevice::chosenProfileName(option);
        // Without an option, the app's standard device is the one chosen.
        const QSize standard = Device::standard()->screenResolution();
        // The variable belongs to the whole process. It is removed before the first comparison,
        // because a failing QCOMPARE returns at once and would leave it set for later tests. The
        // standard device has to be read before this line.
        qunsetenv("HP_SIMULATED_DEVICE");
        QCOMPARE(name.value_or(QString()), chosen);
        // Device::standard() takes no option, so the two can only be compared when the row has
        // none. An unknown name has no profile to compare with.
        if (name && option.isEmpty())
            QCOMPARE(standard, SimulatedDevice::profileNamed(*name).screenResolution);
    }

    // Runs as one sequence in which each part starts from the size and orientation the previous
    // one left.
    void windowIsTheScreen()
    {
        SimulatedDevice device(SimulatedDevice::profileNamed(u"iphone"_s));
        QWindow window;
        device.attachWindow(&window);
        QCOMPARE(window.size(), QSize(640, 960));

        // Reshaping the window to landscape turns the device, and the window keeps that size.
        window.resize(900, 600);
        // The resize reaches the device through window events, so this waits. 900 x 600 is wider
        // than it is high, which counts as RotatedLeft.
        QTRY_COMPARE(device.orientation(), Device::Orientation::RotatedLeft);
        QCOMPARE(device.displaySize(), QSize(900, 600));

        // A refused turn puts the window back as it was.
        const int guard = device.addOrientationGuard(
            0, [](Device::Orientation, Device::Orientation to) { return Device::isLandscape(to); });
        // 600 x 900 is upright, so the device asks to turn to Default. The guard returns true only
        // for landscape targets and therefore refuses.
        window.resize(600, 900);
        QTRY_COMPARE(window.size(), QSize(900, 600));
        QCOMPARE(device.orientation(), Device::Orientation::RotatedLeft);

        // The guard would refuse the following rotate() as well, so it has to go first.
        device.removeOrientationGuard(guard);
        QVERIFY(device.rotate(Device::Orientation::Default));
        // The turn swaps the sides of the current 900 x 600 window; it does not go back to the
        // profile's 640 x 960.
        QCOMPARE(window.size(), QSize(600, 900));
        QCOMPARE(device.displaySize(), QSize(600, 900));
    }

    void landscapeRatioTurnsTheScreen()
    {
        SimulatedDevice device(SimulatedDevice::profileNamed(u"ipad"_s));
        QWindow window;
        device.attachWindow(&window);
        device.setAspectRatio(Device::AspectRatio::Landscape);
        // The lock acts within the call, so nothing is waited for: the upright 768 x 1024 becomes
        // 1024 x 768.
        QCOMPARE(device.orientation(), Device::Orientation::RotatedLeft);
        QCOMPARE(window.size(), QSize(1024, 768));
        // The tablet is still held upright; the window system telling of the size the device gave
        // the window does not turn it.
        QTest::qWait(0);
        // The orientation shown and the way the device is held are kept apart. The lock changes
        // only the first, and the second decides where the screen goes once the lock is released.
        QCOMPARE(device.heldOrientation(), Device::Orientation::Default);
        // Any ratio lets the screen turn back to the way the tablet is held.
        device.setAspectRatio(Device::AspectRatio::Any);
        QCOMPARE(device.orientation(), Device::Orientation::Default);
        QCOMPARE(window.size(), QSize(768, 1024));
    }

    void keepAwakeNeverComplains()
    {
        // Whether or not a session bus answers here, switching it is quiet and immediate.
        QTest::failOnWarning(QRegularExpression(u".*"_s));
        SimulatedDevice device(SimulatedDevice::profileNamed(u"iphone"_s));
        QSignalSpy changes(&device, &Device::keepAwakeChanged);
        device.setKeepAwake(true);
        // Setting the same value again sends no signal, which the count at the end relies on.
        device.setKeepAwake(true);
        QVERIFY(device.keepAwake());
        device.setKeepAwake(false);
        // Leaves the event loop 50 ms, so that a late answer and its warning still fall within
        // this test.
        QTest::qWait(50);
        QVERIFY(!device.keepAwake());
        // One change for switching on and one for switching off.
        QCOMPARE(changes.size(), 2);
    }

    // The guard with priority 100 is added last but runs first. Its refusal does not keep the
    // lower one from being asked, yet it alone is enough to stop the turn.
    void guardsRunByPriority()
    {
        SimulatedDevice device(SimulatedDevice::profileNamed(u"iphone"_s));
        QStringList order;
        const int low = device.addOrientationGuard(0, [&order](Device::Orientation, Device::Orientation) {
            order.append(u"low"_s);
            return true;
        });
        device.addOrientationGuard(100, [&order](Device::Orientation, Device::Orientation) {
            order.append(u"high"_s);
            return false;
        });
        QVERIFY(!device.rotate(Device::Orientation::RotatedRight));
        QCOMPARE(order, QStringList({u"high"_s, u"low"_s}));
        QCOMPARE(device.orientation(), Device::Orientation::Default);
        // The number returned when a guard is added is what removes it. Afterwards only "high" is
        // asked, and it still refuses.
        device.removeOrientationGuard(low);
        order.clear();
        QVERIFY(!device.rotate(Device::Orientation::RotatedRight));
        QCOMPARE(order, QStringList({u"high"_s}));
    }
};

// QWindow needs a QGuiApplication, so the main without a GUI would not do here.
QTEST_MAIN(TestSimulatedDevice)
#include "tst_simulateddevice.moc"
