/*
 * Checks the density class that CustomDPIProvider::runtimeDPI() picks from an OS string, a screen
 * size and a dpi, with rows placed at the bounds. In the table the screen size decides for iPads
 * and iPhones, and the dpi decides for Android.
 */
#include "classes/dpi/CustomDPIProvider.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The density classes, with the bounds that differ between iPads and iPhones.
class TestCustomDPIProvider : public QObject
{
    Q_OBJECT

private slots:
    void runtimeDPI_data()
    {
        QTest::addColumn<QString>("os");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("densityClass");
        const QString iPad = u"iPhone OS 16.0 iPad7,5"_s;
        const QString iPhone = u"iPhone OS 16.0 iPhone10,3"_s;
        const QString android = u"Linux 5.10"_s;
        QTest::newRow("iPad 2048x1536") << iPad << QSize(2048, 1536) << 264 << 480;
        // A side of exactly 2000 is not enough for the 480 class on an iPad; the 2048 above is.
        QTest::newRow("iPad exactly 2000x1500") << iPad << QSize(2000, 1500) << 264 << 240;
        QTest::newRow("iPad 1536x2048, either side counts") << iPad << QSize(1536, 2048) << 264 << 480;
        QTest::newRow("iPad 1024x768, its dpi not read") << iPad << QSize(1024, 768) << 640 << 240;
        QTest::newRow("iPhone 640x960") << iPhone << QSize(640, 960) << 326 << 320;
        QTest::newRow("iPhone 1080x1920") << iPhone << QSize(1080, 1920) << 401 << 480;
        // The height alone reaches its bound here: 1920 counts although the width of 1000 is below
        // the 1080 of the row above.
        QTest::newRow("iPhone 1920 high, bound included") << iPhone << QSize(1000, 1920) << 401 << 480;
        // At the same 326 dpi as the 640x960 row, but with neither side at 960, the class drops
        // from 320 to 160.
        QTest::newRow("iPhone 959x959") << iPhone << QSize(959, 959) << 326 << 160;
        QTest::newRow("iPhone 320x480") << iPhone << QSize(320, 480) << 163 << 160;
        QTest::newRow("Android 530 dpi") << android << QSize(1440, 2560) << 530 << 640;
        // One below the row above and a class lower, so 530 itself belongs to the upper class.
        QTest::newRow("Android 529 dpi") << android << QSize(1440, 2560) << 529 << 480;
        QTest::newRow("Android 320 dpi") << android << QSize(720, 1280) << 320 << 320;
        QTest::newRow("Android 240 dpi") << android << QSize(480, 800) << 240 << 240;
        QTest::newRow("Android 239 dpi") << android << QSize(480, 800) << 239 << 160;
        QTest::newRow("Android 100 dpi, no class below 160") << android << QSize(480, 800) << 100 << 160;
    }
    void runtimeDPI()
    {
        QFETCH(QString, os);
        QFETCH(QSize, screen);
        QFETCH(int, dpi);
        QFETCH(int, densityClass);
        QCOMPARE(CustomDPIProvider::runtimeDPI(os, screen, dpi), densityClass);
    }
};

QTEST_GUILESS_MAIN(TestCustomDPIProvider)
#include "tst_customdpiprovider.moc"
