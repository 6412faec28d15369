#include "ViewCatalogue.h"

#include "platform/ViewRegistry.h"
#include "views/HelpView.h"
#include "views/private_zone/LZGettingStartedExampleScenariosView.h"
#include "views/private_zone/LZGettingStartedHintsAndTipsView.h"
#include "views/private_zone/LZGettingStartedHowToUseView.h"
#include "views/private_zone/LZGettingStartedIntroVideoView.h"
#include "views/private_zone/LZGettingStartedTheRealTestView.h"
#include "views/private_zone/LZGettingStartedView.h"
#include "views/private_zone/LZHomeView.h"
#include "views/private_zone/LZVideoFileManagementView.h"
#include "views/private_zone/LZVideoModeSelectorView.h"
#include "views/private_zone/LZVideoPlayerView.h"
#include "views/private_zone/LZVideoReadyToPlayView.h"
#include "views/private_zone/LZVideoResultsView.h"
#include "views/private_zone/LZVideosView.h"
#include "views/public_zone/HomeView_Android.h"
#include "views/public_zone/HomeView_iOS.h"
#include "views/public_zone/LoginChooseAccountView.h"
#include "views/public_zone/LoginView.h"

namespace {
// Where the module's QML files are served from.
QString page(const QString &path)
{
    return u"qrc:/qt/qml/HazardPerception/qml/views/"_qs + path;
}
} // namespace

void ViewCatalogue::registerAll(ViewRegistry &registry)
{
    registry.add<HomeView_iOS>(page(u"public_zone/HomeView_iOSPage.qml"_qs));
    registry.add<HomeView_Android>(page(u"public_zone/HomeView_AndroidPage.qml"_qs));
    registry.add<LoginView>(page(u"public_zone/LoginViewPage.qml"_qs));
    registry.add<LoginHelpView>(page(u"HelpViewPage.qml"_qs));
    registry.add<LoginChooseAccountView>(page(u"public_zone/LoginChooseAccountViewPage.qml"_qs));
    registry.add<LZHomeView>(page(u"private_zone/LZHomeViewPage.qml"_qs));
    registry.add<LZHomeHelpView>(page(u"HelpViewPage.qml"_qs));
    registry.add<LZVideosView>(page(u"private_zone/LZVideosViewPage.qml"_qs));
    registry.add<LZVideosHelpView>(page(u"HelpViewPage.qml"_qs));
    registry.add<LZGettingStartedView>(page(u"private_zone/LZGettingStartedViewPage.qml"_qs));
    registry.add<LZGettingStartedHowToUseView>(page(u"private_zone/LZGettingStartedHowToUseViewPage.qml"_qs));
    registry.add<LZGettingStartedHintsAndTipsView>(
        page(u"private_zone/LZGettingStartedHintsAndTipsViewPage.qml"_qs));
    registry.add<LZGettingStartedExampleScenariosView>(
        page(u"private_zone/LZGettingStartedExampleScenariosViewPage.qml"_qs));
    registry.add<LZGettingStartedTheRealTestView>(
        page(u"private_zone/LZGettingStartedTheRealTestViewPage.qml"_qs));
    registry.add<LZVideoModeSelectorView>(page(u"private_zone/LZVideoModeSelectorViewPage.qml"_qs));
    registry.add<LZVideoModeSelectorHelpView>(page(u"HelpViewPage.qml"_qs));
    registry.add<LZVideoReadyToPlayView>(page(u"private_zone/LZVideoReadyToPlayViewPage.qml"_qs));
    registry.add<LZVideoPlayerView>(page(u"private_zone/LZVideoPlayerViewPage.qml"_qs));
    registry.add<LZVideoResultsView>(page(u"private_zone/LZVideoResultsViewPage.qml"_qs));
    registry.add<LZGettingStartedIntroVideoView>(
        page(u"private_zone/LZGettingStartedIntroVideoViewPage.qml"_qs));
    registry.add<LZVideoFileManagementView>(page(u"private_zone/LZVideoFileManagementViewPage.qml"_qs));
    registry.add<LZVideoFileManagementHelpView>(page(u"HelpViewPage.qml"_qs));
}
