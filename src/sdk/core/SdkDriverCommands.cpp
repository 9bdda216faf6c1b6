/*
 * Registers named driver commands that act for the player and the outside world: they log plays,
 * request and close ads, pause the application, deliver push messages and read state back. A
 * handler takes the JSON command, calls the SDK or the platform simulation and answers JSON; a
 * refused request answers "ok" false with a text. Play and ad requests use the AdsController when
 * one exists and otherwise the static SDK calls, except the banner, which needs the controller.
 * Reward results come through a callback that may run after the answer, so they collect in a
 * shared list that sdk.state reports.
 */
#include "sdk/core/SdkDriverCommands.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Driver.h"
#include "platform/engine/Engine.h"
#include "platform/engine/JsonReader.h"
#include "platform/services/OutsideEvents.h"
#include "platform/services/PushMessages.h"
#include "platform/services/SimulatedAd.h"
#include "platform/storage/Log.h"
#include "sdk/ads/AdsController.h"
#include "sdk/ads/TarvikAdsSdk.h"
#include "sdk/core/FirebaseManager.h"
#include "sdk/core/RemoteConfig.h"
#include "sdk/core/TarvikConfig.h"
#include "sdk/core/TarvikSdk.h"
#include "sdk/session/ServerLogger.h"

using nlohmann::json;

