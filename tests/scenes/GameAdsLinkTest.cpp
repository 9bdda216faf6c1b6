// The game's ads interface as the launch connects it: nothing connected or no controller alive answers
// null; otherwise the game reaches the live ads controller, and only it, for as long as it lives.
#include <gtest/gtest.h>

#include <optional>

#include "platform/engine/Engine.h"
#include "platform/services/GameAds.h"
#include "platform/storage/Log.h"
#include "scenes/ServiceLinks.h"
#include "sdk/ads/AdsController.h"

using namespace mk;

TEST(GameAdsLink, ReachesTheLiveAdsControllerOnly) {
    Log::setStderr(false);
    GameAds::connect(nullptr);
    EXPECT_EQ(GameAds::current(), nullptr);
    {
        Engine engine;
        ServiceLinks::install();
        EXPECT_EQ(GameAds::current(), nullptr); // no controller yet
        auto* ac = engine.createObject("AdsController")->addComponent<Tarvik::AdsController>();
        auto* second = engine.createObject("Another")->addComponent<Tarvik::AdsController>();
        ASSERT_EQ(GameAds::current(), ac);
        EXPECT_NE(GameAds::current(), second);

        // Through the interface: the switch, and a reward with ads off answers at once.
        GameAds::current()->setIsShowAds(false);
        EXPECT_FALSE(ac->isShowAds);
        EXPECT_FALSE(GameAds::current()->getIsShowAds());
        std::optional<bool> rewarded;
        GameAds::current()->showReward([&](bool ok) { rewarded = ok; }, "unlock", {});
        EXPECT_EQ(rewarded, true);

        engine.destroy(ac->node());
        engine.frame(1.0 / 60);
        EXPECT_EQ(GameAds::current(), nullptr);
    }
    EXPECT_EQ(GameAds::current(), nullptr); // the engine and its objects are gone
    Log::setStderr(true);
}
