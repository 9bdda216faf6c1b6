/*
 * Turns lines of "name = value" text into the process-wide configuration record. RuntimeInit()
 * fetches the text and hands it to Load(), which splits and trims the lines and applies them
 * through set() to a fresh record before copying that over CONFIG. set() converts the integer and
 * the flag itself and finds the text fields in a table of member pointers.
 */
#include "sdk/core/TarvikConfig.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/TextFormat.h"
#include "platform/storage/Log.h"

namespace Tarvik {

TarvikConfig TarvikConfig::CONFIG;

namespace {

// Strips both ends; text made only of blanks becomes empty. Removing '\r' lets files with Windows
// line ends work: "true\r" becomes "true".
std::string trim(std::string s) {
    auto blank = [](unsigned char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
    };
    while (!s.empty() && blank(s.back()))
        s.pop_back();
    size_t i = 0;
    while (i < s.size() && blank(s[i]))
        ++i;
    return s.substr(i);
}

// Empty parts are kept, so n separators give n + 1 parts. Load() relies on this: "a=" gives two
// parts and sets an empty value, while "a=b=c" gives three and an empty line gives one, and both
// are skipped.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t p = s.find(sep, start);
        out.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) break;
        start = p + 1;
    }
    return out;
}

using StringField = std::string TarvikConfig::*;
// Member pointers are not tied to one object, so the table serves whichever record set() is called
// on. A new text field needs an entry here, or its lines are skipped as unknown.
const std::map<std::string, StringField>& stringFields() {
    static const std::map<std::string, StringField> m = {
        {"admobAppId", &TarvikConfig::admobAppId},
        {"admobBanner", &TarvikConfig::admobBanner},
        {"admobInterstitial", &TarvikConfig::admobInterstitial},
        {"admobRewarded", &TarvikConfig::admobRewarded},
        {"admobAppIdIos", &TarvikConfig::admobAppIdIos},
        {"admobBannerIos", &TarvikConfig::admobBannerIos},
        {"admobInterstitialIos", &TarvikConfig::admobInterstitialIos},
        {"admobRewardedIos", &TarvikConfig::admobRewardedIos},
        {"maxSdkKey", &TarvikConfig::maxSdkKey},
        {"maxBannerBottom", &TarvikConfig::maxBannerBottom},
        {"maxBannerTop", &TarvikConfig::maxBannerTop},
        {"maxInterstitial", &TarvikConfig::maxInterstitial},
        {"maxRewarded", &TarvikConfig::maxRewarded},
        {"maxAppOpen", &TarvikConfig::maxAppOpen},
        {"maxBannerBottomIos", &TarvikConfig::maxBannerBottomIos},
        {"maxBannerTopIos", &TarvikConfig::maxBannerTopIos},
        {"maxInterstitialIos", &TarvikConfig::maxInterstitialIos},
        {"maxRewardedIos", &TarvikConfig::maxRewardedIos},
        {"maxAppOpenIos", &TarvikConfig::maxAppOpenIos},
        {"adjustAppToken", &TarvikConfig::adjustAppToken},
        {"adjustEventShowInterstitial", &TarvikConfig::adjustEventShowInterstitial},
        {"adjustEventShowRewarded", &TarvikConfig::adjustEventShowRewarded},
        {"adjustEventCompleteRewarded", &TarvikConfig::adjustEventCompleteRewarded},
        {"adjustEventTokenIAP", &TarvikConfig::adjustEventTokenIAP},
    };
    return m;
}

} // namespace

bool TarvikConfig::set(const std::string& name, const std::string& value, bool& known, std::string& error) {
    // Only a failed lookup clears this. A value that does not convert returns false with `known`
    // still true and the field unchanged.
    known = true;
    if (name == "tarvikAppId") {
        auto v = mk::TextFormat::parseInt(value);
        if (!v) {
            error = "tarvikAppId: \"" + value + "\" is not a 32-bit integer";
            return false;
        }
        tarvikAppId = *v;
        return true;
    }
    if (name == "freeAds") {
        std::string lower = value;
        // Case is ignored, so "TRUE" is accepted, while "1" and "yes" are refused. The lambda
        // takes unsigned char because std::tolower is undefined for negative values.
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        if (lower != "true" && lower != "false") {
            error = "freeAds: \"" + value + "\" is not true or false";
            return false;
        }
        freeAds = lower == "true";
        return true;
    }
    auto it = stringFields().find(name);
    if (it == stringFields().end()) {
        known = false;
        return true;
    }
    this->*(it->second) = value;
    return true;
}

void TarvikConfig::Load(const std::string& text) {
    // One pass: each accepted line is applied once to the working copy, and the names seen so far are
    // kept in a set, so the read is linear in the number of lines.
    TarvikConfig working;
    std::set<std::string, std::less<>> seen;
    for (const std::string& line : split(text, '\n')) {
        auto parts = split(line, '=');
        if (parts.size() != 2) continue;
        std::string name = trim(parts[0]), value = trim(parts[1]);
        // The name is recorded before set() looks it up, so an unknown name given twice ends the
        // read as well. With x=1, freeAds=true, x=2, the flag is kept and nothing from the second
        // x on is read.
        if (!seen.insert(name).second) {
            mk::Log::error(std::string(kResourcePath) + ": \"" + name +
                           "\" is given twice; the lines after it are not read");
            break;
        }
        bool known = false;
        std::string error;
        if (!working.set(name, value, known, error)) {
            // The value itself may be an identifier: the message names the field, which is enough.
            mk::Log::error(std::string(kResourcePath) + ": " +
                           (name == "tarvikAppId" || name == "freeAds" ? error : name) +
                           " does not convert; the lines after it are not read");
            break;
        }
    }
    // Also reached after an early break, so the lines accepted so far take effect and the other
    // fields return to their built-in values.
    CONFIG = working;
}

void TarvikConfig::RuntimeInit() {
    mk::Engine* engine = mk::Engine::currentOrNull();
    if (!engine) return;
    mk::TextAssetPtr text;
    // The pointer starts null, so a lookup that delivers no text ends in the warning below and
    // CONFIG keeps its present values.
    mk::Engine::guard("TarvikConfig.RuntimeInit", [&] { text = engine->resources().text(kResourcePath); });
    if (!text || text->text.empty()) {
        mk::Log::warning(std::string(kResourcePath) +
                         " is missing or empty; the SDK runs with its built-in configuration");
        return;
    }
    Load(text->text);
}

} // namespace Tarvik
