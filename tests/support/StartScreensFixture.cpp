/*
 * Fills a temporary app folder, then runs the app over it on a simulated device. The order
 * matters: the files are laid down first, the store then creates the app, prepare gives it its
 * device and screens, and applicationComplete starts it. A restart repeats the steps from the
 * store onwards and leaves the folders as the last run left them.
 */
#include "StartScreensFixture.h"

#include "TestScreens.h"

#include "classes/DAL.h"
#include "platform/TabbedViewNavigator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>

using namespace Qt::StringLiterals;

StartScreensFixture::StartScreensFixture(const SimulatedDevice::Profile &profile, Carried carried, bool start)
{
    // Comes before the app is made, because setPath affects only QSettings objects created after
    // it. It holds for the whole process.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
    QDir().mkpath(dataFolder());
    // Metadata::Missing matches neither branch, so the folder then has no metadata file.
    if (carried.metadata == Metadata::Real)
        useRealMetadata();
    if (carried.metadata == Metadata::Given) {
        QFile file(metadataPath());
        if (file.open(QIODevice::WriteOnly))
            file.write(carried.metadataText);
    }
    if (carried.database)
        QFile::copy(QString::fromUtf8(HP_DATABASE_FILE), QDir(dataFolder()).filePath(DAL::DATABASE_NAME));
    store = std::make_unique<StoreFixture>(appFolder.path());
    prepare(profile);
    if (start)
        app().applicationComplete();
}

void StartScreensFixture::restart()
{
    // The folder is passed explicitly, as the store's restart without an argument would switch to
    // the build's own app folder.
    store->restart(appFolder.path());
    prepare(m_profile);
    app().applicationComplete();
}

StartScreensFixture::~StartScreensFixture()
{
    // The app goes while the temporary folders still exist, since members are destroyed after this
    // body. The flush then deletes objects it released with deleteLater.
    store.reset();
    flush();
}

View *StartScreensFixture::activeView()
{
    return app().tabbedNavigator()->activeView();
}

void StartScreensFixture::flush()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString StartScreensFixture::alertMessage()
{
    return app().alertPopup() ? app().alertPopup()->message() : QString();
}

void StartScreensFixture::useRealMetadata()
{
    // QFile::copy refuses to overwrite, so a file already there has to go first.
    QFile::remove(metadataPath());
    QFile::copy(QString::fromUtf8(HP_METADATA_FILE), metadataPath());
}

QString StartScreensFixture::dataFolder() const
{
    return appFolder.filePath(App::FOLDER_ASSETS);
}

QString StartScreensFixture::metadataPath() const
{
    return QDir(dataFolder()).filePath(u"VideoMetadata.xml"_s);
}

void StartScreensFixture::prepare(const SimulatedDevice::Profile &profile)
{
    m_profile = profile;
    device = std::make_shared<SimulatedDevice>(profile);
    app().setDevice(device);
    TestScreen::registerTypes(app().viewRegistry(), {u"LZVideosView"_s, u"LZGettingStartedView"_s});
    app().preinitialize();
}
