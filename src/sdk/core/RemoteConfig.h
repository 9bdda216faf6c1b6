#pragma once
// Remotely configured values. CONFIG holds the record in force: the defaults until remote values
// arrive, then a new record that replaces the old one whole (main thread only).
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "sdk/ads/AdsConfig.h"

namespace Tarvik {

class RemoteConfig {
  public:
    int32_t appVersion = 0;
    std::optional<std::string> adsConfigStr;
    AdsConfig adsConfig; // filled from adsConfigStr by Init(); not a remote key of its own
    std::string appVersionString;
    std::string levelOrder;

    // The record in force (never null).
    static std::shared_ptr<const RemoteConfig> CONFIG();
    static void SetConfig(std::shared_ptr<const RemoteConfig> config);
    // Back to a record of defaults (a fresh launch in tests).
    static void Reset();

    // A record from remote key -> text: defaults first, then each key that names a field; other keys
    // are ignored. Nothing, with `error` naming the key, when a value does not convert.
    static std::optional<RemoteConfig> FromValues(const std::map<std::string, std::string>& values,
                                                  std::string& error);

    // Parses adsConfigStr into adsConfig; a malformed text is logged and gives the defaults.
    void Init();

    float GetTimeStartToShowBanner() const;
    float GetTimeStartToShowAppOpen() const;
    float GetTimeStartToShowInterstitial() const;
    // Gap between interstitials for `secondsSinceFirstOpen` (tiered by the start list).
    float GetTimeBetweenShowInterstitial(double secondsSinceFirstOpen) const;

    nlohmann::json toJson() const;
};

} // namespace Tarvik