namespace Tarvik {
namespace {

json fail(const std::string& e) {
    return {{"ok", false}, {"error", e}};
}

// A function-local static is built on first use, so it does not depend on the order of static
// initialisers. Nothing here empties it: results pile up in the order the callbacks ran, across
// all requests of the process.
std::vector<bool>& rewards() {
    static std::vector<bool> r;
    return r;
}

// Missing "params" is accepted and leaves `out` as it was. On failure `out` may already hold the
// values before the bad one, so callers must drop it, as both handlers below do by returning at
// once.
bool readParams(const json& cmd, KeyValues& out, std::string& error) {
    if (!cmd.contains("params")) return true;
    const json& p = cmd["params"];
    if (!p.is_array()) {
        error = "field \"params\" must be an array alternating key and value";
        return false;
    }
    for (size_t i = 0; i < p.size(); ++i) {
        const json& v = p[i];
        if (v.is_string()) {
            out.emplace_back(v.get<std::string>());
        } else if (v.is_boolean()) {
            out.emplace_back(v.get<bool>());
        } else if (v.is_number_integer()) {
            // Integers must be tested before is_number(), which is true for them too: 7 becomes an
            // int and 7.5 a double. 3000000000 exceeds the 32-bit range and is refused, not turned
            // into a double.
            auto n = mk::jsonNumber<int32_t>(v);
            if (!n) {
                error = "field \"params\"[" + std::to_string(i) + "] does not fit a 32-bit int";
                return false;
            }
            out.emplace_back(*n);
        } else if (v.is_number()) {
            out.emplace_back(v.get<double>());
        } else {
            error = "field \"params\"[" + std::to_string(i) + "] is a " + v.type_name() +
                    "; values are text, numbers or flags";
            return false;
        }
    }
    return true;
}

// Works on one reading of the simulated ad. With none showing the object has only "showing", so
// readers must test that before asking for "kind", "unit" or "secondsLeft".
json adView() {
    auto v = mk::SimulatedAd::current();
    if (!v.showing) return {{"showing", false}};
    return {{"showing", true},
            {"kind", v.kind},
            {"unit", v.unit},
            {"secondsLeft", mk::Driver::round4(v.secondsLeft)}};
}

// The session client, when the scenes hold one: whether it is connected, and the events it keeps.
json sessionView() {
    auto* s = mk::session::ServerLogger::Instance;
    // Returning nullptr makes a JSON null, which sets "no session logger exists" apart from a
    // logger whose "client" is false.
    if (!s) return nullptr;
    return {{"client", s->SocketManager() != nullptr},
            {"connected", s->IsConnected()},
            {"heldEvents", s->listEventLogOffline.size()}};
}

// A missing placement and one that is not text both give an empty string. ads.interstitial refuses
// that, while ads.rewarded passes it on.
std::string placementOf(const json& cmd) {
    return cmd.contains("placement") && cmd["placement"].is_string() ? cmd["placement"].get<std::string>()
                                                                     : "";
}

} // namespace

void SdkDriverCommands::install() {
    mk::Driver::addCommand("sdk.logPlay", [](const json& cmd) -> json {
        std::string s = cmd.value("state", "");
        // The match is exact, so "win" is refused. State and parameters are both checked before
        // anything is logged, so a refused command leaves the play count alone.
        GameLoggerLevelPlayState state;
        if (s == "PLAY")
            state = GameLoggerLevelPlayState::PLAY;
        else if (s == "WIN")
            state = GameLoggerLevelPlayState::WIN;
        else if (s == "LOSE")
            state = GameLoggerLevelPlayState::LOSE;
        else
            return fail("field \"state\" must be \"PLAY\", \"WIN\" or \"LOSE\"");
        KeyValues params;
        std::string error;
        if (!readParams(cmd, params, error)) return fail(error);
        if (AdsController* ac = AdsController::instance.get())
            ac->showLogPlay(state, params);
        else
            TarvikSdk::LogPlay(state, params);
        // Without a controller, PLAY has raised this count by one even when the SDK held the event
        // itself back, because LogPlay() counts before it decides whether to send.
        return {{"countPlay", TarvikSdk::countPlay}};
    });
    mk::Driver::addCommand("ads.interstitial", [](const json& cmd) -> json {
        std::string p = placementOf(cmd);
        if (p.empty()) return fail("missing field \"placement\"");
        AdsController* ac = AdsController::instance.get();
        // Marks where this request's events begin. If the list held 5 events and the call adds 2,
        // only indexes 5 and 6 are examined below, so an older result for the same placement
        // cannot be reported.
        size_t before = mk::OutsideEvents::all().size();
        // Without a controller these three names also end in the facade call, which takes the
        // placement text as given.
        if (ac && p == "InterCapping")
            ac->showAdsInterCapping();
        else if (ac && p == "InterFinishState")
            ac->showAdsInterFinishStage();
        else if (ac && p == "InterEnding")
            ac->showAdsInterEnding();
        else
            TarvikAdsSdk::ShowInterstitial(p, AdsController::LevelPair());
        // The facade's decision, as it recorded it ("shown", "capped", "not_ready", "free", ...).
        std::string result = "skipped";
        // The last matching event wins. If the request recorded no interstitial event for this
        // placement, the answer stays "skipped".
        auto all = mk::OutsideEvents::all();
        for (size_t i = before; i < all.size(); ++i)
            if (all[i].value("kind", "") == "interstitial" && all[i].value("placement", "") == p)
                result = all[i].value("result", "");
        return {{"result", result}, {"ad", adView()}};
    });
    mk::Driver::addCommand("ads.rewarded", [](const json& cmd) -> json {
        KeyValues params;
        std::string error;
        if (!readParams(cmd, params, error)) return fail(error);
        // The callback captures nothing, so it stays valid when the ad finishes after this handler
        // and its locals are gone.
        auto onReward = [](bool ok) { rewards().push_back(ok); };
        if (AdsController* ac = AdsController::instance.get())
            ac->showReward(onReward, placementOf(cmd), params);
        else
            TarvikAdsSdk::ShowRewarded(onReward, placementOf(cmd), params);
        return {{"ad", adView()}};
    });
    mk::Driver::addCommand("ads.banner", [](const json& cmd) -> json {
        bool show = cmd.value("show", true);
        AdsController* ac = AdsController::instance.get();
        if (!ac) return fail("no AdsController exists");
        if (show)
            ac->showBannerBottom();
        else
            ac->hideBanner();
        return json::object();
    });
    mk::Driver::addCommand("ads.close", [](const json&) -> json {
        if (!mk::SimulatedAd::showing()) return fail("no ad is showing");
        mk::SimulatedAd::close();
        return json::object();
    });
    mk::Driver::addCommand("app.pause", [](const json& cmd) -> json {
        // The flag is required and has no default, since pausing and resuming are opposite
        // actions.
        if (!cmd.contains("paused") || !cmd["paused"].is_boolean())
            return fail("missing field \"paused\" (true or false)");
        mk::Engine::current().sendApplicationPause(cmd["paused"].get<bool>());
        return {{"ad", adView()}};
    });
    mk::Driver::addCommand("push.deliver", [](const json& cmd) -> json {
        // When both fields are given, the token is delivered and "from" is ignored.
        if (cmd.contains("token") && cmd["token"].is_string())
            mk::PushMessages::deliverToken(cmd["token"].get<std::string>());
        else if (cmd.contains("from") && cmd["from"].is_string())
            mk::PushMessages::deliverMessage(cmd["from"].get<std::string>());
        else
            return fail("missing field \"token\" or \"from\"");
        return json::object();
    });
    mk::Driver::addCommand("sdk.state", [](const json&) -> json {
        return {
            {"timeFirstOpen", TarvikSdk::timeFirstOpen},
            {"countPlay", TarvikSdk::countPlay},
            {"isInitialized", TarvikSdk::isInitialized},
            {"firebaseInitialized", FirebaseManager::firebaseInitialized.load()},
            {"remoteConfig", RemoteConfig::CONFIG()->toJson()},
            {"config",
             {{"freeAds", TarvikConfig::CONFIG.freeAds}, {"tarvikAppId", TarvikConfig::CONFIG.tarvikAppId}}},
            {"ad", adView()},
            {"rewards", rewards()},
            {"session", sessionView()}};
    });
    mk::Driver::addCommand("sdk.events", [](const json& cmd) -> json {
        // An omitted or empty "match" selects every event. With {"kind": "interstitial", "result":
        // "capped"} an event must have both fields with equal values.
        json match = cmd.value("match", json::object());
        if (!match.is_object()) return fail("field \"match\" must be an object of field -> value");
        json out = json::array();
        for (const auto& e : mk::OutsideEvents::all()) {
            bool all = true;
            // contains() has to come first: reading a missing key of a const JSON object with []
            // is undefined. The loop stops at the first field that differs.
            for (auto it = match.begin(); it != match.end() && all; ++it)
                all = e.contains(it.key()) && e[it.key()] == it.value();
            if (all) out.push_back(e);
        }
        return {{"events", out}};
    });
    mk::Driver::addCommand("sdk.log", [](const json& cmd) -> json {
        std::string needle = cmd.value("contains", "");
        json out = json::array();
        // An empty needle is found at position 0 of every line, so leaving out "contains" returns
        // all lines that the log hands back.
        for (const auto& l : mk::Log::since(0))
            if (l.text.find(needle) != std::string::npos) out.push_back(l.text);
        return {{"lines", out}};
    });
    mk::Driver::addStateProvider([](json& out) { out["ad"] = adView(); });
}

namespace {
// The comma expression runs install() for its effect and gives true for the constant. This happens
// during static initialisation, so install() may only register handlers; whatever they read is
// looked up when a command runs.
const bool installed = (SdkDriverCommands::install(), true);
}

} // namespace Tarvik
