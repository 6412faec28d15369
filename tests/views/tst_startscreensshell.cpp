#include "StartScreensFixture.h"

#include "QuickItemSearch.h"
#include "WarningCollector.h"
#include "classes/objects/User2.h"
#include "platform/ShellWindow.h"
#include "views/HelpView.h"
#include "views/private_zone/LZHomeView.h"
#include "views/public_zone/HomeView.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(HazardPerceptionPlugin)

namespace {
using App = VELKHazardPerceptionVideoPlayerMobile2;
} // namespace

// The start and progress screens as the real shell draws them, upright and turned, with nothing
// reported by QML. With HP_SCREENSHOT_DIR set, each screen is also saved there as a picture.
class TestStartScreensShell : public QObject
{
    Q_OBJECT

    std::unique_ptr<StartScreensFixture> m_screens;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;

    QQuickItem *find(const QString &name) const { return findItem(m_window->contentItem(), name); }
    void nextFrame()
    {
        QSignalSpy frame(m_window, &QQuickWindow::frameSwapped);
        m_window->update();
        QVERIFY(frame.wait());
    }
    void click(const QString &name)
    {
        nextFrame();
        QQuickItem *item = find(name);
        QVERIFY2(item && item->isVisible(), qPrintable(name));
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centre.toPoint());
        m_screens->flush();
    }
    // The screen in front, turned and turned back; the pictures are named after it.
    void look(const QString &name)
    {
        for (int turn = 0; turn < 2; ++turn) {
            const QSize size = m_window->size();
            m_window->resize(size.height(), size.width());
            QTRY_COMPARE(m_window->contentItem()->size().toSize(), QSize(size.height(), size.width()));
            nextFrame();
            const QString folder = qEnvironmentVariable("HP_SCREENSHOT_DIR");
            if (!folder.isEmpty()) {
                const QString orientation =
                    m_window->width() > m_window->height() ? u"landscape"_qs : u"portrait"_qs;
                QVERIFY(m_window->grabWindow().save(
                    QDir(folder).filePath(u"%1_%2.png"_qs.arg(name, orientation))));
            }
        }
    }

    void open(const QString &profile)
    {
        WarningCollector::warnings().clear();
        m_screens = std::make_unique<StartScreensFixture>(SimulatedDevice::profileNamed(profile),
                                                          StartScreensFixture::Carried{}, false);
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_window = ShellWindow::open(*m_engine, m_screens->app());
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        nextFrame();
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        WarningCollector::install();
    }
    void cleanup()
    {
        m_engine.reset();
        m_screens.reset();
        QVERIFY2(WarningCollector::warnings().isEmpty(),
                 qPrintable(WarningCollector::warnings().join(u'\n')));
    }

    void walksTheScreens_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QSize>("picture");
        QTest::newRow("iphone") << u"iphone"_qs << QSize(640, 576);
        QTest::newRow("ipad") << u"ipad"_qs << QSize(768, 579);
        QTest::newRow("android-phone") << u"android-phone"_qs << QSize(480, 362);
    }
    void walksTheScreens()
    {
        QFETCH(QString, profile);
        QFETCH(QSize, picture);
        open(profile);

        // The picture in the box the screen chose, in pixels.
        QQuickItem *imgHome = find(u"imgHome"_qs);
        QVERIFY(imgHome);
        QCOMPARE(QSizeF(imgHome->width(), imgHome->height()).toSize(), picture);
        QVERIFY(find(u"btnLoginWithVelkAccount"_qs)->isVisible());
        look(profile + u"_start"_qs);
        if (!m_screens->app().isIOS())
            return;

        click(u"btnLoginWithLocalAccount"_qs);
        QVERIFY(m_screens->activeViewAs<LZHomeView>());
        nextFrame();
        QVERIFY(find(u"grpGoToVideos"_qs)->isVisible());
        QVERIFY(!find(u"grpSync"_qs)->isVisible());
        QCOMPARE(find(u"lblVideosNotYetSeen"_qs)->property("text").toString(), u"10"_qs);
        look(profile + u"_progress"_qs);

        click(u"btnHelp"_qs);
        QVERIFY(m_screens->activeViewAs<LZHomeHelpView>());
        nextFrame();
        QVERIFY(!find(u"lblSyncHelp"_qs)->isVisible());
        look(profile + u"_progress_help"_qs);
        click(u"btnBack"_qs);
        QVERIFY(m_screens->activeViewAs<LZHomeView>());

        click(u"btnLogout"_qs);
        QVERIFY(qobject_cast<HomeView *>(m_screens->activeView()));
        nextFrame();
        QCOMPARE(find(u"btnLoginWithLocalAccount"_qs)->property("text").toString(), u"Start your studies"_qs);
    }

    void webAccountSeesItsResultsAndTheSyncGroup()
    {
        open(u"iphone"_qs);
        App &app = m_screens->app();
        const HPTVideoGroupPtr volume = AppUtils::getVideoGroupForCurrentVolume();
        const User2Ptr user =
            User2::create(41, u"Anna"_qs, u"Smith"_qs, u"anna"_qs, u"secret"_qs, 7, u"Car"_qs, *volume)
                .value();
        user->setLastSyncDate(1457186589);
        for (const auto &[clip, score] :
             {std::pair{0, 5}, std::pair{1, 5}, std::pair{3, 3}, std::pair{4, 1}}) {
            QVERIFY(app.dal().insertVideoAttempt(user->id(), volume->videoLinks.at(clip)->testModeVideo->id,
                                                 score, {}, false,
                                                 QDateTime::fromSecsSinceEpoch(1457186589)));
        }
        app.setCurrentUser(user);
        app.setSyncEnabled(true);
        app.showPrivateTabs();
        m_screens->flush();
        nextFrame();
        QVERIFY(find(u"grpSync"_qs)->isVisible());
        QCOMPARE(find(u"lblDateLastSynced"_qs)->property("text").toString(),
                 u"Last sync: 05 Mar 2016 14:03:09"_qs);
        QVERIFY(!find(u"grpGoToVideos"_qs)->isVisible());
        QCOMPARE(find(u"btnLogout"_qs)->property("text").toString(), u"Logout"_qs);
        look(u"iphone_progress_web_account"_qs);
    }
};

QTEST_MAIN(TestStartScreensShell)
#include "tst_startscreensshell.moc"
