#include "ServiceFixture.h"
#include "ShellDriver.h"
#include "TestScreens.h"
#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "platform/SimulatedDevice.h"

#include <QJsonArray>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

using namespace Qt::StringLiterals;

Q_IMPORT_QML_PLUGIN(HazardPerceptionPlugin)

// The fixtures the other tests stand on: the service fixture runs a service of its own on a free
// port and stops it, and the shell driver finds a named item as drawn and presses it.
class TestTestSupport : public QObject
{
    Q_OBJECT

private slots:
    void serviceFixtureStartsOnAFreePortAndStops()
    {
        ServiceFixture first;
        ServiceFixture second;
        QVERIFY2(first.start(), qPrintable(first.errorString()));
        QVERIFY2(second.start(), qPrintable(second.errorString()));
        QVERIFY(first.port() != 0);
        QVERIFY(first.port() != second.port());
        // Its control answers over HTTPS that trusts the test CA.
        QVERIFY(first.clearRequests());
        QCOMPARE(first.requests(), QJsonArray());

        first.stop();
        QCOMPARE(first.process().state(), QProcess::NotRunning);
        QVERIFY(first.client().send("GET", QUrl(first.baseUrl() + u"_test/requests"_s)).faulted());
        QVERIFY(second.clearRequests());

        // Again, on the same database and seed.
        QVERIFY2(first.start(), qPrintable(first.errorString()));
        QVERIFY(first.clearFaults());
    }

    void shellDriverFindsAndPressesANamedItem()
    {
        VELKHazardPerceptionVideoPlayerMobile2 app;
        app.setDevice(std::make_shared<SimulatedDevice>(SimulatedDevice::profileNamed(u"iphone"_s)));
        TestScreen::registerTypes(
            app.viewRegistry(),
            {u"HomeView_iOS"_s, u"LZHomeView"_s, u"LZVideosView"_s, u"LZGettingStartedView"_s},
            QUrl::fromLocalFile(QString::fromUtf8(HP_TEST_QML_DIR "/TestScreenPage.qml")));
        app.preinitialize();
        ShellDriver shell;
        QVERIFY(shell.open(app));
        app.showPrivateTabs();
        QTRY_COMPARE(shell.activeView()->title(), u"LZHomeView"_s);
        QVERIFY(!shell.find(u"tab_Nowhere"_s));
        QTRY_VERIFY(shell.find(u"tab_Videos"_s));

        shell.tap(u"tab_Videos"_s);
        QTRY_COMPARE(shell.activeView()->title(), u"LZVideosView"_s);
        QCOMPARE(app.tabbedNavigator()->selectedIndex(), 1);
        QCOMPARE(shell.textOf(u"actionBarTitle"_s), u"LZVideosView"_s);
        shell.close();
    }
};

QTEST_MAIN(TestTestSupport)
#include "tst_testsupport.moc"
