/*
 * Walks the whole app by taps on named items and waits for each screen to show before going on.
 * init() gives every test, and every data row, a new store and app on the iPhone profile, opened
 * in the shared shell; cleanup() takes them down in the opposite order. Warnings are gathered all
 * the while in one list, which the walk reads after each stage and cleanup() reads once more at
 * the end.
 */
#include "StoreFixture.h"

#include "QuickItemSearch.h"
#include "ShellDriver.h"
#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "WarningCollector.h"
#include "platform/SimulatedDevice.h"
#include "platform/ViewNavigator.h"
#include "views/HelpView.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

using namespace Qt::StringLiterals;

Q_IMPORT_QML_PLUGIN(HazardPerceptionPlugin)

// The real app in its real shell, headless, walked through by taps as a learner would: start,
// "Start your studies", the three study tabs, a guide section and a help screen, and back out.
class TestStudyWalk : public QObject
{
    Q_OBJECT

    QTemporaryDir settingsFolder;
    // Made anew for each test. The shell is declared after it, so it is also destroyed first.
    std::unique_ptr<StoreFixture> store;
    ShellDriver shell;

    QQuickItem *find(const QString &name) const { return shell.find(name); }
    bool shows(const QString &screen) const { return shell.shows(screen); }
    void tap(const QString &name) { shell.tap(name); }
    // Reads the list without emptying it. Called after each stage of a walk, it shows near which
    // screen a warning arose.
    void noWarnings()
    {
        QVERIFY2(WarningCollector::warnings().isEmpty(),
                 qPrintable(WarningCollector::warnings().join(u'\n')));
    }
    // How many of the list's drawn rows show their clip's picture.
    int rowsWithPicture() const
    {
        int pictures = 0;
        // Rows are numbered from 0 and counting stops at the first number without an item, so the
        // list has to stand at its top: with row 0 scrolled away the result could be 0.
        for (int i = 0; QQuickItem *row = find(u"video_%1"_s.arg(i)); ++i) {
            const QQuickItem *thumbnail = findItem(row, u"imgThumbnail"_s, true);
            // The comparison adds 1 or 0; a row whose picture item is not found adds 0.
            pictures += thumbnail && thumbnail->property("status").toInt() == 1 /* Image.Ready */;
        }
        return pictures;
    }

private slots:
    void initTestCase()
    {
        WarningCollector::install();
        // Keeps the run away from a person's own settings. setPath() does not change QSettings
        // objects that exist already, so it comes before init() makes an app. The folder is shared
        // by all tests of the run.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
    }

    void init()
    {
        WarningCollector::warnings().clear();
        store = std::make_unique<StoreFixture>();
        // The device is set before the app initializes, so that the start already sees an iPhone;
        // the tests wait for HomeView_iOS on that ground.
        store->app->setDevice(std::make_shared<SimulatedDevice>(SimulatedDevice::profileNamed(u"iphone"_s)));
        store->app->preinitialize();
        QVERIFY(shell.open(*store->app));
    }
    void cleanup()
    {
        shell.close();
        store.reset();
        // deleteLater() leaves objects to the event loop, which may not run again here. Deleting
        // them now lets warnings from their destructors reach the check below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        noWarnings();
    }

