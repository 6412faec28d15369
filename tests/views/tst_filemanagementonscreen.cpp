/*
 * Takes the app through one journey from a missing clip to a playing one. The setup copies the app
 * folder without the volume's clips, starts the service fixture, points a new app at both and
 * opens the shell, and the single test then drives the screens by taps. It depends on that order:
 * the service must be running before the app is given its addresses, and the app must be fully
 * configured before it is initialised. Teardown goes the other way, from the shell to the service.
 */
#include "ServiceFixture.h"
#include "ShellDriver.h"
#include "StoreFixture.h"

#include "components/HPTVideoPlayer.h"
#include "components/StageVideoPlayer.h"
#include "platform/BuildSettings.h"
#include "platform/SimulatedDevice.h"
#include "views/private_zone/LZVideoFileManagementView.h"
#include "views/private_zone/LZVideoPlayerView.h"

#include <QDirIterator>
#include <QSettings>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

using namespace Qt::StringLiterals;

// Statically linked QML plugins are not found at run time unless the program imports them by name
// like this.
Q_IMPORT_QML_PLUGIN(HazardPerceptionPlugin)

namespace {
// An app folder like the build's, carrying the introduction and every picture but no clip of the
// volume.
bool layOutAppFolderWithoutClips(const QString &to)
{
    const QDir from(QString::fromUtf8(HP_APP_FOLDER));
    QDirIterator files(from.filePath(u"assets"_s), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        // The path relative to the source folder serves twice: it decides what is left out, and it
        // rebuilds the same layout under the target. An mp4 under assets/videos whose path does
        // not go on with "vol" is therefore still copied.
        const QString relative = from.relativeFilePath(file);
        if (relative.startsWith(u"assets/videos/vol"_s) && relative.endsWith(u".mp4"_s))
            continue;
        const QString target = QDir(to).filePath(relative);
        // mkpath also succeeds for a folder that exists already, but QFile::copy never overwrites,
        // so the target must not hold these files yet. The first failure ends the copying.
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(file, target))
            return false;
    }
    return true;
}
} // namespace

// The real app in its real shell on an X server, over an app folder that carries no clip of the
// volume: choosing a clip leads to file management, the download from the stand-in service runs
// to its end, and the clip then plays.
class TestFileManagementOnScreen : public QObject
{
    Q_OBJECT

    QTemporaryDir settingsFolder;
    // Declared before the store and the shell, so it is destroyed after them: the folder is
    // deleted from disk once the app built over it has gone.
    QTemporaryDir appFolder;
    std::unique_ptr<ServiceFixture> service;
    std::unique_ptr<StoreFixture> store;
    ShellDriver shell;

private slots:
    void initTestCase()
    {
        QVERIFY(layOutAppFolderWithoutClips(appFolder.path()));
        service = std::make_unique<ServiceFixture>(ServiceFixture::Options{
            .accounts = {{1, u"local_user"_s, BuildSettings::localUserPassword(), u"Local"_s, u"User"_s, {}}},
            .attempts = {},
            .metadataFile = QString::fromUtf8(HP_METADATA_FILE),
            .appFolder = QString::fromUtf8(HP_VIDEO_SERVICE_FOLDER)});
        QVERIFY2(service->start(), qPrintable(service->errorString()));
        // QSettings::setPath has no effect on settings objects that exist already, so it comes
        // before the app is made.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
        store = std::make_unique<StoreFixture>(appFolder.path());
        store->app->setDevice(std::make_shared<SimulatedDevice>(SimulatedDevice::profileNamed(u"iphone"_s)));
        store->app->setServiceBaseUrls(service->webServiceBaseUrl(), service->videoServiceBaseUrl());
        // Allows 20 seconds and 4 MiB, which is 4,194,304 bytes, and hands the client the
        // fixture's own certificate authority file.
        store->app->setWebClientSettings(
            {.timeoutMs = 20000, .maxAnswerBytes = 4 * 1024 * 1024, .extraCaFile = ServiceFixture::caFile()});
        store->app->preinitialize();
        QVERIFY(shell.open(*store->app));
    }
    void cleanupTestCase()
    {
        shell.close();
        store.reset();
        service.reset();
        // No event loop runs at this point, so objects waiting in deleteLater are deleted here
        // explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void downloadThenPlay()
    {
        QVERIFY2(shell.signInLocally() && shell.chooseClip(0, u"TEST"_s), qPrintable(shell.failure()));
        QTRY_VERIFY(shell.shows(u"LZVideoFileManagementView"_s));
        QTRY_VERIFY(shell.find(u"grpFilesNotPresent"_s));
        // The two groups exclude each other, here and after the download.
        QVERIFY(!shell.find(u"grpFilesArePresent"_s));

        shell.tap(u"btnDownloadFiles"_s);
        QTRY_VERIFY(store->app->busyIndicatorPopup());
        // Waits up to three minutes for an alert with whatever text, so that the comparison after
        // it shows the message of a download that failed.
        QTRY_VERIFY_WITH_TIMEOUT(store->app->alertPopup(), 180000);
        QCOMPARE(store->app->alertPopup()->message(), LZVideoFileManagementView::MESSAGE_DOWNLOAD_COMPLETE);
        QTRY_VERIFY(shell.find(u"grpFilesArePresent"_s));
        QVERIFY(!shell.find(u"grpFilesNotPresent"_s));
        shell.tap(u"btnOk"_s);
        // Checked without waiting: the alert must have gone by the time the tap returns.
        QVERIFY(!store->app->alertPopup());
        // The next tap reaches the screen at once.
        shell.tap(u"btnBack"_s);
        QTRY_VERIFY(shell.shows(u"LZVideoModeSelectorView"_s));
        // The same choice of mode led to file management before; with the clip downloaded it leads
        // on to playing.
        shell.tap(u"mode_TEST"_s);
        LZVideoPlayerView *player = shell.startClip();
        QVERIFY2(player, qPrintable(shell.failure()));
        // The downloaded clip plays: its position moves on.
        QTRY_VERIFY_WITH_TIMEOUT(!player->curtainVisible(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(player->player()->surface()->time() > 1.0, 40000);
        QVERIFY(player->player()->surface()->time() > 1.0);
    }
};

QTEST_MAIN(TestFileManagementOnScreen)
#include "tst_filemanagementonscreen.moc"
