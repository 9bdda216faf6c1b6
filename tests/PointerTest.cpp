// Pointer routing: topmost hit area, UI above the world, drags to the pressed object until the drag
// is ended, the release always delivered, clicks only over the pressed element.
#include <gtest/gtest.h>

#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/storage/Log.h"

using namespace mk;

namespace {
// Appends one word per callback, so a test compares the whole sequence at once and notices a
// missing, extra or reordered call.
struct Recorder : Component, PointerHandler {
    std::vector<std::string> seen;
    bool endOnFirstDrag = false;
    void onPointerDown(const PointerEvent&) override { seen.push_back("down"); }
    void onDrag(const PointerEvent&) override {
        seen.push_back("drag");
        // Ends the drag from inside its own callback, while that drag event is still being
        // delivered.
        if (endOnFirstDrag) engine().pointer().endDrag();
    }
    void onPointerUp(const PointerEvent&) override { seen.push_back("up"); }
    void onClick(const PointerEvent&) override { seen.push_back("click"); }
};

class PointerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::setStderr(false);
        engine.setScreenSize(1080, 1920);
        SceneObject* cam = engine.createObject("Cam");
        // screenOf() goes through Camera::main(), so a camera must exist before a test turns a
        // world point into a pointer position.
        cam->addComponent<Camera>();
        frame();
    }
    void TearDown() override { Log::setStderr(true); }
    void frame() { engine.frame(1.0 / 60); }
    Recorder* world(const char* name, Vec3 at) {
        SceneObject* n = engine.createObject(name);
        n->setPosition(at);
        n->addComponent<HitBox>();
        return n->addComponent<Recorder>();
    }
    Vec2 screenOf(Vec3 w) { return Camera::main()->worldToScreen(w); }
    // Runs a frame after each pushed action, so a press and its release are handled in separate
    // frames, in the order pushed.
    void push(PointerInput::Action a, Vec3 w) {
        engine.pointer().push(a, screenOf(w));
        frame();
    }
    Engine engine;
};
} // namespace

TEST_F(PointerTest, DragEndedByHandlerStillDeliversRelease) {
    Recorder* r = world("Tool", {0, 0, 0});
    r->endOnFirstDrag = true;
    push(PointerInput::Action::Down, {0, 0, 0});
    push(PointerInput::Action::Move, {0.2f, 0, 0});
    // The drag has already ended here, so this move must add no second "drag"; the release far
    // from the box still arrives, but without a click.
    push(PointerInput::Action::Move, {0.4f, 0, 0});
    push(PointerInput::Action::Up, {3, 3, 0});
    EXPECT_EQ(r->seen, (std::vector<std::string>{"down", "drag", "up"}));
}

TEST_F(PointerTest, ClickOnlyWhenReleasedOverPressedElement) {
    Recorder* r = world("Tool", {0, 0, 0});
    push(PointerInput::Action::Down, {0, 0, 0});
    // 0.1 units off centre is still inside the box, so this release also gives a click; the later
    // one at (3, 3) is outside and gives only "up".
    push(PointerInput::Action::Up, {0.1f, 0.1f, 0});
    push(PointerInput::Action::Down, {0, 0, 0});
    push(PointerInput::Action::Up, {3, 3, 0});
    EXPECT_EQ(r->seen, (std::vector<std::string>{"down", "up", "click", "down", "up"}));
}

TEST_F(PointerTest, UiBlocksWorldAndDisabledBoxGetsNothing) {
    Recorder* w = world("Behind", {0, 0, 0});
    SceneObject* canvas = engine.createObject("Canvas");
    canvas->addComponent<Canvas>();
    SceneObject* panel = engine.createObject("Panel", canvas);
    panel->setRect({400, 400});
    auto* hb = panel->addComponent<HitBox>();
    hb->size = {400, 400};
    auto* ui = panel->addComponent<Recorder>();
    frame();
    push(PointerInput::Action::Down, {0, 0, 0}); // screen centre: the panel is on top
    push(PointerInput::Action::Up, {0, 0, 0});
    EXPECT_EQ(ui->seen, (std::vector<std::string>{"down", "up", "click"}));
    EXPECT_TRUE(w->seen.empty());
    panel->setActive(false);
    w->node()->getComponent<HitBox>()->boxEnabled = false;
    push(PointerInput::Action::Down, {0, 0, 0});
    EXPECT_TRUE(w->seen.empty());
    // The press above reached nobody, so the next release has no target even though the box is
    // enabled again; only the press after it is recorded.
    w->node()->getComponent<HitBox>()->boxEnabled = true;
    push(PointerInput::Action::Up, {0, 0, 0});
    push(PointerInput::Action::Down, {0, 0, 0});
    EXPECT_EQ(w->seen, (std::vector<std::string>{"down"}));
}