    void walkThroughTheStudyTabs()
    {
        QTRY_VERIFY(shows(u"HomeView_iOS"_s));
        QTRY_COMPARE(find(u"btnLoginWithLocalAccount"_s)->property("text").toString(),
                     u"Start your studies"_s);
        tap(u"btnLoginWithLocalAccount"_s);
        QTRY_VERIFY(shows(u"LZHomeView"_s));
        noWarnings();

        tap(u"tab_Videos"_s);
        QTRY_VERIFY(shows(u"LZVideosView"_s));
        const HPTVideoGroupPtr volume =
            store->app->videoGroups().at(VELKHazardPerceptionVideoPlayerMobile2::VOLUME_NUMBER);
        QVERIFY(!volume->videoLinks.isEmpty());
        // The list knows its count before its rows are drawn, so row 0 is waited for separately.
        QTRY_COMPARE(find(u"lstVideos"_s)->property("count").toInt(), volume->videoLinks.size());
        QTRY_VERIFY(find(u"video_0"_s));
        QCOMPARE(findItem(find(u"video_0"_s), u"lblName"_s, true)->property("text").toString(),
                 volume->videoLinks.first()->name);
        // Pictures may load after their rows appear, and one that is ready is enough.
        QTRY_VERIFY(rowsWithPicture() > 0);
        tap(u"btnHelp"_s);
        QTRY_VERIFY(shows(u"LZVideosHelpView"_s));
        tap(u"btnBack"_s);
        QTRY_VERIFY(shows(u"LZVideosView"_s));
        noWarnings();

        // Turned to landscape and back, the list keeps its rows.
        shell.window()->resize(960, 640);
        // The device follows the window's shape: 960 by 640 is landscape. The row is then looked
        // for after one frame, without further waiting.
        QTRY_VERIFY(store->app->device().isLandscape());
        shell.frame();
        QVERIFY(find(u"video_0"_s));
        // Back upright, so that the rest of the walk taps the portrait layout.
        shell.window()->resize(640, 960);
        QTRY_VERIFY(!store->app->device().isLandscape());
        noWarnings();

        tap(u"tab_Getting Started"_s);
        QTRY_VERIFY(shows(u"LZGettingStartedView"_s));
        QTRY_COMPARE(find(u"lstSections"_s)->property("count").toInt(), 5);
        tap(u"section_HINTS_AND_TIPS"_s);
        QTRY_VERIFY(shows(u"LZGettingStartedHintsAndTipsView"_s));
        QTRY_VERIFY(find(u"lblPara2Body"_s));
        tap(u"btnBack"_s);
        QTRY_VERIFY(shows(u"LZGettingStartedView"_s));
        noWarnings();

        tap(u"tab_Progress"_s);
        QTRY_VERIFY(shows(u"LZHomeView"_s));
        tap(u"btnLogout"_s);
        QTRY_VERIFY(shows(u"HomeView_iOS"_s));
    }

    // Every help screen draws on the one page: its texts show under the names the screen gives.
    void helpScreensShowTheirTextsUnderTheirNames_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("heading");
        // An empty heading means that the screen gives none and the label must be hidden.
        QTest::newRow("login") << u"LoginHelpView"_s << u"lblThisApp"_s << QString();
        QTest::newRow("progress") << u"LZHomeHelpView"_s << u"lblHelp"_s << QString();
        QTest::newRow("videos") << u"LZVideosHelpView"_s << u"lblHelp"_s << u"Your practice clips"_s;
        QTest::newRow("mode") << u"LZVideoModeSelectorHelpView"_s << u"lblHelp"_s << u"Test or answers"_s;
        QTest::newRow("files") << u"LZVideoFileManagementHelpView"_s << u"lblHelp"_s << u"Your video files"_s;
    }
    void helpScreensShowTheirTextsUnderTheirNames()
    {
        QFETCH(QString, screen);
        QFETCH(QString, label);
        QFETCH(QString, heading);
        QTRY_VERIFY(shows(u"HomeView_iOS"_s));
        tap(u"btnLoginWithLocalAccount"_s);
        QTRY_VERIFY(shows(u"LZHomeView"_s));
        // Pushed by name instead of reached through its own help button, so one route serves all
        // five screens and the way back ends on LZHomeView for each.
        store->app->tabbedNavigator()->activeView()->navigator()->pushView(screen);
        QTRY_VERIFY(shows(screen));
        const auto *help = qobject_cast<const HelpView *>(store->app->tabbedNavigator()->activeView());
        QVERIFY(help);
        QCOMPARE(help->title(), u"Help"_s);
        QVERIFY(!help->helpText().isEmpty());
        QTRY_VERIFY2(find(label), qPrintable(label));
        // Compared with the view's own text, so the wording can change without touching this test;
        // only the headings are spelled out in the rows.
        QCOMPARE(find(label)->property("text").toString(), help->helpText());
        // Shown or not, it is there.
        QQuickItem *headingLabel = findItem(shell.window()->contentItem(), u"lblHeading"_s);
        QVERIFY(headingLabel);
        QCOMPARE(headingLabel->isVisible(), !heading.isEmpty());
        QCOMPARE(headingLabel->property("text").toString(), heading);
        tap(u"btnBack"_s);
        QTRY_VERIFY(shows(u"LZHomeView"_s));
    }
};

QTEST_MAIN(TestStudyWalk)
#include "tst_studywalk.moc"
