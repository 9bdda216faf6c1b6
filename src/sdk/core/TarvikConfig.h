#pragma once
// The SDK configuration: service identifiers and switches. CONFIG starts with the built-in values
// and is replaced at application start from the text resource "TarvikSdk/tarvik-service": one
// "name = value" per line. Built-in identifiers are empty on purpose: the shipped resource supplies
// them, and a build without it runs with ads and attribution off.
#include <cstdint>
#include <string>

namespace Tarvik {

class TarvikConfig {
  public:
    // Server
    int32_t tarvikAppId = 36;
    // Common
    bool freeAds = false;
    // Direct network
    std::string admobAppId;
    std::string admobBanner, admobInterstitial, admobRewarded;
    std::string admobAppIdIos, admobBannerIos, admobInterstitialIos, admobRewardedIos;
    // Mediation
    std::string maxSdkKey;
    std::string maxBannerBottom, maxBannerTop, maxInterstitial, maxRewarded, maxAppOpen;
    std::string maxBannerBottomIos, maxBannerTopIos, maxInterstitialIos, maxRewardedIos, maxAppOpenIos;
    // Attribution
    std::string adjustAppToken;
    std::string adjustEventShowInterstitial, adjustEventShowRewarded, adjustEventCompleteRewarded,
        adjustEventTokenIAP;

    static TarvikConfig CONFIG;
    static constexpr const char* kResourcePath = "TarvikSdk/tarvik-service";

    // Reads the configuration resource of the current engine into CONFIG (before the first scene).
    static void RuntimeInit();
    // Applies configuration text to CONFIG, starting from the built-in values. Lines that do not
    // split into exactly two parts at "=" and names of no field are skipped; a name given twice or a
    // value that does not convert ends the read with an error, keeping the lines accepted before it.
    static void Load(const std::string& text);

    // Sets the field `name` from text; false with `error` set when the value does not convert;
    // true and `known` false when no field has that name.
    bool set(const std::string& name, const std::string& value, bool& known, std::string& error);
};

} // namespace Tarvik
