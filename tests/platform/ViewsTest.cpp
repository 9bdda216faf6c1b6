/*
 * Exercises view components and physics bodies on a real Engine without drawing a frame or
 * comparing pixels. Tests put a few objects on a new engine, change their components directly or
 * queue pointer input, and read the outcome back from public fields, getters and signal handlers.
 * Setters are mostly checked at once, while queued input and falling bodies take effect only in
 * engine.frame(), so those tests run frames before their checks. Pointer positions are screen
 * pixels, with the screen centre at (540, 960).
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Pointer.h"
#include "platform/engine/RigidBody2D.h"
#include "platform/storage/Log.h"
#include "platform/views/Button.h"
#include "platform/views/Slider.h"
#include "platform/views/SpriteView.h"
#include "platform/views/UiImage.h"

using namespace mk;

namespace {
constexpr double kFrame = 1.0 / 60.0;
const std::string kFixtures = std::string(MAKEOVER_TESTS_DIR) + "/fixtures/views";

struct ViewsTest : ::testing::Test {
    Engine engine;
    void SetUp() override {
        Log::setStderr(false);
        engine.resources().setRoot(kFixtures);
    }
    // Stands at z = -10, off the z = 0 plane where the tests place their objects. World picking
    // uses it; the canvas tests run without a camera.
    SceneObject* camera() {
        auto* cam = engine.createObject("Main Camera");
        cam->setTag("MainCamera");
        cam->setLocalPosition({0, 0, -10});
        cam->addComponent<Camera>();
        return cam;
    }
    SceneObject* canvas() {
        auto* c = engine.createObject("Canvas");
        c->addComponent<Canvas>();
        return c;
    }
};
} // namespace

TEST_F(ViewsTest, HiddenSpriteStaysActiveAndFoundWhileInactiveNodeIsNot) {
    auto* n = engine.createObject("Hair");
    auto* v = n->addComponent<SpriteView>();
    v->setSprite(engine.resources().sprite("Sprites/Box"));
    v->setVisible(false);
    engine.frame(kFrame);
    EXPECT_EQ(engine.find("Hair"), n);
    EXPECT_TRUE(n->activeSelf());
    nlohmann::json d;
    v->describe(d);
    EXPECT_EQ(d["sprite"]["visible"], false);
    EXPECT_EQ(d["sprite"]["name"], "Box");
    // Unlike hiding, deactivating takes the node out of find(), and does so without another frame.
    n->setActive(false);
    EXPECT_EQ(engine.find("Hair"), nullptr);
}

TEST_F(ViewsTest, SpriteSizesNameAndMaterial) {
    auto* v = engine.createObject("Box")->addComponent<SpriteView>();
    EXPECT_FALSE(v->hasSprite());
    EXPECT_EQ(v->naturalSize(), Vec2(0, 0));
    v->setSprite(engine.resources().sprite("Sprites/Box")); // 200x100 px at 100 px/unit
    ASSERT_TRUE(v->hasSprite());
    EXPECT_EQ(v->spriteName(), "Box");
    EXPECT_EQ(v->naturalSize(), Vec2(2, 1));
    EXPECT_EQ(v->drawSize(), Vec2(2, 1));
    v->setDrawMode(DrawMode::Sliced); // starts from the natural size
    EXPECT_EQ(v->drawSize(), Vec2(2, 1));
    v->setSize({2.17f, 1.17f});
    EXPECT_EQ(v->drawSize(), Vec2(2.17f, 1.17f));
    // Back in Simple mode the size set above no longer counts and the natural size returns.
    v->setDrawMode(DrawMode::Simple);
    EXPECT_EQ(v->drawSize(), Vec2(2, 1));
    v->clearSprite();
    EXPECT_EQ(v->spriteName(), "");

    // A value that was never set reads as 0, and setting one works with no sprite assigned.
    EXPECT_FLOAT_EQ(v->materialFloat("_Progress"), 0);
    v->setMaterialFloat("_Progress", 0.75f);
    EXPECT_FLOAT_EQ(v->materialFloat("_Progress"), 0.75f);
}

TEST_F(ViewsTest, WorldPickUsesTheHighestSortingOrder) {
    camera();
    // Neither object is moved, so the two 1x1 hit boxes coincide and only sortingOrder can decide
    // between them.
    auto make = [&](const char* name, int order) {
        auto* n = engine.createObject(name);
        n->addComponent<HitBox>()->size = {1, 1};
        n->addComponent<SpriteView>()->sortingOrder = order;
        return n;
    };
    auto* high = make("High", 50);
    make("Low", 1); // later in the hierarchy, but drawn below
    engine.frame(kFrame);
    // Starts as true so that the check below proves hitTest() wrote false for a world hit.
    bool ui = true;
    EXPECT_EQ(engine.pointer().hitTest({540, 960}, ui), high);
    EXPECT_FALSE(ui);
    high->getComponent<SpriteView>()->sortingOrder = 0;
    EXPECT_EQ(engine.pointer().hitTest({540, 960}, ui)->name(), "Low");
}

TEST_F(ViewsTest, ImageFillIsClampedAndNativeSizeFollowsTheSprite) {
    auto* n = engine.createObject("Img", canvas());
    n->setRect({10, 10});
    auto* img = n->addComponent<UiImage>();
    struct Case {
        float in, out;
    };
    for (Case c :
         {Case{0.5f, 0.5f}, Case{-0.2f, 0.0f}, Case{1.7f, 1.0f}, Case{0.0f, 0.0f}, Case{1.0f, 1.0f}}) {
        img->setFillAmount(c.in);
        EXPECT_FLOAT_EQ(img->fillAmount, c.out) << c.in;
    }
    img->setSprite(engine.resources().sprite("Sprites/Box"));
    img->setNativeSize();
    EXPECT_EQ(n->rectSize(), Vec2(200, 100));
    // The tighter side sets one scale for both: 175 / 200 = 0.875, and 100 * 0.875 = 87.5.
    EXPECT_EQ(img->sizeToFit({175, 175}), Vec2(175, 87.5f));
    img->raycastTarget = false;
    EXPECT_FALSE(img->isRaycastTarget());
}

TEST_F(ViewsTest, SliderNotifiesOnChangeOnlyAndFollowsTheDrag) {
    auto* n = engine.createObject("Slider", canvas());
    n->setRect({400, 40}); // centred on the screen: x 340..740 in screen pixels
    auto* s = n->addComponent<Slider>();
    s->maxValue = 10;
    std::vector<float> seen;
    Connection c = s->valueChanged.connect([&](float v) { seen.push_back(v); });
    s->setValue(4);
    s->setValue(4);  // same value: no call
    s->setValue(25); // clamped
    // Changes the value silently, so the list still ends with 10 while the value is 1.
    s->setValueWithoutNotify(1);
    EXPECT_EQ(seen, (std::vector<float>{4, 10}));
    EXPECT_FLOAT_EQ(s->value, 1);

    engine.frame(kFrame);
    // 440 is 100 of 400 pixels from the left end, so the value becomes 0.25 * 10 = 2.5. Both
    // inputs are handled in one frame, yet each change notifies.
    engine.pointer().push(PointerInput::Action::Down, {440, 960}); // a quarter along
    engine.pointer().push(PointerInput::Action::Move, {740, 960}); // right end
    engine.frame(kFrame);
    EXPECT_EQ(seen, (std::vector<float>{4, 10, 2.5f, 10}));
    engine.pointer().push(PointerInput::Action::Up, {740, 960});
    s->interactable = false;
    // A press at the left end would set 0 if the slider accepted it, so a value still at 10 shows
    // it was ignored.
    engine.pointer().push(PointerInput::Action::Down, {340, 960});
    engine.frame(kFrame);
    EXPECT_FLOAT_EQ(s->value, 10);
}

TEST_F(ViewsTest, ButtonClicksOnlyWhenReleasedOnIt) {
    auto* n = engine.createObject("Play", canvas());
    n->setRect({200, 100});
    auto* b = n->addComponent<Button>();
    int clicks = 0;
    Connection counting = b->clicked.connect([&] { ++clicks; });
    // Connected between the two counters on purpose: the order shows that an exception stops
    // neither the frame nor the handlers behind it.
    Connection failing = b->clicked.connect([] { throw std::runtime_error("handler fails"); });
    int after = 0;
    Connection later = b->clicked.connect([&] { ++after; }); // still runs after the throwing one
    engine.frame(kFrame);
    struct Case {
        const char* what;
        Vec2 down, up;
        bool interactable;
        int clicks;
    };
    // The button covers x 440..640 and y 910..1010, so the first case also moves between press and
    // release without losing the click.
    for (Case c : {Case{"released on it", {540, 960}, {560, 970}, true, 1},
                   Case{"released elsewhere", {540, 960}, {100, 100}, true, 0},
                   Case{"pressed elsewhere", {100, 100}, {540, 960}, true, 0},
                   Case{"not interactable", {540, 960}, {540, 960}, false, 0}}) {
        // The handlers stay connected across cases, so both counters must restart from zero.
        clicks = after = 0;
        b->interactable = c.interactable;
        engine.pointer().push(PointerInput::Action::Down, c.down);
        engine.pointer().push(PointerInput::Action::Up, c.up);
        engine.frame(kFrame);
        EXPECT_EQ(clicks, c.clicks) << c.what;
        EXPECT_EQ(after, c.clicks) << c.what;
    }
}

TEST_F(ViewsTest, BodiesFallWithTheirGravityScale) {
    auto* a = engine.createObject("Drop");
    auto* slow = a->addComponent<RigidBody2D>();
    slow->gravityScale = 0.35f;
    auto* b = engine.createObject("Hook");
    b->setLocalPosition({1, 0, 0});
    // Keeps its default gravity scale, which the check against plain -9.81 * t requires to be 1.
    auto* full = b->addComponent<RigidBody2D>();
    auto* c = engine.createObject("Still");
    c->addComponent<RigidBody2D>()->gravityScale = 0;
    for (int i = 0; i < 60; ++i)
        engine.frame(kFrame);
    // Expected speeds use the engine's fixed-step clock, not the sum of frame times, because the
    // two may differ by part of a step.
    double t = engine.time().fixedTime;
    ASSERT_GT(t, 0.9);
    EXPECT_NEAR(full->velocity.y, -9.81 * t, 1e-3);
    EXPECT_NEAR(slow->velocity.y / full->velocity.y, 0.35, 1e-5);
    // Free fall covers about 9.81 / 2 = 4.9 units in one second, so -4 leaves room for step error.
    EXPECT_LT(b->position().y, -4.0f);
    EXPECT_NEAR(a->position().y / b->position().y, 0.35, 1e-4);
    EXPECT_FLOAT_EQ(b->position().x, 1);
    EXPECT_EQ(c->position(), Vec3(0, 0, 0));
}
