#include "StudyScreensFixture.h"

#include "TestScreens.h"

#include "classes/DAL.h"
#include "platform/SimulatedDevice.h"
#include "platform/TabbedViewNavigator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>

using namespace Qt::StringLiterals;

StudyScreensFixture::StudyScreensFixture() : StudyScreensFixture(u"iphone"_s) {}

StudyScreensFixture::StudyScreensFixture(const QString &deviceProfile)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
    const QString data = appFolder.filePath(VELKHazardPerceptionVideoPlayerMobile2::FOLDER_ASSETS);
    QDir().mkpath(data);
    // The database is the one file copied in; the video groups are set later, by signIn.
    QFile::copy(QString::fromUtf8(HP_DATABASE_FILE), QDir(data).filePath(DAL::DATABASE_NAME));
    store = std::make_unique<StoreFixture>(appFolder.path());
    app().setDevice(std::make_shared<SimulatedDevice>(SimulatedDevice::profileNamed(deviceProfile)));
    TestScreen::registerTypes(app().viewRegistry(),
                              {u"HomeView_iOS"_s, u"HomeView_Android"_s, u"LZHomeView"_s});
    app().preinitialize();
    app().applicationComplete();
}

StudyScreensFixture::~StudyScreensFixture()
{
    // Destroying the app can leave objects waiting for deferred deletion, so the flush has to come
    // after it.
    store.reset();
    flush();
}

// The volume must not be null, as it is dereferenced to create the user, while a null introduction
// becomes an empty group. The user is made current before the private tabs show, so their screens
// find one.
User2Ptr StudyScreensFixture::signIn(const HPTVideoGroupPtr &volume, const HPTVideoGroupPtr &introduction)
{
    app().setVideoGroups(
        makeCatalogue(introduction ? introduction : std::make_shared<HPTVideoGroup>(), volume));
    DALResult<User2Ptr> user =
        User2::create(-1, u"Sam"_s, u"Learner"_s, u"sam"_s, u"secret"_s, -1, {}, *volume);
    // A null result means that no user was created. The tabs are left as they were, but the new
    // video groups are already set.
    if (!user)
        return {};
    app().setCurrentUser(user.value());
    app().showPrivateTabs();
    return user.value();
}

HPTVideoGroupPtr StudyScreensFixture::makeIntroduction(int id, double duration)
{
    auto introduction = std::make_shared<HPTVideoGroup>();
    auto link = std::make_shared<HPTVideoLink>();
    // The link gets a learn video and no test video.
    link->learnModeVideo = std::make_shared<HPTVideo>();
    link->learnModeVideo->id = id;
    link->learnModeVideo->displayName = link->learnModeVideo->name = u"DVSA Introduction"_s;
    link->learnModeVideo->duration = duration;
    // Set by hand, as this method creates no file on disk; the clip merely counts as present.
    link->learnModeVideo->isFilePresent = true;
    introduction->videoLinks.append(link);
    introduction->videos.append(link->learnModeVideo);
    return introduction;
}

View *StudyScreensFixture::activeView()
{
    return app().tabbedNavigator()->activeView();
}

void StudyScreensFixture::flush()
{
    // Carries out pending deleteLater calls at once, for every receiver, without an event loop
    // having to run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
