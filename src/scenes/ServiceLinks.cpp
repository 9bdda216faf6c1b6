/*
 * Connects SDK and game code through callbacks, so each side can ask for values without holding
 * the other's objects. The lambdas capture nothing and read the current instances and
 * configuration when called, not when installed.
 */
#include "scenes/ServiceLinks.h"

#include "level/GameManager.h"
#include "level/RemoteValues.h"
#include "platform/engine/AppInfo.h"
#include "platform/services/GameAds.h"
#include "sdk/ads/AdsController.h"
#include "sdk/core/RemoteConfig.h"
#include "sdk/core/TarvikConfig.h"
#include "sdk/core/TarvikSdk.h"
#include "sdk/session/ServerLogger.h"

namespace mk {

void ServiceLinks::install() {
    Tarvik::TarvikSdk::SessionInit = [] {
        session::ServerLogger::Init(Tarvik::TarvikConfig::CONFIG.tarvikAppId, AppInfo::version(),
                                    Tarvik::TarvikSdk::abTestId);
    };
    Tarvik::AdsController::SelectedLevel = []() -> std::pair<int, std::string> {
        if (GameManager* gm = GameManager::instance.get())
            return {gm->selectedLevelID, gm->selectedLevelName};
        // With no game manager, the level is reported as id -1 with an empty name.
        return {-1, ""};
    };
    GameAds::connect([]() -> GameAds* { return Tarvik::AdsController::instance.get(); });
    RemoteValues::levelOrder = [] { return Tarvik::RemoteConfig::CONFIG()->levelOrder; };
    RemoteValues::appVersionString = [] { return Tarvik::RemoteConfig::CONFIG()->appVersionString; };
}

} // namespace mk
