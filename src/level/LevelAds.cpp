/*
 * Passes the level's ad and analytics requests to functions installed from outside, which may be
 * empty. Requests share one helper that journals before it tries to serve, so the journal shows
 * what was asked even when nothing answers. adsShown is a plain query and leaves no record.
 */
#include "level/LevelAds.h"

#include "level/CallJournal.h"
#include "platform/storage/Log.h"

namespace mk {

std::function<bool()> LevelAds::showAdsInterCapping;
std::function<bool()> LevelAds::showAdsInterEnding;
std::function<bool()> LevelAds::showAdsInterFinishStage;
std::function<bool()> LevelAds::isShowAds;
std::function<bool(LevelAds::PlayState, const std::vector<LevelAds::Value>&)> LevelAds::showLogPlay;

namespace {
// Every request is journaled; one that nothing can serve also says so in the log.
void request(const std::string& what, const std::function<bool()>& serve) {
    CallJournal::add("AdsController." + what);
    // An empty function is not called; it gets the same warning as one that answers false.
    if (!serve || !serve()) Log::warning("ads: " + what + " not served: no ads controller is installed");
}
} // namespace

void LevelAds::interCapping() {
    request("showAdsInterCapping", showAdsInterCapping);
}

void LevelAds::interEnding() {
    request("showAdsInterEnding", showAdsInterEnding);
}

void LevelAds::interFinishStage() {
    request("showAdsInterFinishStage", showAdsInterFinishStage);
}

bool LevelAds::adsShown() {
    return !isShowAds || isShowAds();
}

void LevelAds::logPlay(PlayState state, const std::vector<Value>& keyValues) {
    std::string text = std::string("showLogPlay ") + (state == PlayState::WIN ? "WIN" : "PLAY");
    // Values are joined by spaces: the texts "level" and "3" and a true flag give "showLogPlay
    // PLAY level 3 true".
    for (const auto& v : keyValues)
        text += " " + (v.isBool ? std::string(v.flag ? "true" : "false") : v.text);
    // Capturing by reference works because request calls the function before it returns. An unset
    // showLogPlay is passed on as an empty function, so the event counts as unserved.
    request(text, showLogPlay ? std::function<bool()>([&] { return showLogPlay(state, keyValues); })
                              : std::function<bool()>());
}

void LevelAds::reset() {
    showAdsInterCapping = nullptr;
    showAdsInterEnding = nullptr;
    showLogPlay = nullptr;
    showAdsInterFinishStage = nullptr;
    isShowAds = nullptr;
}

} // namespace mk
