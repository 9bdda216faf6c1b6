#include "level/LevelAds.h"

#include "level/CallJournal.h"
#include "platform/Log.h"

namespace mk {

std::function<void()> LevelAds::showAdsInterCapping;
std::function<void()> LevelAds::showAdsInterEnding;
std::function<void(LevelAds::PlayState, const std::vector<LevelAds::Value>&)> LevelAds::showLogPlay;

namespace {
void unserved(const std::string& what) {
    CallJournal::add("AdsController." + what);
    Log::warning("ads: " + what + " not served: no ads controller is installed");
}
} // namespace

void LevelAds::interCapping() {
    if (showAdsInterCapping)
        showAdsInterCapping();
    else
        unserved("showAdsInterCapping");
}

void LevelAds::interEnding() {
    if (showAdsInterEnding)
        showAdsInterEnding();
    else
        unserved("showAdsInterEnding");
}

void LevelAds::logPlay(PlayState state, const std::vector<Value>& keyValues) {
    if (showLogPlay) {
        showLogPlay(state, keyValues);
        return;
    }
    std::string text = std::string("showLogPlay ") + (state == PlayState::WIN ? "WIN" : "PLAY");
    for (const auto& v : keyValues) text += " " + (v.isBool ? std::string(v.flag ? "true" : "false") : v.text);
    unserved(text);
}

void LevelAds::reset() {
    showAdsInterCapping = nullptr;
    showAdsInterEnding = nullptr;
    showLogPlay = nullptr;
}

} // namespace mk
