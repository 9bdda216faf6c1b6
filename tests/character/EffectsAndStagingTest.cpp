// The falling eye drop, the bubbles, the stage fitting and the optional-part hiding, each in a bare
// engine with the test character's effect assets.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "character/BubbleSpawner.h"
#include "character/CharacterPath.h"
#include "character/CharacterScaler.h"
#include "character/EffectController.h"
#include "level/LevelManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Tween.h"
#include "platform/storage/Log.h"
#include "platform/storage/PrefStore.h"
#include "platform/views/AudioChannel.h"
#include "platform/views/SkeletonView.h"
#include "platform/views/SpriteView.h"
#include "platform/views/UiImage.h"
#include "tools/ToolController.h"

namespace mk {
namespace {

// Drives the effect and staging components through fixed frames of 1/60 s and reads back what they
// leave in the scene: positions, sprites, animation names, child counts and running tweens. The
// fixture gives each test its own engine and an empty preference store, and takes templates and
// sprites from the test character's folder. The stage test builds a further engine for each screen
// size. Random draws are seeded, so a failing batch can be repeated. Parts hidden at creation are
// read at once, without running a frame.
class EffectsAndStaging : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::setStderr(false);
        PrefStore::setCurrent(std::make_unique<PrefStore>());
        engine.resources().setRoot(std::string(MAKEOVER_TESTS_DIR) + "/fixtures/character");
    }
    // Time passes in whole frames, rounded to the nearest: 0.12 s is 7.2 frames and runs 7, while
    // 0.25 s runs 15. Pick durations with some slack around the moment being tested.
    void run(double seconds) {
        for (int i = 0; i < int(std::lround(seconds * 60)); ++i)
            engine.frame(1.0 / 60);
    }
    Engine engine;
};

TEST_F(EffectsAndStaging, EyeDropFallsBelowTheToolSplashesAndGoes) {
    SceneObject* tool = engine.createObject("Tool");
    tool->addComponent<ToolController>();
    tool->setPosition({1, 2, 0});
    auto* effects = engine.createObject("EffectController")->addComponent<EffectController>();
    effects->eyeDropWater = engine.resources().templ("Prefabs/Effects/EyeDropWater");
    ASSERT_TRUE(effects->eyeDropWater);
    // No frame has run yet, so the shared instance must be in place as soon as the component is
    // added.
    ASSERT_EQ(EffectController::instance.get(), effects);
    // The target lies far below the tool: it only becomes the drop's parent.
    SceneObject* target = engine.createObject("Eye_L");
    target->setPosition({3, -4, 0});

    effects->EyeDropEffect({1.2f, 2.5f, 0}, target, 0.55f);
    ASSERT_EQ(target->childCount(), 1u);
    SceneObject* drop = target->child(0);
    // The raw pointer must not be used once the drop is destroyed; the reference turns false then,
    // which is how the end of the effect is seen.
    Ref<SceneObject> ref(drop);
    run(1.0 / 60);
    EXPECT_EQ(drop->getComponent<SkeletonView>()->currentAnimation(), "WaterFall");
    run(0.25);
    // Sixteen frames in, the drop may be anywhere from 1.29 to 1.61: near the end of its fall or
    // just landed. The wide tolerance keeps the exact easing out of the test.
    EXPECT_NEAR(drop->position().y, 2 - 0.55f - 0.0f, 0.16f);
    run(0.12);
    // The landing height comes from the tool, not from the start height of 2.5 or the target's -4:
    // 2 - 0.55 - 0.15 = 1.3. The x stays where the drop was released.
    EXPECT_NEAR(drop->position().y, 2 - 0.55f - 0.15f, 1e-3);
    EXPECT_NEAR(drop->position().x, 1.2f, 1e-4);
    EXPECT_EQ(drop->getComponent<SkeletonView>()->currentAnimation(), "WaterTouch");
    run(1.6);
    EXPECT_FALSE(ref);
    EXPECT_EQ(target->childCount(), 0u);
}

