#pragma once
// The mediation ad SDK, served by the ad simulator. Operations and notifications as the ads layer
// needs them; notifications are delivered on the main thread, from real-time delays.
//
// Simulation settings (all optional):
//   "ads.simulator.initDelay"   seconds until the SDK reports it is initialised (0.5)
//   "ads.simulator.loadTime"    seconds a load takes (1)
//   "ads.simulator.fill"        whether a load gets an ad when no scripted outcome is left (true)
//   "ads.simulator.<kind>.loads"  scripted load outcomes, consumed one per load: ["fail", "fill", ...]
//                                 (<kind>: interstitial, rewarded, appOpen, banner)
//   "ads.simulator.displayFails"  shows of full-screen ads fail to display (false)
//   "ads.simulator.showSeconds"   how long a full-screen ad shows before it closes itself (5)
//   "ads.simulator.rewardGranted" a rewarded ad watched to the end grants its reward (true)
//   "ads.simulator.revenue"       revenue of each paid impression, in US dollars (0.0015)
//   "device.tablet"               the device counts as a tablet (false)
// Loads and their results are recorded in OutsideEvents as {"kind", "placement": "", "unit",
// "result": "load"|"loaded"|"load_failed"|"display_failed"|"reward"|"banner_show"|"banner_hide"};
// full-screen shows and closes through SimulatedAd.
#include <string>

#include "platform/engine/Signal.h"

namespace mk {

class MediationAdSdk {
  public:
    struct AdInfo {
        std::string adUnitIdentifier;
        std::string networkName;
        std::string placement;
        std::string adFormat;
        double revenue = 0;
    };
    struct ErrorInfo {
        int code = 0;
        std::string codeName; // "NoFill", "AdNotReady", "DisplayFailed"
    };
    struct Reward {
        std::string label;
        int amount = 0;
    };
    enum class BannerPosition { TopCenter, BottomCenter };
    // (adUnitId, ...)
    using AdSignal = Signal<const std::string&, const AdInfo&>;
    using ErrorSignal = Signal<const std::string&, const ErrorInfo&>;
    using RewardSignal = Signal<const std::string&, const Reward&, const AdInfo&>;

    // Notifications of one ad kind, in connection order; a listener keeps its connections.
    struct Notifications {
        AdSignal loaded{kLabel}, displayed{kLabel}, clicked{kLabel}, hidden{kLabel}, revenuePaid{kLabel};
        ErrorSignal loadFailed{kLabel}, displayFailed{kLabel};
        RewardSignal receivedReward{kLabel};
        void clear();
    };
    static constexpr const char* kLabel = "MediationAdSdk notification";
    static Notifications& interstitial();
    static Notifications& rewarded();
    static Notifications& banner();
    static Notifications& appOpen();
    static Signal<>& initialized();

    static void setSdkKey(const std::string& key);
    // Reports through initialized() after the init delay; never without an SDK key.
    static void initializeSdk();
    static bool isTablet();

    static void loadInterstitial(const std::string& unit);
    static bool isInterstitialReady(const std::string& unit);
    static void showInterstitial(const std::string& unit);
    static void loadRewardedAd(const std::string& unit);
    static bool isRewardedAdReady(const std::string& unit);
    static void showRewardedAd(const std::string& unit);
    static void loadAppOpenAd(const std::string& unit);
    static bool isAppOpenAdReady(const std::string& unit);
    static void showAppOpenAd(const std::string& unit);

    static void createBanner(const std::string& unit, BannerPosition position);
    static void setBannerBackgroundColor(const std::string& unit, float r, float g, float b, float a);
    static void showBanner(const std::string& unit);
    static void hideBanner(const std::string& unit);
    static bool bannerVisible(const std::string& unit);

    // Drops every subscription, ready ad and scripted outcome counter (a fresh launch in tests).
    static void reset();
};

} // namespace mk
