// The ads facade's caps and gaps, free ads, rewarded videos and app-open ads, on the shipped
// adapter over the ad simulator.
#include "SdkFixture.h"

#include <regex>

#include "sdk/ads/AdsController.h"
#include "sdk/core/AppUtils.h"

using nlohmann::json;
using Tarvik::AdsController;
using Tarvik::TarvikAdsSdk;

namespace {

// Follows an ad request from the controller or the facade through the caps to the simulated ad,
// and checks what is shown, answered and logged. Two times decide the outcome and the tests set
// them separately: the time since the first open chooses the start delay and the gap, and is set
// directly, while the time since the last ad passes only by running frames. A test launches first,
// since the launch creates the controller and the adapter, and then places the first open.
class TarvikAdsSdkTest : public sdktest::SdkFixture {
  protected:
    // Launch, let the ads load and the first 3 s of event throttling pass, and put the first open
    // `secondsSinceFirstOpen` before now.
    void launchAt(int64_t secondsSinceFirstOpen) {
        launch();
        advance(3.5);
        ASSERT_TRUE(TarvikAdsSdk::IsInterstitialReady());
        ASSERT_TRUE(TarvikAdsSdk::IsRewardedReady());
        // Comes last because the launch and the waiting above take time themselves; the figure has
        // to hold from this moment.
        elapsed(secondsSinceFirstOpen);
    }
    // From now on the elapsed time since the first open reads `seconds` (whole seconds, as the cap does).
    void elapsed(int64_t seconds) {
        // Moves the first open instead of the clock, so the time since the last ad is left as it
        // is.
        Tarvik::TarvikSdk::timeFirstOpen = Tarvik::AppUtils::CurrentTimeSeconds() - seconds;
    }
    // True only if this call put an ad on screen; one that was already showing does not count.
    bool capping() {
        bool before = mk::SimulatedAd::showing();
        AdsController::instance->showAdsInterCapping();
        return !before && mk::SimulatedAd::showing();
    }
    // Shows an interstitial through the facade and lets it close by itself (5 s).
    void showAndClose() {
        ASSERT_TRUE(TarvikAdsSdk::ShowInterstitial("InterCapping", {}));
        ASSERT_TRUE(mk::SimulatedAd::showing());
        advance(5.1);
        ASSERT_FALSE(mk::SimulatedAd::showing());
    }
    // A request refused by the gap logs this text followed by the seconds since the last ad. A
    // request refused by the start delay does not.
    std::vector<std::string> gapLines() {
        return logLines("Interstitial not show: Time diff to last interstitial show time is not enough ");
    }
};

// The default start delay is 60 s, so 59 is one second short. The refusal leaves neither a gap
// line nor an event.
TEST_F(TarvikAdsSdkTest, StartDelayBlocksSilentlyAt59Seconds) {
    launchAt(59);
    EXPECT_FALSE(capping());
    EXPECT_TRUE(gapLines().empty());
    EXPECT_TRUE(events({{"name", "log_ads"}}).empty());
}

TEST_F(TarvikAdsSdkTest, At100SecondsA30SecondGapIsBlockedWithItsFigure) {
    // Just past the 60 s start delay, so the first interstitial is allowed.
    launchAt(65);
    showAndClose();
    advance(30);
    // The steps so far add up to 65 + 5.1 + 30 = 100.1 s; this sets the figure to exactly 100.
    // That is not above 300, so the gap is 60 s and 30 s is too short.
    elapsed(100);
    EXPECT_FALSE(capping());
    auto lines = gapLines();
    ASSERT_EQ(lines.size(), 1u);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(lines[0], m, std::regex("enough ([0-9.]+)s$"))) << lines[0];
    // The gap counts from the close, not from the start of the ad, or the figure would be near 35.
    // The tolerance covers the 0.1 s that showAndClose runs on after the close.
    EXPECT_NEAR(std::stod(m[1]), 30.0, 0.15);
}

TEST_F(TarvikAdsSdkTest, At400SecondsThe22SecondGapLetsAnAdThrough25SecondsLater) {
    launchAt(370);
    showAndClose();
    advance(25);
    // 400 is above the 300 s threshold, so the gap falls from 60 to 22 s and the 25 s that have
    // passed are enough.
    elapsed(400);
    EXPECT_TRUE(capping());
    auto shown = events({{"service", "analytics"}, {"name", "ad_show_interstitial"}});
    EXPECT_EQ(shown.size(), 2u);
    auto logAds = events({{"name", "log_ads"}});
    ASSERT_EQ(logAds.size(), 2u);
    EXPECT_EQ(logAds[1]["params"][0], json::parse(R"(["type","INTERSTITIAL"])"));
}

// Interstitials and rewarded videos share the time of the last ad: 10 s after the video closes,
// the 60 s gap still refuses an interstitial.
TEST_F(TarvikAdsSdkTest, ARewardedCloseBlocksTheNextInterstitial) {
    launchAt(120);
    std::vector<bool> got;
    TarvikAdsSdk::ShowRewarded([&](bool ok) { got.push_back(ok); }, "unlock", {});
    advance(5.1);
    ASSERT_EQ(got, std::vector<bool>{true});
    advance(10);
    EXPECT_FALSE(TarvikAdsSdk::ShowInterstitial("InterCapping", {}));
    EXPECT_EQ(gapLines().size(), 1u);
    auto logAds = events({{"name", "log_ads"}});
    ASSERT_EQ(logAds.size(), 2u);
    EXPECT_EQ(logAds[1]["params"][1], json::parse(R"(["state","COMPLETE"])"));
}

