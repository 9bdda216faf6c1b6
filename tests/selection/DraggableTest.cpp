// The free drag components: an object dragged onto its snap point, and a UI node dropped near a world
// snap point (compared in world units, placed at the point's screen place).
#include <gtest/gtest.h>

#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/storage/Log.h"
#include "selection/DraggableObj.h"
#include "selection/DraggableUI.h"

using namespace mk;

namespace {
class DraggableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::setStderr(false);
        engine.setScreenSize(1080, 1920);
        engine.createObject("Cam")->addComponent<Camera>();
        frame();
    }
    void TearDown() override { Log::setStderr(true); }
    void frame() { engine.frame(1.0 / 60); }
    Vec2 screenOf(Vec3 w) { return Camera::main()->worldToScreen(w); }
    // Press at a, move to b in steps, release at b (screen pixels).
    void dragScreen(Vec2 a, Vec2 b, int steps = 10) {
        engine.pointer().push(PointerInput::Action::Down, a);
        frame();
        for (int i = 1; i <= steps; ++i) {
            float t = float(i) / float(steps);
            engine.pointer().push(PointerInput::Action::Move, {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
            frame();
        }
        engine.pointer().push(PointerInput::Action::Up, b);
        frame();
    }
    Engine engine;
};
} // namespace

TEST_F(DraggableTest, ObjectKeepsItsGrabOffsetAndSnapsOnlyWithinRange) {
    SceneObject* snap = engine.createObject("Snap");
    snap->setPosition({3, 0, 0});
    SceneObject* obj = engine.createObject("Obj");
    obj->addComponent<HitBox>();
    auto* d = obj->addComponent<DraggableObj>();
    d->snapPoint = Ref<SceneObject>(snap);
    frame();
    // Grabbed 0.2 right of its centre, released 0.42 from the snap point: it jumps onto it.
    dragScreen(screenOf({0.2f, 0, 0}), screenOf({2.9f, 0.3f, 0}));
    EXPECT_NEAR(obj->position().x, 3, 1e-4);
    EXPECT_NEAR(obj->position().y, 0, 1e-4);
    // Dropped 2 units away: it stays where it was let go.
    dragScreen(screenOf({3, 0, 0}), screenOf({1, 0, 0}));
    EXPECT_NEAR(obj->position().x, 1, 1e-3);
}

TEST_F(DraggableTest, UiNodeDroppedNearAWorldSnapPointLandsOnItsScreenPlace) {
    SceneObject* acne = engine.createObject("Acne_0");
    acne->setTag("Acne");
    acne->setPosition({2, 1, 0});
    SceneObject* canvas = engine.createObject("Canvas");
    canvas->addComponent<Canvas>();
    SceneObject* node = engine.createObject("Tweezer", canvas);
    node->setRect({100, 100});
    node->setPosition({540, 960, 0});
    node->addComponent<HitBox>()->size = {100, 100};
    auto* d = node->addComponent<DraggableUI>();
    frame(); // start: the snap points tagged "Acne"
    ASSERT_EQ(d->listSnapPoint.size(), 1u);
    const Vec2 target = screenOf({2.3f, 1.2f, 0}); // 0.36 units from the acne
    dragScreen({540, 960}, target, 30);
    const Vec2 acneScreen = screenOf({2, 1, 0});
    EXPECT_NEAR(node->position().x, acneScreen.x, 0.01);
    EXPECT_NEAR(node->position().y, 1920 - acneScreen.y, 0.01);
    // Far from every snap point: it stays near the finger (the smooth follow trails a little).
    dragScreen(acneScreen, {200, 300}, 30);
    EXPECT_NEAR(node->position().x, 200, 10);
    EXPECT_NEAR(node->position().y, 1920 - 300, 10);
}
