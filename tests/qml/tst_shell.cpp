#include "FrameCounter.h"
#include "QuickItemSearch.h"
#include "ShellDriver.h"
#include "TestScreens.h"
#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "WarningCollector.h"
#include "platform/QtVideoStage.h"
#include "platform/SimulatedDevice.h"

#include <QMediaPlayer>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

using namespace Qt::StringLiterals;

Q_IMPORT_QML_PLUGIN(HazardPerceptionPlugin)

namespace {
using App = VELKHazardPerceptionVideoPlayerMobile2;
} // namespace

// The real shell, loaded headless over stand-in screens: what it draws follows the navigation,
// the bars follow each screen, the dialogs show over it, and QML reports nothing.
class TestShell : public QObject
{
    Q_OBJECT

    std::unique_ptr<App> m_app;
    ShellDriver m_shell;
    QQuickWindow *m_window = nullptr;

    // Searched through the items as drawn: the repeated tabs and the dialogs' content included.
    QQuickItem *find(const QString &name) const { return findItem(m_window->contentItem(), name); }
    // The dialogs are QML pop-ups, objects of the window rather than items.
    QObject *popup(const QString &name) const { return m_window->findChild<QObject *>(name); }
    QString shownPage() const
    {
        const QQuickItem *loader = find(u"screenLoader"_s);
        const auto *page = loader ? loader->property("item").value<QQuickItem *>() : nullptr;
        return page ? page->objectName() : QString();
    }
    void click(const QString &name) { m_shell.tap(name); }

private slots:
    void initTestCase() { WarningCollector::install(); }

    void init()
    {
        WarningCollector::warnings().clear();
        m_app = std::make_unique<App>();
        m_app->setDevice(std::make_shared<SimulatedDevice>(SimulatedDevice::profileNamed(u"iphone"_s)));
        TestScreen::registerTypes(
            m_app->viewRegistry(),
            {u"HomeView_iOS"_s, u"LZHomeView"_s, u"LZVideosView"_s, u"LZGettingStartedView"_s, u"B"_s},
            QUrl::fromLocalFile(QString::fromUtf8(HP_TEST_QML_DIR "/TestScreenPage.qml")));
        m_app->preinitialize();
        QVERIFY(m_shell.open(*m_app));
        m_window = m_shell.window();
    }
    void cleanup()
    {
        m_shell.close();
        m_window = nullptr;
        m_app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(WarningCollector::warnings().isEmpty(),
                 qPrintable(WarningCollector::warnings().join(u'\n')));
    }

    void walksTheTabsAndStacks()
    {
        QCOMPARE(m_window->size(), QSize(640, 960));
        QCOMPARE(shownPage(), u"page_HomeView_iOS"_s);
        QVERIFY(!find(u"actionBarTitle"_s)->isVisible());
        QVERIFY(!find(u"tab_Home"_s)->isVisible());

        m_app->showPrivateTabs();
        QTRY_COMPARE(shownPage(), u"page_LZHomeView"_s);
        QVERIFY(find(u"actionBarTitle"_s)->isVisible());
        QCOMPARE(find(u"actionBarTitle"_s)->property("text").toString(), u"LZHomeView"_s);
        QVERIFY(!find(u"btnBack"_s));
        QVERIFY(find(u"btnHelp"_s));

        click(u"tab_Videos"_s);
        QTRY_COMPARE(shownPage(), u"page_LZVideosView"_s);
        QCOMPARE(m_app->tabbedNavigator()->selectedIndex(), 1);

        m_app->tabbedNavigator()->activeView()->navigator()->pushView(u"B"_s);
        QTRY_COMPARE(shownPage(), u"page_B"_s);
        click(u"btnBack"_s);
        QTRY_COMPARE(shownPage(), u"page_LZVideosView"_s);

        click(u"tab_Getting Started"_s);
        QTRY_COMPARE(shownPage(), u"page_LZGettingStartedView"_s);
        click(u"tab_Progress"_s);
        QTRY_COMPARE(shownPage(), u"page_LZHomeView"_s);

        m_app->showPublicTabs();
        QTRY_COMPARE(shownPage(), u"page_HomeView_iOS"_s);
    }

    // A long title beside a back button and a help button uses the room between them, which is
    // wider than twice the narrower side would leave, and is not cut short on a phone.
    void titleUsesTheRoomBetweenTheSides()
    {
        m_app->showPrivateTabs();
        QTRY_COMPARE(shownPage(), u"page_LZHomeView"_s);
        m_app->tabbedNavigator()->activeView()->navigator()->pushView(u"B"_s);
        QTRY_COMPARE(shownPage(), u"page_B"_s);
        m_app->tabbedNavigator()->activeView()->setTitle(u"Video File Management"_s);
        const FrameCounter frames(m_window);
        m_window->update();
        QVERIFY(frames.waitBeyond(0));
        const QQuickItem *title = find(u"actionBarTitle"_s);
        const QQuickItem *back = find(u"btnBack"_s);
        const QQuickItem *help = find(u"btnHelp"_s);
        QVERIFY(title && back && help);
        QVERIFY(!title->property("truncated").toBool());
        const QRectF titleBox = title->mapRectToScene(QRectF(0, 0, title->width(), title->height()));
        QVERIFY(titleBox.left() >= back->mapRectToScene(QRectF(0, 0, back->width(), 1)).right());
        QVERIFY(titleBox.right() <= help->mapRectToScene(QRectF(0, 0, help->width(), 1)).left());
        // A short one stays in the middle of the bar.
        m_app->tabbedNavigator()->activeView()->setTitle(u"Help"_s);
        QTRY_COMPARE(title->mapToScene(QPointF(title->width() / 2, 0)).x(), m_window->width() / 2.0);
    }

