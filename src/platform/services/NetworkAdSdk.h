#pragma once
// The direct ad network SDK, served by the ad simulator (same settings as MediationAdSdk:
// "ads.simulator.*"). Ad objects are shared: pending simulator deliveries hold them weakly, so a
// dropped ad hears nothing more. Notifications arrive on the main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace mk {

class NetworkAdSdk {
  public:
    struct InitStatus {
        std::map<std::string, bool> adapters; // adapter name -> ready
        std::string text;
    };
    struct AdRequest {};
    struct AdValue {
        int64_t valueMicros = 0;
        std::string currencyCode;
    };
    // Banner positions are numbered like the game's banner positions (Top 0 ... Center 6).
    enum class AdPosition {
        Top = 0,
        Bottom = 1,
        TopLeft = 2,
        TopRight = 3,
        BottomLeft = 4,
        BottomRight = 5,
        Center = 6
    };

    static void setIosAppPauseOnBackground(bool pause);
    // `done` runs on the main thread after the init delay.
    static void initialize(std::function<void(const InitStatus&)> done);
    // Runs fn at the next frame on the main thread.
    static void runOnMainThread(std::function<void()> fn);

    class BannerView {
      public:
        BannerView(std::string unit, AdPosition position);
        void loadAd(const AdRequest&);
        void show();
        void hide();
        void setPosition(AdPosition position);
        float widthInPixels() const;
        float heightInPixels() const;
        bool visible() const { return visible_; }
        std::function<void()> onAdLoaded;
        std::function<void(const AdValue&)> onPaid;

      private:
        std::string unit_;
        AdPosition position_;
        bool visible_ = true;
        std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    };

    // One full-screen ad (interstitial or rewarded) for a unit.
    class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
      public:
        FullScreenAd(std::string kind, std::string unit);
        void loadAd(const AdRequest&);
        bool isLoaded() const { return loaded_; }
        void show();
        void destroy();
        std::function<void(const std::string& text)> onAdLoaded;
        std::function<void(const std::string& error)> onAdFailedToLoad;
        std::function<void()> onAdClosed;
        std::function<void(const std::string& error)> onAdFailedToShow;
        std::function<void(const std::string& reward)> onUserEarnedReward; // rewarded only
        std::function<void(const AdValue&)> onPaid;

      private:
        std::string kind_, unit_;
        bool loaded_ = false;
        bool destroyed_ = false;
    };
    static std::shared_ptr<FullScreenAd> createInterstitial(const std::string& unit);
    static std::shared_ptr<FullScreenAd> createRewarded(const std::string& unit);

    static void reset();
};

} // namespace mk
