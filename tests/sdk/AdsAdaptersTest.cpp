// The mediation adapter's reload back-off, banners and paid impressions; the direct network and
// debug adapters.
#include "SdkFixture.h"

#include "sdk/ads/AdsAdmob.h"
#include "sdk/ads/AdsDebug.h"
#include "sdk/ads/AdsMax.h"

using nlohmann::json;
using Tarvik::AdsBannerPosition;
using Tarvik::TarvikConfig;

namespace {

// Drives the mediation, direct network and debug adapters without the facade above them. A test
// scripts the simulator through settings, creates an adapter, moves the simulated clock past its
// start-up and first loads, and then shows ads. Results are read from the callbacks, the log lines
// and the recorded outside events. Scripted load results have to be set before the adapter starts
// loading, because the first load begins without being asked for.
class AdsAdaptersTest : public sdktest::SdkFixture {
  protected:
    void SetUp() override {
        // The base set-up puts the configuration and the attribution service back to launch state,
        // so the identifiers and the service start must come after it.
        SdkFixture::SetUp();
        TarvikConfig::RuntimeInit(); // the shipped test identifiers
        mk::AttributionService::start("token", mk::AttributionService::Environment::Production,
                                      mk::AttributionService::LogLevel::Suppress);
    }
    // Gives only the delay part of each retry message, in the order logged: a line ending in
    // "Retrying in 2s..." becomes "2s...". The search text itself ends in "in ", so the find
    // cannot miss.
    std::vector<std::string> retryLines() {
        std::vector<std::string> out;
        for (const auto& l : logLines("MAX: Interstital load failed with error code NoFill\nRetrying in "))
            out.push_back(l.substr(l.find("in ") + 3));
        return out;
    }
};

TEST_F(AdsAdaptersTest, InterstitialLoadFailuresBackOffAndASuccessRestartsAt2) {
    // Seven failures, then a fill, then one failure for the reload that follows the show; the
    // loads take these results in turn.
    setting("ads.simulator.interstitial.loads",
            json::array({"fail", "fail", "fail", "fail", "fail", "fail", "fail", "fill", "fail"}));
    Tarvik::AdsMax max;
    advance(0.5 + 1); // init, first load fails
    // Failures at 1.5 s, then each retry starts after its delay and takes 1 s to fail.
    double t = 1.5;
    // The six delays add up to 126 s and the six failing loads to 6 s, so the seventh failure
    // falls at 1.5 + 132 = 133.5 s.
    for (double d : {2, 4, 8, 16, 32, 64})
        t += d + 1;
    advance(t - 1.5 + 0.5); // the 7th failure has happened (timers fire on frame boundaries)
    // The delay doubles up to 64 s and stays there: the seventh failure repeats 64 instead of
    // going on to 128.
    EXPECT_EQ(retryLines(),
              (std::vector<std::string>{"2s...", "4s...", "8s...", "16s...", "32s...", "64s...", "64s..."}));
    // The attempt count keeps rising after the delay has reached its limit, and goes back to 0
    // only with the fill below.
    EXPECT_EQ(max._interstitialRetryAttempt, 7);
    advance(64 + 1.5);
    EXPECT_TRUE(max.IsInterstitialReady());
    EXPECT_EQ(max._interstitialRetryAttempt, 0);
    // Show, close: the reload fails and the back-off starts again at 2.
    max.ShowInterstitial([] {});
    // The ad closes after 5 s and the reload needs 1 s to fail, so 6.2 s covers both but ends
    // before the 2 s retry delay has run out.
    advance(5.1 + 1.1);
    EXPECT_EQ(retryLines().back(), "2s...");
    // Exactly one pending reload: the next load starts 2 s later, once.
    size_t loads = events({{"kind", "interstitial"}, {"result", "load"}}).size();
    // Long enough for the retry to start, too short for it to finish its 1 s load, so exactly one
    // more load event can be expected.
    advance(2.1);
    EXPECT_EQ(events({{"kind", "interstitial"}, {"result", "load"}}).size(), loads + 1);
}

TEST_F(AdsAdaptersTest, RewardedReportsTheRewardOfThisVideoOnly) {
    Tarvik::AdsMax max;
    advance(2);
    std::vector<bool> got;
    max.ShowRewarded([&](bool ok) { got.push_back(ok); });
    advance(5.1);
    advance(1.1); // reloaded
    // The first video has already earned its reward. If the adapter carried that result over, the
    // second answer would be true as well.
    setting("ads.simulator.rewardGranted", false);
    max.ShowRewarded([&](bool ok) { got.push_back(ok); });
    advance(5.1);
    EXPECT_EQ(got, (std::vector<bool>{true, false}));
}

TEST_F(AdsAdaptersTest, BannerPositionsSizeAndHiddenStart) {
    // Gives the top banner its own unit, so that the visibility checks can tell it from the bottom
    // one.
    TarvikConfig::CONFIG.maxBannerTop = "top-unit";
    Tarvik::AdsMax max;
    advance(2);
    EXPECT_FALSE(mk::MediationAdSdk::bannerVisible("top-unit"));
    EXPECT_FALSE(mk::MediationAdSdk::bannerVisible(TarvikConfig::CONFIG.maxBannerBottom));
    max.SetBannerPosition(AdsBannerPosition::Top);
    max.SetBannerPosition(AdsBannerPosition::TopLeft); // other positions keep the selection
    max.ShowBanner();
    EXPECT_TRUE(mk::MediationAdSdk::bannerVisible("top-unit"));
    EXPECT_EQ(max.GetBannerSize(), (std::pair<float, float>{320, 50}));
    // The size is worked out at each call: the same adapter answers 320x50 before this setting and
    // 728x90 after it.
    setting("device.tablet", true);
    EXPECT_EQ(max.GetBannerSize(), (std::pair<float, float>{728, 90}));
}

TEST_F(AdsAdaptersTest, EveryPaidImpressionIsReportedOnceToEachService) {
    Tarvik::AdsMax max;
    advance(2);
    max.ShowInterstitial([] {});
    advance(5.1);
    auto impressions = events({{"service", "analytics"}, {"name", "ad_impression"}});
    ASSERT_EQ(impressions.size(), 1u);
    // Parameters are recorded as a list of name and value pairs, so this comparison fixes their
    // order as well as their values.
    EXPECT_EQ(
        impressions[0]["params"],
        json::parse(
            R"([["ad_platform","AppLovin"],["ad_source","Simulator"],["ad_unit_name","0000000000000a01"],)"
            R"(["ad_format","INTER"],["value",0.0015],["currency","USD"]])"));
    auto revenue = events({{"service", "attribution"}, {"name", "ad_revenue"}});
    ASSERT_EQ(revenue.size(), 1u);
    EXPECT_EQ(revenue[0]["params"][0], json::parse(R"(["source","applovin_max_sdk"])"));
}

// The conversion is called without creating an adapter: 12345 micros divided by 1,000,000 gives
// 0.012345, and the currency passes through unchanged.
TEST_F(AdsAdaptersTest, AdmobPaidRevenueIsConvertedFromMicros) {
    Tarvik::AdsAdmob::LogAdRevenueAdmob({12345, "EUR"});
    auto revenue = events({{"service", "attribution"}, {"name", "ad_revenue"}});
    ASSERT_EQ(revenue.size(), 1u);
    EXPECT_EQ(revenue[0]["params"],
              json::parse(R"([["source","admob_sdk"],["revenue",0.012345],["currency","EUR"]])"));
}

TEST_F(AdsAdaptersTest, AdmobRewardedCloseAnswers100msLater) {
    Tarvik::AdsAdmob admob;
    EXPECT_FALSE(admob.IsRewardedReady()) << "nothing exists before the network starts";
    EXPECT_EQ(admob.GetBannerSize(), (std::pair<float, float>{0, 0}));
    advance(0.5 + 0.05 + 1.1);
    ASSERT_TRUE(admob.IsRewardedReady());
    std::vector<bool> got;
    admob.ShowRewarded([&](bool ok) { got.push_back(ok); });
    // The ad runs for 5 s; the extra frame lets the close happen while the answer is still
    // waiting.
    advance(5.0 + 1.0 / 60);
    EXPECT_TRUE(got.empty()) << "the answer waits 0.1 s after the close";
    advance(0.15);
    EXPECT_EQ(got, std::vector<bool>{true});
    // An interstitial closing within 0.1 s of a rewarded close: both answers arrive.
    advance(1.1); // both kinds loaded again
    ASSERT_TRUE(admob.IsRewardedReady() && admob.IsInterstitialReady());
    // With a show time of 0 an ad closes on the next frame. The two closes are then about 17 ms
    // apart, well inside the 0.1 s wait, so a single shared slot for the pending answer would lose
    // one of them.
    setting("ads.simulator.showSeconds", 0.0);
    int interClosed = 0;
    admob.ShowRewarded([&](bool ok) { got.push_back(ok); });
    frame(); // the rewarded ad closes
    admob.ShowInterstitial([&] { ++interClosed; });
    frame(); // the interstitial closes, 1 frame after the rewarded one
    advance(0.2);
    EXPECT_EQ(interClosed, 1);
    // The count includes the answer from the first video, so the second video must have answered
    // exactly once.
    EXPECT_EQ(got.size(), 2u);
}

TEST_F(AdsAdaptersTest, AdmobRetriesAFailedLoad) {
    // Only the first load is scripted to fail; the reload after it fills.
    setting("ads.simulator.interstitial.loads", json::array({"fail"}));
    Tarvik::AdsAdmob admob;
    advance(0.5 + 0.05 + 1.1);
    EXPECT_FALSE(admob.IsInterstitialReady());
    // The adapter waits its fixed reload interval and then loads for 1 s; the last 0.1 s is
    // margin.
    advance(Tarvik::AdsAdmob::s_reloadInterval + 1.1);
    EXPECT_TRUE(admob.IsInterstitialReady());
}

// No frame runs in this test, so the callbacks must be called inside the Show calls themselves.
TEST_F(AdsAdaptersTest, DebugAdapterAnswersAtOnce) {
    Tarvik::AdsDebug debug;
    bool closed = false, rewarded = false, appOpen = false;
    debug.ShowInterstitial([&] { closed = true; });
    debug.ShowRewarded([&](bool ok) { rewarded = ok; });
    debug.ShowAppOpen([&] { appOpen = true; });
    EXPECT_TRUE(closed && rewarded && appOpen);
    EXPECT_TRUE(debug.IsInterstitialReady() && debug.IsRewardedReady());
    EXPECT_EQ(logLines("Ads: Show interstitial called").size(), 1u);
}

} // namespace