TEST_F(EffectsAndStaging, BubbleBatchesShareXAndLayerRiseAndGo) {
    auto* spawner = engine.createObject("BubbleSpawner")->addComponent<BubbleSpawner>();
    spawner->owner().setPosition({0, -5.5f, 0});
    spawner->bubble = engine.resources().templ("Prefabs/Effects/Bubble");
    ASSERT_TRUE(spawner->bubble);
    std::set<size_t> sizes;
    // Twelve fixed seeds are enough for both batch sizes to turn up, which the set checks after
    // the loop. A change in the order or number of random draws can upset this.
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        engine.random().seed(seed);
        spawner->createBubbles();
        std::vector<SceneObject*> batch;
        // Destroyed objects can stay in the child list until a frame removes them, so pending ones
        // are skipped and a frame is run after each batch.
        for (const auto& c : spawner->owner().children())
            if (!c->isDestroyPending()) batch.push_back(c.get());
        ASSERT_GE(batch.size(), 1u);
        ASSERT_LE(batch.size(), 2u);
        sizes.insert(batch.size());
        const int order = batch[0]->getComponent<SpriteView>()->sortingOrder;
        EXPECT_TRUE(order == 1 || order == 100);
        for (SceneObject* b : batch) {
            EXPECT_EQ(b->getComponent<SpriteView>()->sortingOrder, order);
            // Bubbles of one batch may differ by up to 0.2 in x, measured from the first, but they
            // share one sorting order: either 1 or 100.
            EXPECT_NEAR(b->position().x, batch[0]->position().x, 0.2f + 1e-4);
            EXPECT_NEAR(b->position().y, -5.5f, 1e-4);
            EXPECT_GE(b->localScale().x, 0.1f - 1e-6);
            EXPECT_LE(b->localScale().x, 0.5f + 1e-6);
        }
        for (SceneObject* b : batch)
            engine.destroy(b);
        engine.frame(1.0 / 60);
    }
    EXPECT_EQ(sizes, (std::set<size_t>{1, 2}));
    ASSERT_EQ(Tween::runningCount(), 0u); // the sway of a destroyed bubble ends with it

    // The first batch comes after the default two seconds; every bubble is gone at the top.
    spawner->time = 0;
    spawner->timeLimit = 2;
    // The loop above already ran 0.2 s of frames, hence the timer reset. From zero, 114 frames
    // reach 1.9 s, short of the limit, and 12 more reach 2.1 s, just past it.
    run(1.9);
    EXPECT_EQ(spawner->owner().childCount(), 0u);
    run(0.2);
    EXPECT_GE(spawner->owner().childCount(), 1u);
    // The bubbles are children of the spawner, so this also shows that they finish their rise and
    // are removed while their parent is inactive.
    spawner->owner().setActive(false); // no more batches
    run(10.5);
    EXPECT_EQ(spawner->owner().childCount(), 0u);
    EXPECT_EQ(Tween::runningCount(), 0u);
}

TEST_F(EffectsAndStaging, UnderwaterSoundNeedsAClip) {
    auto* spawner = engine.createObject("BubbleSpawner")->addComponent<BubbleSpawner>();
    auto* audio = spawner->owner().addComponent<AudioChannel>();
    // The channel has no clip assigned, and the call must leave it silent rather than mark it as
    // playing.
    spawner->playSoundUnderWater();
    EXPECT_FALSE(audio->isPlaying());
}

