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
#include "views/private_zone/LZMockTestClipStartView.h"
#include "views/private_zone/LZMockTestIntroView.h"
#include "views/private_zone/LZMockTestResultView.h"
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

using namespace Qt::StringLiterals;

namespace {
// Where the module's QML files are served from.
QString page(const QString &path)
{
    return u"qrc:/qt/qml/HazardPerception/qml/views/"_s + path;
}
} // namespace

void ViewCatalogue::registerAll(ViewRegistry &registry)
{
    registry.add<HomeView_iOS>(page(u"public_zone/HomeView_iOSPage.qml"_s));
    registry.add<HomeView_Android>(page(u"public_zone/HomeView_AndroidPage.qml"_s));
    registry.add<LoginView>(page(u"public_zone/LoginViewPage.qml"_s));
    registry.add<LoginHelpView>(page(u"HelpViewPage.qml"_s));
    registry.add<LoginChooseAccountView>(page(u"public_zone/LoginChooseAccountViewPage.qml"_s));
    registry.add<LZHomeView>(page(u"private_zone/LZHomeViewPage.qml"_s));
    registry.add<LZHomeHelpView>(page(u"HelpViewPage.qml"_s));
    registry.add<LZVideosView>(page(u"private_zone/LZVideosViewPage.qml"_s));
    registry.add<LZVideosHelpView>(page(u"HelpViewPage.qml"_s));
    registry.add<LZGettingStartedView>(page(u"private_zone/LZGettingStartedViewPage.qml"_s));
    registry.add<LZGettingStartedHowToUseView>(page(u"private_zone/LZGettingStartedHowToUseViewPage.qml"_s));
    registry.add<LZGettingStartedHintsAndTipsView>(
        page(u"private_zone/LZGettingStartedHintsAndTipsViewPage.qml"_s));
    registry.add<LZGettingStartedExampleScenariosView>(
        page(u"private_zone/LZGettingStartedExampleScenariosViewPage.qml"_s));
    registry.add<LZGettingStartedTheRealTestView>(
        page(u"private_zone/LZGettingStartedTheRealTestViewPage.qml"_s));
    registry.add<LZVideoModeSelectorView>(page(u"private_zone/LZVideoModeSelectorViewPage.qml"_s));
    registry.add<LZVideoModeSelectorHelpView>(page(u"HelpViewPage.qml"_s));
    registry.add<LZVideoReadyToPlayView>(page(u"private_zone/LZVideoReadyToPlayViewPage.qml"_s));
    registry.add<LZVideoPlayerView>(page(u"private_zone/LZVideoPlayerViewPage.qml"_s));
    registry.add<LZVideoResultsView>(page(u"private_zone/LZVideoResultsViewPage.qml"_s));
    registry.add<LZGettingStartedIntroVideoView>(
        page(u"private_zone/LZGettingStartedIntroVideoViewPage.qml"_s));
    registry.add<LZMockTestIntroView>(page(u"private_zone/LZMockTestIntroViewPage.qml"_s));
    registry.add<LZMockTestClipStartView>(page(u"private_zone/LZMockTestClipStartViewPage.qml"_s));
    registry.add<LZMockTestResultView>(page(u"private_zone/LZMockTestResultViewPage.qml"_s));
    registry.add<LZVideoFileManagementView>(page(u"private_zone/LZVideoFileManagementViewPage.qml"_s));
    registry.add<LZVideoFileManagementHelpView>(page(u"HelpViewPage.qml"_s));
}
