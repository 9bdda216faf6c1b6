// The SDK configuration lines, remote values and the ad timing record.
#include <gtest/gtest.h>

#include "platform/storage/Log.h"
#include "sdk/ads/AdsConfig.h"
#include "sdk/core/RemoteConfig.h"
#include "sdk/core/TarvikConfig.h"

using Tarvik::AdsConfig;
using Tarvik::RemoteConfig;
using Tarvik::TarvikConfig;

namespace {

// Checks how text becomes SDK settings: "name = value" lines fill the shared configuration, a JSON
// object overlays the ad timing defaults, and a map of remote values fills RemoteConfig, whose
// Init turns its JSON string into those timings. Bad input ends differently in each: a bad line
// keeps what was read before it, while bad JSON or a bad remote number yields no result at all,
// and Init then falls back to the defaults. This helper resets the shared configuration before
// each read, so no case inherits a field from the one before.
TarvikConfig loaded(const std::string& text) {
    TarvikConfig::CONFIG = TarvikConfig{};
    TarvikConfig::Load(text);
    return TarvikConfig::CONFIG;
}

// Each row gives a text and the three fields expected after it. An empty key, false and 36 are the
// defaults, so a row showing them proves that its line was skipped or set nothing new.
TEST(TarvikConfigTest, LinesThatSplitInTwoAtEqualsSetFields) {
    mk::Log::setStderr(false);
    struct Case {
        const char* text;
        bool freeAds;
        const char* maxSdkKey;
        int appId;
    } cases[] = {
        {"freeAds=true", true, "", 36},
        {"  freeAds   =   true  ", true, "", 36},
        {"freeAds = true\r\nmaxSdkKey = k1\r\n", true, "k1", 36},
        {"freeAds true", false, "", 36},                 // no "=": skipped
        {"maxSdkKey = a=b\nfreeAds=true", true, "", 36}, // two "=": skipped, the next line still counts
        {"\n\n   \nfreeAds=false\n", false, "", 36},     // blank lines
        {"noSuchField = 1\nalsoNot = x", false, "", 36}, // names of no field leave the defaults
        {"tarvikAppId = 101\nmaxSdkKey=", false, "", 101},
        {"", false, "", 36},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TarvikConfig got = loaded(c.text);
        EXPECT_EQ(got.freeAds, c.freeAds);
        EXPECT_EQ(got.maxSdkKey, c.maxSdkKey);
        EXPECT_EQ(got.tarvikAppId, c.appId);
    }
}

// A line without a single "=" or with an unknown name is passed over, but a repeated name or a
// value that does not convert stops the read. Fields set by then stay set.
TEST(TarvikConfigTest, DuplicateOrBadValueEndsTheReadKeepingEarlierLines) {
    mk::Log::setStderr(false);
    // Taken before both reads, so that the first new line belongs to the duplicate and the second
    // to the bad number.
    int64_t mark = mk::Log::lastNumber();
    TarvikConfig got = loaded("maxSdkKey = first\nfreeAds = true\nmaxSdkKey = second\nmaxRewarded = r");
    EXPECT_EQ(got.maxSdkKey, "first");
    EXPECT_TRUE(got.freeAds);
    EXPECT_EQ(got.maxRewarded, "") << "lines after the duplicate are not read";

    // "twelve" is not a number: the field keeps 36, the line before it counts, and the line after
    // it is never reached.
    got = loaded("maxInterstitial = i\ntarvikAppId = twelve\nmaxRewarded = r");
    EXPECT_EQ(got.maxInterstitial, "i");
    EXPECT_EQ(got.tarvikAppId, 36);
    EXPECT_EQ(got.maxRewarded, "");
    auto lines = mk::Log::since(mark);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(lines[0].text.find("\"maxSdkKey\" is given twice"), std::string::npos) << lines[0].text;
    EXPECT_NE(lines[1].text.find("tarvikAppId"), std::string::npos) << lines[1].text;
}

// Looks at a newly constructed object instead of the shared one, so nothing loaded by another test
// can affect it.
TEST(TarvikConfigTest, BuiltInIdentifiersAreEmpty) {
    TarvikConfig c;
    EXPECT_EQ(c.tarvikAppId, 36);
    for (const std::string* s :
         {&c.maxSdkKey, &c.maxInterstitial, &c.maxRewarded, &c.maxBannerBottom, &c.maxAppOpen,
          &c.admobInterstitial, &c.adjustAppToken, &c.adjustEventShowInterstitial})
        EXPECT_TRUE(s->empty());
}

// A list in the JSON replaces the default list instead of merging with it: [30] leaves one start
// time. The gap list is not mentioned and keeps its default of 40 and 22.
TEST(AdsConfigTest, JsonOverlaysDefaultsAndListsReplaceWhole) {
    std::string error;
    auto c = AdsConfig::FromJson(R"({"timeStartToShowBanner": 12, "listTimeStartToShowInterstitial": [30]})",
                                 error);
    ASSERT_TRUE(c) << error;
    EXPECT_FLOAT_EQ(c->timeStartToShowBanner, 12);
    EXPECT_EQ(c->listTimeStartToShowInterstitial, std::vector<float>{30});
    EXPECT_EQ(c->listTimeBetweenShowInterstitial, (std::vector<float>{40, 22}));

    // In turn: text that does not parse, a top level that is not an object, one wrong element
    // inside a list, and a string where a number belongs. One bad value refuses the whole object.
    for (const char* bad : {"{not json", "[1, 2]", R"({"listTimeBetweenShowInterstitial": [1, "x"]})",
                            R"({"timeStartToShowAppOpen": "soon"})"}) {
        SCOPED_TRACE(bad);
        // Without this, the message from the previous text would satisfy the check below.
        error.clear();
        EXPECT_FALSE(AdsConfig::FromJson(bad, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(RemoteConfigTest, MalformedAdsConfigStrLogsAndKeepsDefaults) {
    mk::Log::setStderr(false);
    int64_t mark = mk::Log::lastNumber();
    RemoteConfig r;
    // The text breaks off inside the list, after 20; the closing parenthesis only ends the raw
    // string.
    r.adsConfigStr = R"({"listTimeStartToShowInterstitial": [10, 20)";
    r.adsConfig.timeStartToShowBanner = 99; // whatever was there is replaced by the defaults
    r.Init();
    EXPECT_FLOAT_EQ(r.adsConfig.timeStartToShowBanner, 0);
    // The answer is the default 60 and not 10, so nothing from the broken list is used.
    EXPECT_FLOAT_EQ(r.GetTimeStartToShowInterstitial(), 60);
    auto lines = mk::Log::since(mark);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, mk::LogLevel::Error);
    EXPECT_NE(lines[0].text.find("adsConfigStr is malformed"), std::string::npos);
}

// The first start time is the delay before any interstitial; the later ones are thresholds for the
// gap. With starts 10, 100, 200 and gaps 50, 40, 30, an elapsed 150 is above 100 but not above
// 200, so the second gap, 40, applies. With only two gaps, 250 passes the third start and still
// gets the last gap, 30. When no threshold is passed the gap is 60, not the first entry of the gap
// list.
TEST(RemoteConfigTest, InterstitialGapByTier) {
    // The JSON string has no effect on the timings until Init has read it.
    auto withConfig = [](const char* json) {
        RemoteConfig r;
        r.adsConfigStr = json;
        r.Init();
        return r;
    };
    struct Case {
        const char* config;
        double elapsed;
        float start, gap;
    } cases[] = {
        {"{}", 100, 60, 60},                                            // not above 300: no tier matched
        {"{}", 300, 60, 60},                                            // strictly greater only
        {"{}", 400, 60, 22},                                            // above 300: the last gap
        {R"({"listTimeStartToShowInterstitial": [15]})", 1000, 15, 60}, // one element: never a tier
        {R"({"listTimeStartToShowInterstitial": [10, 100, 200], "listTimeBetweenShowInterstitial": [50, 30]})",
         150, 10, 30},
        {R"({"listTimeStartToShowInterstitial": [10, 100, 200], "listTimeBetweenShowInterstitial": [50, 30]})",
         250, 10, 30},
        {R"({"listTimeStartToShowInterstitial": [10, 100, 200], "listTimeBetweenShowInterstitial": [50, 40, 30]})",
         150, 10, 40},
        {R"({"listTimeStartToShowInterstitial": [], "listTimeBetweenShowInterstitial": [5]})", 1000, 60, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.config) + " at " + std::to_string(c.elapsed));
        RemoteConfig r = withConfig(c.config);
        EXPECT_FLOAT_EQ(r.GetTimeStartToShowInterstitial(), c.start);
        EXPECT_FLOAT_EQ(r.GetTimeBetweenShowInterstitial(c.elapsed), c.gap);
    }
}

// Names that match no field are ignored, yet "1.2" for a whole number refuses the complete set and
// names the field in the error.
TEST(RemoteConfigTest, ValuesNameFieldsOthersIgnoredBadNumberRefused) {
    std::string error;
    auto r =
        RemoteConfig::FromValues({{"appVersion", "7"}, {"levelOrder", "A,B"}, {"somethingElse", "x"}}, error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->appVersion, 7);
    EXPECT_EQ(r->levelOrder, "A,B");
    // A value that was not sent stays unset, which is different from an empty string.
    EXPECT_FALSE(r->adsConfigStr);
    // An empty set is valid and leaves the defaults.
    auto empty = RemoteConfig::FromValues({}, error);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->levelOrder, "");
    EXPECT_FALSE(RemoteConfig::FromValues({{"appVersion", "1.2"}}, error));
    EXPECT_NE(error.find("appVersion"), std::string::npos);
}

} // namespace