TEST_F(EffectsAndStaging, StageFitsTheAspectRatioAndMakesTheBorder) {
    struct Case {
        int w, h;
        bool background;
    };
    for (const Case& c : {Case{1080, 1920, true}, Case{1080, 2400, true}, Case{1080, 2400, false}}) {
        SCOPED_TRACE(std::to_string(c.h) + (c.background ? " with background" : " other first child"));
        Engine e;
        e.resources().setRoot(std::string(MAKEOVER_TESTS_DIR) + "/fixtures/character");
        e.setScreenSize(c.w, c.h);
        auto* lm = e.createObject("LevelManager")->addComponent<LevelManager>();
        auto* bgImage = e.createObject("BG")->addComponent<UiImage>();
        lm->BG_Image = Ref<UiImage>(bgImage);
        SceneObject* character = e.createObject("Plain");
        lm->character = Ref<SceneObject>(character);
        SceneObject* stage = e.createObject("Stage");
        SceneObject* bg = e.createObject(c.background ? "Background" : "Floor", stage);
        auto* r = bg->addComponent<SpriteView>();
        r->sprite = e.resources().sprite("Sprites/Stage/Background");
        ASSERT_TRUE(r->sprite);
        stage->addComponent<CharacterScaler>()->scale = 1;
        e.frame(1.0 / 60);

        // The ratio is taken against 0.5625, which is 1080 / 1920. A 1080 x 2400 screen gives 0.45
        // / 0.5625 = 0.8, so the stage shrinks to 0.8 and the character stands at -3.25 * 0.64 -
        // 2.75 = -4.83 instead of -6.
        const float a = (float(c.w) / float(c.h)) / 0.5625f;
        EXPECT_NEAR(stage->localScale().x, a, 1e-5);
        EXPECT_NEAR(stage->position().y, -5, 1e-5);
        EXPECT_NEAR(character->position().y, -3.25f * a * a - 2.75f, 1e-5);
        // With a first child named Background, its picture moves to the UI image and the renderer
        // is reused for the border, which starts hidden. Any other name leaves both untouched,
        // though the scaling still applies.
        if (c.background) {
            EXPECT_EQ(bgImage->spriteName(), "Background");
            EXPECT_EQ(r->spriteName(), "Border");
            EXPECT_FALSE(r->visible());
            EXPECT_EQ(r->sortingOrder, 200);
            EXPECT_EQ(r->drawMode, DrawMode::Sliced);
            // The border's size is the same for both screen shapes, so it does not depend on the
            // ratio.
            EXPECT_NEAR(r->drawSize().x, 6.17f, 1e-4);
            EXPECT_NEAR(r->drawSize().y, 10.17f, 1e-4);
        } else {
            EXPECT_EQ(bgImage->spriteName(), "");
            EXPECT_EQ(r->spriteName(), "Background");
            EXPECT_TRUE(r->visible());
        }
    }
}

TEST_F(EffectsAndStaging, CharacterPathHidesTheOptionalParts) {
    auto templ = std::make_shared<TemplateAsset>();
    nlohmann::json sprite = {{"type", "SpriteView"}};
    // The template is built in memory. The component's fields hold child names, which must match
    // the nodes listed under children for the references to resolve.
    templ->doc = {{"name", "Character"},
                  {"components",
                   {{{"type", "CharacterPath"},
                     {"finishHair", "FinishHair"},
                     {"eyebag", "EyeBag"},
                     {"startHair", "StartHair"},
                     {"mouthOpen", "MouthOpen"}}}},
                  {"children",
                   {{{"name", "FinishHair"}, {"components", {sprite}}},
                    {{"name", "EyeBag"}, {"components", {sprite}}},
                    {{"name", "StartHair"}, {"components", {sprite}}},
                    {{"name", "MouthOpen"}, {"components", {sprite}}}}}};
    SceneObject* c = engine.instantiate(*templ);
    ASSERT_TRUE(c);
    ASSERT_TRUE(CharacterPath::instance);
    EXPECT_FALSE(c->findChild("FinishHair")->getComponent<SpriteView>()->visible());
    EXPECT_FALSE(c->findChild("MouthOpen")->getComponent<SpriteView>()->visible());
    EXPECT_FALSE(c->findChild("EyeBag")->getComponent<SpriteView>()->visible());
    // The eye bag is switched off as an object as well as hidden; for the finish hair and the open
    // mouth only the renderer is checked. The start hair stays visible.
    EXPECT_FALSE(c->findChild("EyeBag")->activeSelf());
    EXPECT_TRUE(c->findChild("StartHair")->getComponent<SpriteView>()->visible());
}

} // namespace
} // namespace mk
