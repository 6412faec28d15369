#pragma once

#include "StoreFixture.h"
#include "TestScreens.h"

#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "classes/objects/User2.h"
#include "platform/SimulatedDevice.h"
#include "platform/TabbedViewNavigator.h"

#include <QCoreApplication>
#include <QSettings>

// The app on a simulated device, over a temporary app folder holding the prepared database, with
// stand-ins for the screens outside the study tabs under test; signIn() enters the study tabs.
class StudyScreensFixture
{
public:
    // A default argument has no literal operator in scope, hence the macro.
    explicit StudyScreensFixture(const QString &deviceProfile = QStringLiteral("iphone"))
    {
        using namespace Qt::StringLiterals;

        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
        const QString data = appFolder.filePath(VELKHazardPerceptionVideoPlayerMobile2::FOLDER_ASSETS);
        QDir().mkpath(data);
        QFile::copy(QString::fromUtf8(HP_DATABASE_FILE), QDir(data).filePath(DAL::DATABASE_NAME));
        store = std::make_unique<StoreFixture>(appFolder.path());
        app().setDevice(std::make_shared<SimulatedDevice>(SimulatedDevice::profileNamed(deviceProfile)));
        TestScreen::registerTypes(app().viewRegistry(),
                                  {u"HomeView_iOS"_s, u"HomeView_Android"_s, u"LZHomeView"_s});
        app().preinitialize();
        app().applicationComplete();
    }
    ~StudyScreensFixture()
    {
        store.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    VELKHazardPerceptionVideoPlayerMobile2 &app() { return *store->app; }

    // The volume becomes the catalogue's, a user with a row per clip signs in, and the study tabs show.
    User2Ptr signIn(const HPTVideoGroupPtr &volume)
    {
        using namespace Qt::StringLiterals;

        app().setVideoGroups(makeCatalogue(std::make_shared<HPTVideoGroup>(), volume));
        DALResult<User2Ptr> user =
            User2::create(-1, u"Sam"_s, u"Learner"_s, u"sam"_s, u"secret"_s, -1, {}, *volume);
        if (!user)
            return {};
        app().setCurrentUser(user.value());
        app().showPrivateTabs();
        return user.value();
    }

    View *activeView() { return app().tabbedNavigator()->activeView(); }
    template<class T> T *activeViewAs() { return qobject_cast<T *>(activeView()); }
    // What the tab in front shows, once the screens it let go of are gone.
    void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QTemporaryDir appFolder;
    QTemporaryDir settingsFolder;
    std::unique_ptr<StoreFixture> store;
};
