#include "scenes/ServiceLinks.h"

#include "level/GameManager.h"
#include "level/LevelAds.h"
#include "platform/engine/AppInfo.h"
#include "sdk/ads/AdsController.h"
#include "sdk/core/TarvikConfig.h"
#include "sdk/core/TarvikSdk.h"
#include "sdk/session/ServerLogger.h"

namespace mk {
namespace {

Tarvik::KeyValues toKeyValues(const std::vector<LevelAds::Value>& values) {
    Tarvik::KeyValues out;
    for (const auto& v : values) {
        if (v.isBool)
            out.emplace_back(v.flag);
        else
            out.emplace_back(v.text);
    }
    return out;
}

Tarvik::AdsController* ads() {
    return Tarvik::AdsController::instance.get();
}

} // namespace

void ServiceLinks::install() {
    Tarvik::TarvikSdk::SessionInit = [] {
        session::ServerLogger::Init(Tarvik::TarvikConfig::CONFIG.tarvikAppId, AppInfo::version(),
                                    Tarvik::TarvikSdk::abTestId);
    };
    Tarvik::AdsController::SelectedLevel = []() -> std::pair<int, std::string> {
        if (GameManager* gm = GameManager::instance.get())
            return {gm->selectedLevelID, gm->selectedLevelName};
        return {-1, ""};
    };
    LevelAds::showAdsInterCapping = [] {
        auto* a = ads();
        if (a) a->showAdsInterCapping();
        return a != nullptr;
    };
    LevelAds::showAdsInterEnding = [] {
        auto* a = ads();
        if (a) a->showAdsInterEnding();
        return a != nullptr;
    };
    LevelAds::showAdsInterFinishStage = [] {
        auto* a = ads();
        if (a) a->showAdsInterFinishStage();
        return a != nullptr;
    };
    LevelAds::isShowAds = [] {
        auto* a = ads();
        return !a || a->getIsShowAds();
    };
    LevelAds::showLogPlay = [](LevelAds::PlayState state, const std::vector<LevelAds::Value>& values) {
        auto s = state == LevelAds::PlayState::WIN ? Tarvik::GameLoggerLevelPlayState::WIN
                                                   : Tarvik::GameLoggerLevelPlayState::PLAY;
        auto* a = ads();
        if (a) a->showLogPlay(s, toKeyValues(values));
        return a != nullptr;
    };
}

} // namespace mk
