#pragma once

#include "StoreFixture.h"

#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "platform/SimulatedDevice.h"
#include "platform/View.h"

#include <QTemporaryDir>

#include <memory>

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
                                 bool start = true);
    // The next run of the app, over the same folders and settings, started.
    void restart();
    ~StartScreensFixture();

    App &app() { return *store->app; }
    View *activeView();
    template<class T> T *activeViewAs() { return qobject_cast<T *>(activeView()); }
    // The screens the navigation let go of are gone.
    static void flush();
    QString alertMessage();

    void useRealMetadata();

    QString dataFolder() const;
    QString metadataPath() const;

    void prepare(const SimulatedDevice::Profile &profile);

    QTemporaryDir appFolder;
    QTemporaryDir settingsFolder;
    std::unique_ptr<StoreFixture> store;
    std::shared_ptr<SimulatedDevice> device;

private:
    SimulatedDevice::Profile m_profile;
};