    void dialogsShowOverTheScreen()
    {
        m_app->showPrivateTabs();
        m_app->showBusyIndicator(u"Synchronising"_s);
        QObject *busy = popup(u"busyIndicatorPopup"_s);
        QVERIFY(busy);
        QTRY_VERIFY(busy->property("opened").toBool());

        m_app->alert(u"Could not synchronise your data with the server."_s);
        QObject *alert = popup(u"alertPopup"_s);
        QVERIFY(alert);
        QTRY_VERIFY(alert->property("opened").toBool());
        QVERIFY(!busy->property("visible").toBool());
        // 80 % of the window's width, centred.
        QCOMPARE(alert->property("width").toReal(), 512.0);
        QCOMPARE(alert->property("x").toReal(), 64.0);

        // The screen behind takes no input while the alert is open.
        const int selected = m_app->tabbedNavigator()->selectedIndex();
        click(u"tab_Videos"_s);
        QCOMPARE(m_app->tabbedNavigator()->selectedIndex(), selected);

        QQuickItem *ok = find(u"btnOk"_s);
        QVERIFY(ok);
        QCOMPARE(ok->property("text").toString(), u"OK"_s);
        QTest::mouseClick(m_window, Qt::LeftButton, {},
                          ok->mapToScene(QPointF(ok->width() / 2, ok->height() / 2)).toPoint());
        QVERIFY(!m_app->alertPopup());
        QVERIFY(!m_app->isTinted());
        QVERIFY(!alert->property("visible").toBool());
    }

