#pragma once

#include "StoreFixture.h"

#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "classes/objects/User2.h"
#include "platform/View.h"

#include <QTemporaryDir>

#include <memory>

// The app on a simulated device, over a temporary app folder holding the prepared database, with
// stand-ins for the screens outside the study tabs under test; signIn() enters the study tabs.
class StudyScreensFixture
{
public:
    StudyScreensFixture();
    explicit StudyScreensFixture(const QString &deviceProfile);
    ~StudyScreensFixture();

    VELKHazardPerceptionVideoPlayerMobile2 &app() { return *store->app; }

    // The volume and the introduction (an empty group if none) become the catalogue's, a user with
    // a row per clip signs in, and the study tabs show.
    User2Ptr signIn(const HPTVideoGroupPtr &volume, const HPTVideoGroupPtr &introduction = {});
    // The introduction's group as the guide and the mock test look for it: its one learn video,
    // "DVSA Introduction", present.
    static HPTVideoGroupPtr makeIntroduction(int id, double duration);

    View *activeView();
    template<class T> T *activeViewAs() { return qobject_cast<T *>(activeView()); }
    // What the tab in front shows, once the screens it let go of are gone.
    void flush();

    QTemporaryDir appFolder;
    QTemporaryDir settingsFolder;
    std::unique_ptr<StoreFixture> store;
};