TEST_F(TarvikAdsSdkTest, RewardedClosedEarlyOrFailingToDisplayReportsFalse) {
    launchAt(120);
    std::vector<bool> got;
    TarvikAdsSdk::ShowRewarded([&](bool ok) { got.push_back(ok); }, "unlock", {});
    advance(1);
    mk::SimulatedAd::close(); // the close button before the end
    frame();
    ASSERT_EQ(got, std::vector<bool>{false});
    // The reload takes 1 s. A video must be ready here, so that the next request fails at display
    // and not for lack of an ad.
    advance(1.5); // reloaded
    setting("ads.simulator.displayFails", true);
    TarvikAdsSdk::ShowRewarded([&](bool ok) { got.push_back(ok); }, "unlock", {});
    // No frame has run since the request, so a display failure answers inside the call.
    EXPECT_EQ(got, (std::vector<bool>{false, false}));
    EXPECT_EQ(logLines("MAX: Rewarded Video failed to display with error code: DisplayFailed").size(), 1u);
}

// App-open ads have their own gap of 30 s, counted from the close of any earlier ad, here an
// interstitial. The first resume comes after about 20 s and is refused with a gap line; the second
// comes after about 31 s and shows the ad.
TEST_F(TarvikAdsSdkTest, AppOpenOnResumeRespectsThe30SecondGap) {
    launchAt(120);
    showAndClose();
    advance(20);
    engine->sendApplicationPause(true);
    engine->sendApplicationPause(false);
    EXPECT_FALSE(mk::SimulatedAd::showing());
    EXPECT_EQ(gapLines().size(), 1u);
    advance(11);
    engine->sendApplicationPause(false);
    ASSERT_TRUE(mk::SimulatedAd::showing());
    EXPECT_EQ(mk::SimulatedAd::current().kind, "app_open");
    EXPECT_TRUE(
        events({{"name", "log_ads"}, {"params", json::array({json::array({"type", "OPEN_ADS"})})}}).empty());
}

TEST_F(TarvikAdsSdkTest, FreeAdsGrantsWithoutShowingOrLogging) {
    launchAt(1000);
    // Set after the launch, when ads are loaded and every delay has passed, so the flag alone
    // explains why nothing is shown.
    Tarvik::TarvikConfig::CONFIG.freeAds = true;
    // The interstitial request reports success although no ad appears.
    EXPECT_TRUE(TarvikAdsSdk::ShowInterstitial("InterCapping", {}));
    bool granted = false;
    TarvikAdsSdk::ShowRewarded([&](bool ok) { granted = ok; }, "unlock", {});
    TarvikAdsSdk::ShowBanner(Tarvik::AdsBannerPosition::Bottom);
    EXPECT_TRUE(granted);
    EXPECT_FALSE(mk::SimulatedAd::showing());
    EXPECT_FALSE(mk::MediationAdSdk::bannerVisible(Tarvik::TarvikConfig::CONFIG.maxBannerBottom));
    EXPECT_TRUE(events({{"name", "log_ads"}}).empty());
}

// With ads switched off a reward is granted at once, so the player is not locked out of what a
// video would unlock, while an interstitial is simply left out.
TEST_F(TarvikAdsSdkTest, AdsSwitchedOffGrantRewardsAndSkipInterstitials) {
    launchAt(1000);
    AdsController::instance->setIsShowAds(false);
    bool granted = false;
    AdsController::instance->showReward([&](bool ok) { granted = ok; }, "unlock", {});
    EXPECT_TRUE(granted);
    EXPECT_FALSE(capping());
    EXPECT_TRUE(events({{"name", "log_ads"}}).empty());
}

TEST_F(TarvikAdsSdkTest, LevelPairComesFromTheSelectedLevel) {
    launchAt(1000);
    // The index counts from 0 and the logged level from 1, so index 2 with "Mermaid" is logged as
    // "3_Mermaid".
    AdsController::SelectedLevel = [] { return std::pair<int, std::string>{2, "Mermaid"}; };
    EXPECT_TRUE(capping());
    // The function is static and resetSdkStatics does not name it, so it is cleared here to keep
    // it from later tests.
    AdsController::SelectedLevel = nullptr;
    auto logAds = events({{"name", "log_ads"}});
    ASSERT_EQ(logAds.size(), 1u);
    EXPECT_EQ(logAds[0]["params"][0], json::parse(R"(["Level ","3_Mermaid"])"));
    EXPECT_EQ(logAds[0]["params"][3], json::parse(R"(["placement","InterCapping"])"));
}

// There is no launch here, so no adapter exists. A rewarded request must still answer, with false,
// or its caller would wait for ever; the banner and app-open requests just return.
TEST_F(TarvikAdsSdkTest, WithoutAnAdapterRequestsAnswerSafely) {
    firstOpenedAgo(1000);
    // Granted starts as true so that the false answer is seen to arrive.
    bool answered = false, granted = true;
    EXPECT_FALSE(TarvikAdsSdk::ShowInterstitial("InterCapping", {}));
    TarvikAdsSdk::ShowRewarded(
        [&](bool ok) {
            answered = true;
            granted = ok;
        },
        "unlock", {});
    TarvikAdsSdk::ShowAppOpen();
    TarvikAdsSdk::ShowBanner(Tarvik::AdsBannerPosition::Top);
    EXPECT_TRUE(answered);
    EXPECT_FALSE(granted);
    EXPECT_EQ(TarvikAdsSdk::GetBannerSize(), (std::pair<float, float>{0, 0}));
}

} // namespace