    // A dialog closed by its button, or by the application, hands the screen behind its taps back
    // at once: a quick hand's next tap reaches the control it lands on, also where the dialog was.
    void closedDialogPassesTheNextTapOn_data()
    {
        // alert, ask (the two-button alert), busy (with a button when it has a caption); the
        // button that closes it, or none for the application closing it; what the next tap is on.
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("closer");
        QTest::addColumn<QString>("target");
        QTest::newRow("alert, OK, then a tab") << "alert"
                                               << "btnOk"
                                               << "tab_Videos";
        QTest::newRow("alert, OK, then the button under it") << "alert"
                                                             << "btnOk"
                                                             << "btnContinue";
        QTest::newRow("alert closed by the application") << "alert"
                                                         << ""
                                                         << "btnContinue";
        QTest::newRow("two-button alert, its first button") << "ask"
                                                            << "btnOk"
                                                            << "btnContinue";
        QTest::newRow("two-button alert, its second button") << "ask"
                                                             << "btnSecond"
                                                             << "btnContinue";
        QTest::newRow("two-button alert, then a tab") << "ask"
                                                      << "btnSecond"
                                                      << "tab_Videos";
        QTest::newRow("busy indicator, its button") << "busy"
                                                    << "btnOk"
                                                    << "btnContinue";
        QTest::newRow("busy indicator hidden by the application") << "busy"
                                                                  << ""
                                                                  << "btnContinue";
    }
    void closedDialogPassesTheNextTapOn()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, closer);
        QFETCH(QString, target);
        m_app->showPrivateTabs();
        QTRY_COMPARE(shownPage(), u"page_LZHomeView"_s);
        if (dialog == u"alert")
            m_app->alert(u"Could not synchronise your data with the server."_s);
        else if (dialog == u"ask")
            m_app->alert(u"Do you want to end the mock test?"_s, u"Carry on"_s, {}, u"End the mock test"_s,
                         {});
        else
            m_app->showBusyIndicator(u"Synchronising"_s, closer.isEmpty() ? QString() : u"Cancel"_s);
        QObject *panel = popup(dialog == u"busy" ? u"busyIndicatorPopup"_s : u"alertPopup"_s);
        QVERIFY(panel);
        QTRY_VERIFY(panel->property("opened").toBool());
        QQuickItem *item = find(target);
        QVERIFY(item);
        if (target == u"btnContinue") {
            // Under the dialog, where the closing one would still be drawn.
            const QRectF area(panel->property("x").toReal(), panel->property("y").toReal(),
                              panel->property("width").toReal(), panel->property("height").toReal());
            QVERIFY(area.contains(item->mapToScene(QPointF(item->width() / 2, item->height() / 2))));
        }
        QSignalSpy clicked(item, SIGNAL(clicked()));
        if (closer.isEmpty())
            m_app->closeAllPopups();
        else
            click(closer);
        QVERIFY(!m_app->alertPopup() && !m_app->busyIndicatorPopup());

        m_shell.tapAtOnce(target);
        QCOMPARE(clicked.size(), 1);
        if (target == u"tab_Videos")
            QTRY_COMPARE(shownPage(), u"page_LZVideosView"_s);
    }

    // An alert opened as the last one closes shows, and its button closes it.
    void alertOpenedAsTheLastClosesShows()
    {
        m_app->showPrivateTabs();
        QTRY_COMPARE(shownPage(), u"page_LZHomeView"_s);
        m_app->alert(u"A"_s);
        QObject *panel = popup(u"alertPopup"_s);
        QVERIFY(panel);
        QTRY_VERIFY(panel->property("opened").toBool());
        click(u"btnOk"_s);
        m_app->alert(u"B"_s);
        QTRY_VERIFY(panel->property("opened").toBool());
        QCOMPARE(find(u"lblMessage"_s)->property("text").toString(), u"B"_s);
        click(u"btnOk"_s);
        QVERIFY(!m_app->alertPopup());
        m_shell.tapAtOnce(u"tab_Videos"_s);
        QTRY_COMPARE(shownPage(), u"page_LZVideosView"_s);
    }

    void videoGoesOnTheShellsLayerBehindTheScreens()
    {
        auto *stage = dynamic_cast<QtVideoStage *>(&m_app->videoStage());
        QVERIFY(stage);
        QCOMPARE(stage->window(), m_window);
        // Made only for a video, as making it starts the multimedia backend.
        QVERIFY(!find(u"stageVideo"_s));
        QMediaPlayer player;
        QPointer<QQuickItem> layer = stage->showOnHardwareLayer(&player);
        QVERIFY(layer);
        QCOMPARE(layer, find(u"stageVideo"_s));
        QCOMPARE(player.videoOutput(), static_cast<QObject *>(layer));
        // Under the screen and its bars, which are drawn after it.
        QQuickItem *screens = find(u"screenLoader"_s);
        QCOMPARE(layer->parentItem(), screens->parentItem());
        QCOMPARE(layer->parentItem()->childItems().first(), layer);
        QCOMPARE(layer->z(), screens->z());
        stage->releaseHardwareLayer(&player);
        QVERIFY(!player.videoOutput());
        QVERIFY(!layer);
    }

    void alertTintsTheApplication()
    {
        if (m_window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software)
            QSKIP("The tint is drawn by a shader, which this platform's renderer does not run.");
        m_app->showPrivateTabs();
        QTRY_COMPARE(shownPage(), u"page_LZHomeView"_s);
        // Points of the page's background (0xF0F0F0) and of the title bar's (0xF7F7F7), clear of
        // the alert and of any text.
        const QPoint page(20, 300);
        const QPoint bar(20, 10);
        QImage shot = m_window->grabWindow();
        QCOMPARE(shot.pixel(page), qRgb(0xF0, 0xF0, 0xF0));

        m_app->alert(u"A"_s);
        // Grey first (these are greys already), then 150 darker.
        QTRY_COMPARE((shot = m_window->grabWindow()).pixel(page), qRgb(0xF0 - 150, 0xF0 - 150, 0xF0 - 150));
        QCOMPARE(shot.pixel(bar), qRgb(0xF7 - 150, 0xF7 - 150, 0xF7 - 150));

        m_app->alertPopup()->close();
        QTRY_COMPARE(m_window->grabWindow().pixel(page), qRgb(0xF0, 0xF0, 0xF0));
    }

    void landscapeLockTurnsTheWindow()
    {
        // The size as drawn, which follows the window system's reports rather than the requests.
        const auto drawn = [this] { return m_window->contentItem()->size().toSize(); };
        m_app->forceLandscapeOrientation();
        QTRY_COMPARE(drawn(), QSize(960, 640));
        // Turning the window upright asks the guards, which refuse, and the window turns back.
        bool asked = false;
        m_app->device().addOrientationGuard(0, [&asked](Device::Orientation, Device::Orientation) {
            asked = true;
            return true;
        });
        m_window->resize(640, 960);
        QTRY_VERIFY(asked);
        QTRY_COMPARE(drawn(), QSize(960, 640));
        QVERIFY(m_app->device().isLandscape());

        // Released, the window turns back to the way the device is held: upright.
        m_app->allowAnyOrientation();
        QCOMPARE(m_app->device().orientation(), Device::Orientation::Default);
        QTRY_COMPARE(drawn(), QSize(640, 960));

        // Held in landscape, the device stays there when the lock is released.
        m_window->resize(960, 640);
        QTRY_COMPARE(m_app->device().heldOrientation(), Device::Orientation::RotatedLeft);
        m_app->forceLandscapeOrientation();
        m_app->allowAnyOrientation();
        QCOMPARE(m_app->device().orientation(), Device::Orientation::RotatedLeft);
        QTRY_COMPARE(drawn(), QSize(960, 640));
    }
};

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
