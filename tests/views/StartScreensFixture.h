#pragma once

#include "StoreFixture.h"
#include "TestScreens.h"

#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "classes/AppUtils.h"
#include "classes/DAL.h"
#include "platform/SimulatedDevice.h"
#include "platform/TabbedViewNavigator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

// What the app folder holds: the real metadata file, none, or the text given; the database or not.
enum class CarriedMetadata
{
    Real,
    Missing,
    Given
};
struct CarriedFiles
{
    CarriedMetadata metadata = CarriedMetadata::Real;
    QByteArray metadataText;
    bool database = true;
};

// The app started on a simulated device over a temporary store, as it starts for real: the public
// tab set shows its start screen (unless the caller starts it, with a window). The app folder holds the
// metadata file and the prepared database unless a test leaves one out or spoils it. The Videos and Getting
// Started tabs hold stand-ins.
class StartScreensFixture
{
public:
    using App = VELKHazardPerceptionVideoPlayerMobile2;

    using Metadata = CarriedMetadata;
    using Carried = CarriedFiles;

    explicit StartScreensFixture(const SimulatedDevice::Profile &profile, Carried carried = {},
                                 bool start = true)
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
        QDir().mkpath(dataFolder());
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
    // The next run of the app, over the same folders and settings, started.
    void restart()
    {
        store->restart(appFolder.path());
        prepare(m_profile);
        app().applicationComplete();
    }
    ~StartScreensFixture()
    {
        store.reset();
        flush();
    }

    App &app() { return *store->app; }
    View *activeView() { return app().tabbedNavigator()->activeView(); }
    template<class T> T *activeViewAs() { return qobject_cast<T *>(activeView()); }
    // The screens the navigation let go of are gone.
    static void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    QString alertMessage() { return app().alertPopup() ? app().alertPopup()->message() : QString(); }

    void useRealMetadata()
    {
        QFile::remove(metadataPath());
        QFile::copy(QString::fromUtf8(HP_METADATA_FILE), metadataPath());
    }

    QString dataFolder() const { return appFolder.filePath(App::FOLDER_ASSETS); }
    QString metadataPath() const
    {
        using namespace Qt::StringLiterals;
        return QDir(dataFolder()).filePath(u"VideoMetadata.xml"_s);
    }

    void prepare(const SimulatedDevice::Profile &profile)
    {
        using namespace Qt::StringLiterals;

        m_profile = profile;
        device = std::make_shared<SimulatedDevice>(profile);
        app().setDevice(device);
        TestScreen::registerTypes(app().viewRegistry(), {u"LZVideosView"_s, u"LZGettingStartedView"_s});
        app().preinitialize();
    }

    QTemporaryDir appFolder;
    QTemporaryDir settingsFolder;
    std::unique_ptr<StoreFixture> store;
    std::shared_ptr<SimulatedDevice> device;

private:
    SimulatedDevice::Profile m_profile;
};
