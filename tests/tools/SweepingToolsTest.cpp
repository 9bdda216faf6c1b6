// The sweeping tools played on the sweep fixture (tests/fixtures/sweep) through an in-process driver:
// each step is entered from its saved progress, the tool is pressed and dragged over its target's
// points with `pointer` commands only, and the test checks what a player gets: the step counter rises
// by one, the level moves on, the progress bar counts the points, the finished look shows. Then the
// same step is entered as already finished and the character must look the same as after playing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include <nlohmann/json.hpp>

#include "character/CharacterBodyPart.h"
#include "level/LevelManager.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Driver.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RigidBody2D.h"
#include "platform/storage/Log.h"
#include "platform/storage/PrefStore.h"
#include "platform/views/ScratchMask.h"
#include "platform/views/SkeletonView.h"
#include "platform/views/SpriteView.h"
#include "platform/views/UiImage.h"
#include "scenes/GameScenes.h"
#include "tools/ScratchCardScaler.h"
#include "tools/ToolAction.h"
#include "tools/ToolController.h"
#include "tools/ToolProgress.h"
#include "ui/SelfDestroy.h"

#include "../support/InProcessGame.h"

using nlohmann::json;

namespace mk {
namespace {

// What the player sees of the character: every node drawn (active, renderer shown, something to
// draw), with its sprite or skeleton asset.
std::map<std::string, std::string> drawnTree(const SceneObject& root) {
    std::map<std::string, std::string> out;
    std::function<void(const SceneObject&, const std::string&)> walk = [&](const SceneObject& n,
                                                                           const std::string& path) {
        if (!n.activeSelf() || n.isDestroyPending()) return;
        if (auto* s = n.getComponent<SpriteView>(); s && s->visible() && s->hasSprite())
            out[path] = "sprite " + s->spriteName();
        if (auto* k = n.getComponent<SkeletonView>(); k && k->enabled() && k->visible && k->data())
            out[path + "#skeleton"] = "skeleton " + k->dataName();
        for (const auto& c : n.children())
            walk(*c, path + "/" + c->name());
    };
    walk(root, root.name());
    return out;
}

class SweepingTools : public ::testing::Test, public InProcessGame {
  public:
    void SetUp() override { startGame(std::string(MAKEOVER_TESTS_DIR) + "/fixtures/sweep"); }

    // Frame by frame, noting the progress count of the frame in which the step counter rose (the
    // report that follows moves the HUD on).
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            cmd({{"cmd", "frames"}, {"n", 1}});
            if (watching && ToolAction::instance && ToolAction::instance->lastStep > watchFrom &&
                countAtRise < 0)
                countAtRise = progress();
        }
    }
    void wait(double s) { cmd({{"cmd", "wait"}, {"seconds", s}}); }

    // Enters the level at that progress and waits until the step's tool is ready.
    void open(const std::string& level, const std::string& progress, double settle = 2.2) {
        this->level = level;
        cmd({{"cmd", "start"}, {"scene", "MenuScene"}});
        cmd({{"cmd", "prefs.set"}, {"key", level + "Progress"}, {"type", "string"}, {"value", progress}});
        cmd({{"cmd", "load"}, {"scene", "GameScene"}, {"level", level}});
        if (settle > 0) wait(settle);
    }

    SceneObject* object(const std::string& name) { return engine.find(name); }
    SceneObject* tool() { return object("Tool"); }
    ToolAction& action() { return *ToolAction::instance; }
    LevelManager& lm() { return *LevelManager::instance; }
    float progress() { return lm().toolProgress ? lm().toolProgress->value : -1; }

    void pointer(const char* what, Vec3 at) {
        cmd({{"cmd", "pointer"}, {"action", what}, {"world", {at.x, at.y}}});
        frames(1);
    }

    // Presses the tool at its hit box's centre.
    Vec3 press() {
        auto* box = tool()->getComponent<HitBox>();
        Vec3 at = box->worldCenter();
        pointer("down", at);
        finger = at;
        return at;
    }
    // Moves the finger so that the tool's probe passes over `target`, in small steps.
    // (A tool that turns to face its target on the way moves its probe: the last stretch is redone.)
    void probeTo(Vec3 target, int steps = 8) {
        for (int pass = 0; pass < 3 && (pass == 0 || (action().probe() - target).length() > 0.02f); ++pass) {
            const Vec3 probeOffset = action().probe() - tool()->position();
            const Vec3 offset = action().mouseOffsetPos;
            const Vec3 to = target - probeOffset - offset;
            const Vec3 from = finger;
            for (int i = 1; i <= steps; ++i) {
                finger = from + (to - from) * (float(i) / float(steps));
                pointer("move", finger);
            }
        }
    }
    void wiggle(int n = 4) {
        for (int i = 0; i < n; ++i) {
            finger = finger + Vec3{i % 2 ? 0.05f : -0.05f, 0, 0};
            pointer("move", finger);
        }
    }
    void release() { pointer("up", finger); }

    // One gesture over the points, in order.
    void sweep(const std::vector<Vec3>& points, int extra = 3) {
        press();
        wiggle(1);
        for (Vec3 p : points)
            probeTo(p);
        wiggle(extra);
        release();
    }
    std::vector<Vec3> childrenOf(const std::string& name) {
        std::vector<Vec3> out;
        SceneObject* t = object(name);
        EXPECT_TRUE(t) << name;
        if (t)
            for (const auto& c : t->children())
                out.push_back(c->position());
        return out;
    }
    // HairWarmer and Mask measure from the tool's first child: where the tool's own probe must go for
    // that child to reach the named target.
    std::vector<Vec3> firstChildAt(const char* name) {
        SceneObject* first = tool()->childCount() ? tool()->child(0) : nullptr;
        const Vec3 lead = first ? first->position() - action().probe() : Vec3{};
        std::vector<Vec3> out = at({name});
        for (Vec3& p : out)
            p = p - lead;
        return out;
    }
    std::vector<Vec3> at(std::initializer_list<const char*> names) {
        std::vector<Vec3> out;
        for (const char* n : names) {
            SceneObject* o = object(n);
            EXPECT_TRUE(o) << n;
            if (o) out.push_back(o->position());
        }
        return out;
    }

    bool shown(const std::string& name) {
        SceneObject* o = object(name);
        auto* s = o ? o->getComponent<SpriteView>() : nullptr;
        return s && s->visible();
    }
    std::string spriteName(const std::string& name) {
        SceneObject* o = object(name);
        auto* s = o ? o->getComponent<SpriteView>() : nullptr;
        return s ? s->spriteName() : "(none)";
    }
    bool meshShown(const std::string& name) {
        SceneObject* o = object(name);
        auto* s = o ? o->getComponent<SkeletonView>() : nullptr;
        return s && s->visible;
    }
    std::map<std::string, std::string> characterLook() {
        SceneObject* c = lm().character.get();
        EXPECT_TRUE(c);
        return c ? drawnTree(*c) : std::map<std::string, std::string>{};
    }

    struct Kind {
        std::string name;     // the tool kind (a second step of one kind has a suffix)
        std::string progress; // the step, as saved progress
        double settle;        // wait before the first press (opening animations)
        std::function<void(SweepingTools&)> play;
        float count;  // the progress bar's count when the step ends
        double after; // time for the ending to play out (fades, paths, falling drops)
        std::string nextProgress;
        std::function<void(SweepingTools&)> look; // the finished look
        // Nodes whose look differs between playing the step and entering it finished.
        std::vector<std::string> replayDiffers = {};
    };

    void playKind(const Kind& k) {
        SCOPED_TRACE(k.name);
        open(level, k.progress, k.settle);
        ASSERT_EQ(toolNameString(ToolController::instance->toolName), k.name.substr(0, k.name.find('#')));
        const int before = action().lastStep;
        const int stage = lm().stage, step = lm().step;
        watching = true;
        watchFrom = before;
        countAtRise = -1;
        k.play(*this);
        for (int i = 0; i < 60 * 8 && action().lastStep == before; ++i)
            frames(1);
        frames(1);
        watching = false;
        EXPECT_EQ(action().lastStep, before + 1);
        EXPECT_FLOAT_EQ(countAtRise, k.count);
        wait(k.after);
        EXPECT_EQ(action().lastStep, before + 1) << "the step ends once";
        EXPECT_TRUE(lm().stage > stage || lm().step == step + 1) << lm().stage << "_" << lm().step;
        EXPECT_EQ(PrefStore::current().getString(level + "Progress"), k.nextProgress);
        k.look(*this);
        const auto played = characterLook();
        // Entering the level with the step saved as finished gives the same look.
        open(level, k.nextProgress, 0.1);
        auto replayed = characterLook();
        auto live = played;
        for (const auto& node : k.replayDiffers) {
            for (auto* m : {&live, &replayed})
                for (auto it = m->begin(); it != m->end();)
                    it = it->first.find(node) != std::string::npos ? m->erase(it) : std::next(it);
        }
        EXPECT_EQ(live, replayed);
    }

    std::string level = "Sweep";
    Vec3 finger{};
    bool watching = false;
    int watchFrom = 0;
    float countAtRise = -1;
};

#define LOOK(body) [](SweepingTools& t) { body; }

TEST_F(SweepingTools, HairKindsFinishThroughDragsAndReplayTheSame) {
    const std::vector<Kind> kinds = {
        {"Shampoo", "1_1", 2.2, [](SweepingTools& t) { t.sweep(t.childrenOf("HairEffect")); }, 2, 0.1, "1_2",
         LOOK({
             EXPECT_TRUE(t.meshShown("HairFx_0"));
             EXPECT_TRUE(t.meshShown("HairFx_1"));
         })},
        {"ShampooComb", "1_2", 2.2, [](SweepingTools& t) { t.sweep(t.childrenOf("HairEffect")); }, 2, 0.1,
         "1_3", LOOK({
             EXPECT_FALSE(t.meshShown("HairFx_0"));
             EXPECT_TRUE(t.meshShown("HairFx_0_0"));
             EXPECT_TRUE(t.meshShown("HairFx_1_0"));
         })},
        // Zones and drops: each zone counts once, each drop with its children; the drops fall and go.
        // Played, the step calls no body-part effect; entered finished, it runs the shower effect. On
        // this character both leave the same look (water on the zones, the drops gone).
        {"Shower", "1_3", 2.2,
         [](SweepingTools& t) {
             t.sweep(t.at({"HairFx_0", "HairFx_0_0", "HairFx_0_1", "HairFx_1", "HairFx_1_0"}));
         },
         5, 3.5, "1_4", LOOK({
             EXPECT_TRUE(t.meshShown("HairFx_0"));
             EXPECT_EQ(t.object("HairFx_0_0"), nullptr);
         })},
        {"Scissors2", "1_4", 2.2, [](SweepingTools& t) { t.sweep(t.childrenOf("Hair_1")); }, 2, 0.1, "1_5",
         LOOK({
             EXPECT_FALSE(t.shown("Hair_1_0"));
             EXPECT_FALSE(t.shown("Hair_1_1"));
         })},
        // Measured from the nozzle; the dryer ends after the fade.
        {"Dryer", "1_5", 2.2, [](SweepingTools& t) { t.sweep(t.childrenOf("HairEffect")); }, 2, 0.5, "1_6",
         LOOK({
             EXPECT_TRUE(t.shown("Hair_2"));
             EXPECT_FALSE(t.shown("Hair_1"));
         })},
        // The scissors snap onto the hair and follow its points in 5 s, then return.
        {"Scissors", "1_6", 2.2,
         [](SweepingTools& t) {
             t.press();
             t.probeTo(t.object("Hair_0")->position());
             t.release();
         },
         0, 1.0, "1_7", LOOK({
             EXPECT_FALSE(t.shown("Hair_0"));
             EXPECT_FALSE(t.shown("Hair_0_0"));
             EXPECT_FALSE(t.shown("Hair_0_1"));
         })},
        {"Scissors3", "1_7", 2.2, [](SweepingTools& t) { t.sweep(t.childrenOf("Fringe")); }, 2, 1.2, "2_1",
         // The strands hang from the hair's first overlay: the step's end removes it with them.
         LOOK({
             EXPECT_EQ(t.object("Hair_0_0"), nullptr);
             EXPECT_EQ(t.object("Fringe"), nullptr);
             EXPECT_TRUE(t.shown("Hair_0_1"));
         })},
    };
    for (const Kind& k : kinds)
        playKind(k);
}

TEST_F(SweepingTools, FaceKindsFinishThroughDragsAndReplayTheSame) {
    const std::vector<Kind> kinds = {
        // Each spot takes the cream; when the last one has it they all set into the concealer.
        {"Concealer", "2_1", 2.2, [](SweepingTools& t) { t.sweep(t.childrenOf("FaceDirty")); }, 3, 0.1, "2_2",
         LOOK({
             for (const char* spot : {"Dirt_0", "Dirt_1", "Dirt_2"})
                 EXPECT_EQ(t.spriteName(spot), "Concealer") << spot;
         })},
        // Nine points and three spots.
        {"Applicator", "2_2", 2.2,
         [](SweepingTools& t) {
             std::vector<Vec3> points;
             for (const char* spot : {"Dirt_0", "Dirt_1", "Dirt_2"})
                 for (Vec3 p : t.childrenOf(spot))
                     points.push_back(p);
             t.sweep(points, 6);
         },
         12, 0.1, "2_3", LOOK(EXPECT_EQ(t.object("Dirt_0"), nullptr))},
        {"BeautyCleaningWater", "2_3", 2.2, [](SweepingTools& t) { t.sweep(t.childrenOf("Face_1")); }, 3, 0.1,
         "2_4", LOOK(EXPECT_EQ(t.spriteName("Spot_0"), "BeautyCleanWater"))},
        {"Brush2", "2_4", 2.2, [](SweepingTools& t) { t.sweep(t.childrenOf("Face_1"), 4); }, 3, 0.1, "2_5",
         LOOK({
             EXPECT_TRUE(t.shown("Face_0"));
             EXPECT_FALSE(t.shown("Face_1"));
             EXPECT_FALSE(t.object("ScratchErase"));
         })},
        // The skin's mask is armed when the tool arrives; the step ends while the screen is dark.
        {"Skin", "2_5", 3.2, [](SweepingTools& t) { t.sweep(t.childrenOf("Face_3"), 4); }, 2, 1.2, "2_6",
         LOOK({
             EXPECT_TRUE(t.shown("Face_3"));
             EXPECT_FALSE(t.shown("Face_0"));
         })},
        {"Blusher", "2_6", 3.2, [](SweepingTools& t) { t.sweep(t.childrenOf("FacePink"), 4); }, 2, 0.1, "2_7",
         LOOK(EXPECT_TRUE(t.shown("FacePink")))},
        {"ShavingCream", "2_7", 2.2, [](SweepingTools& t) { t.sweep(t.childrenOf("Beard")); }, 2, 0.1, "2_8",
         LOOK({
             EXPECT_EQ(t.spriteName("Beard_0"), "Cream");
             EXPECT_FALSE(t.shown("Beard"));
         })},
        {"Shave", "2_8", 2.2, [](SweepingTools& t) { t.sweep(t.childrenOf("Beard")); }, 2, 0.1, "2_9", LOOK({
             EXPECT_EQ(t.spriteName("Beard_0"), "");
             EXPECT_TRUE(t.shown("Mouth_1"));
         })},
        {"Pencil", "2_9", 2.2, [](SweepingTools& t) { t.sweep(t.childrenOf("SpecialSign"), 4); }, 2, 0.1,
         "3_1", LOOK(EXPECT_TRUE(t.shown("SpecialSign")))},
    };
    for (const Kind& k : kinds)
        playKind(k);
}

TEST_F(SweepingTools, MouthAndEyeKindsFinishThroughDragsAndReplayTheSame) {
    const std::vector<Kind> kinds = {
        {"BrushTeeth", "3_1", 2.2, [](SweepingTools& t) { t.sweep(t.childrenOf("Teeth")); }, 3, 1.2, "3_2",
         LOOK({
             EXPECT_TRUE(t.shown("Mouth_2"));
             EXPECT_FALSE(t.meshShown("Tooth_0_Bubble"));
         })},
        {"Lipstick", "3_2", 2.2, [](SweepingTools& t) { t.sweep(t.childrenOf("Mouth_3"), 4); }, 2, 0.1, "3_3",
         LOOK(EXPECT_TRUE(t.shown("Mouth_3")))},
        {"EyebrowPencil", "3_3", 2.2, [](SweepingTools& t) { t.sweep(t.childrenOf("EyeBrow_1"), 4); }, 2, 0.1,
         "3_4", LOOK(EXPECT_TRUE(t.shown("EyeBrow_1")))},
        {"EyesPencilLine", "3_4", 2.2, [](SweepingTools& t) { t.sweep(t.childrenOf("EyeLash_1"), 4); }, 2,
         0.1, "3_5", LOOK(EXPECT_TRUE(t.shown("EyeLash_1")))},
        {"Mascara", "3_5", 2.2, [](SweepingTools& t) { t.sweep(t.childrenOf("EyeLash_2"), 4); }, 2, 0.1,
         "3_6", LOOK(EXPECT_TRUE(t.shown("EyeLash_2")))},
        // The brush takes the brow (the gesture ends there), then strokes raise its alpha to opaque.
        {"SkinBrush", "3_6", 2.2,
         [](SweepingTools& t) {
             t.sweep(t.at({"EyeBrow_1"}), 0);
             t.press();
             for (int i = 0; i < 90; ++i) {
                 t.finger = t.finger + Vec3{(i / 6) % 2 ? 0.04f : -0.04f, 0, 0};
                 t.pointer("move", t.finger);
             }
             t.release();
         },
         1, 0.1, "3_7", LOOK({
             EXPECT_TRUE(t.shown("EyeBrow_1"));
             EXPECT_FLOAT_EQ(t.object("EyeBrow_1")->getComponent<SpriteView>()->alpha(), 1.0f);
         })},
        // Every sparkle switched from "Idle" ends the step.
        {"Mirror", "3_7", 2.2, [](SweepingTools& t) { t.sweep(t.childrenOf("MirrorSpots")); }, 2, 0.1, "3_8",
         LOOK(EXPECT_EQ(t.object("Sparkle_0")->getComponent<SkeletonView>()->currentAnimation(), "Start"))},
        // One plain point touched with no other target left ends it too.
        {"Mirror#glass", "3_8", 2.2, [](SweepingTools& t) { t.sweep(t.childrenOf("MirrorGlass")); }, 1, 0.1,
         "3_9",
         LOOK(EXPECT_EQ(t.object("Glass_0")->getComponent<SpriteView>()->maskInteraction,
                        MaskInteraction::None))},
    };
    for (const Kind& k : kinds)
        playKind(k);
}

} // namespace
} // namespace mk

namespace mk {
namespace {

PointerEvent eventAt(Vec3 world) {
    PointerEvent e;
    e.world = world;
    return e;
}

// What a press with no target sets up, per tool: the mask armed, its brush and the working radius.
TEST_F(SweepingTools, PressArmsTheMaskWithTheToolsBrushAndRadius) {
    struct Case {
        const char* progress;
        const char* mask; // "erase", "restore" or "" (none armed)
        float brush, radius;
    };
    const Case cases[] = {
        {"2_4", "erase", 0.7f, 0.35f},     // Brush2: half the brush
        {"2_9", "restore", 0.5f, 0.3f},    // Pencil: the given radius wins over half the brush
        {"3_2", "restore", 0.2f, 0.1f},    // Lipstick
        {"3_4", "restore", 0.25f, 0.125f}, // EyesPencilLine
        {"3_5", "restore", 0.35f, 0.175f}, // Mascara
        {"4_1", "", 0, 0},                 // EyebrowPencil in a draw step: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        open(level, c.progress);
        const float radiusBefore = action().sizePoint;
        action().onPointerDown(eventAt(tool()->position()));
        auto* erase = lm().scratchCardManagerErase.get();
        auto* restore = lm().scratchCardManagerRestore.get();
        const std::string mask(c.mask);
        EXPECT_EQ(erase->owner().activeSelf(), mask == "erase");
        EXPECT_EQ(restore->owner().activeSelf(), mask == "restore");
        if (mask.empty()) {
            EXPECT_FALSE(action().currentTarget);
            EXPECT_FLOAT_EQ(action().sizePoint, radiusBefore);
            continue;
        }
        ScratchMask* armed = mask == "erase" ? erase : restore;
        EXPECT_FLOAT_EQ(armed->brushSize, c.brush);
        EXPECT_FLOAT_EQ(action().sizePoint, c.radius);
        EXPECT_EQ(armed->mode, mask == "erase" ? ScratchMode::Erase : ScratchMode::Restore);
        EXPECT_TRUE(armed->inputEnabled);
        ASSERT_TRUE(action().currentTarget);
        // The target's own sprite gives way to the mask, which starts at the target.
        EXPECT_FALSE(action().currentTarget->getComponent<SpriteView>()->visible());
        EXPECT_EQ(armed->owner().position(), action().currentTarget->position());
        // A drawing tool paints its look in from nothing.
        if (mask == "restore") {
            EXPECT_FLOAT_EQ(armed->progress(), 1.0f);
        }
    }
}

TEST_F(SweepingTools, PressWithATargetKeepsTheCount) {
    open(level, "1_1");
    sweep(at({"HairFx_0"}));
    EXPECT_EQ(action().countPoint, 1);
    press();
    release();
    EXPECT_EQ(action().countPoint, 1);
    EXPECT_FLOAT_EQ(progress(), 1);
}

TEST_F(SweepingTools, AutoFlipLeavesTheToolAloneWithinTheDeadZone) {
    open(level, "1_5");
    SceneObject* target = object("HairEffect");
    action().currentTarget = Ref<SceneObject>(target);
    const float tx = target->position().x;
    struct Case {
        float dx, scaleX; // 0.5: left as it was
    };
    for (const Case& c : {Case{-1.3f, 1}, Case{-1.2f, 1}, Case{-1.1f, 0.5f}, Case{0, 0.5f}, Case{1.1f, 0.5f},
                          Case{1.2f, -1}, Case{2.0f, -1}}) {
        SCOPED_TRACE(c.dx);
        tool()->setLocalScale({0.5f, 1, 1});
        tool()->setPosition({tx + c.dx, 0, 0});
        action().AutoFlip();
        EXPECT_FLOAT_EQ(tool()->localScale().x, c.scaleX);
    }
}

TEST_F(SweepingTools, ScratchMasksScaleByLevel) {
    // A 9:16 screen gives z = 1.
    for (auto [lvl, s] : {std::pair{"Sweep", 1.25f}, std::pair{"Mermaid", 1.0f}, std::pair{"TheNun", 1.0f}}) {
        SCOPED_TRACE(lvl);
        open(lvl, "1_1", 0.1);
        EXPECT_FLOAT_EQ(lm().scratchCardManagerErase->owner().localScale().x, s);
        EXPECT_FLOAT_EQ(lm().scratchCardManagerRestore->owner().localScale().x, s);
    }
    ScratchCardScaler scaler;
    scaler.z = 1;
    EXPECT_FLOAT_EQ(scaler.scaleFor("Annabelle"), 1.19375f);
    EXPECT_FLOAT_EQ(scaler.scaleFor("SomewhereElse"), 1.25f);
    scaler.z = 2;
    EXPECT_FLOAT_EQ(scaler.scaleFor("SnowWhite"), 2.0f);
}

TEST_F(SweepingTools, SwitchZoomLeavesAFinishedLevelAsItIs) {
    open(level, "1_1");
    SceneObject* camera = object("Main Camera");
    auto ortho = [&] { return camera->getComponent<Camera>()->orthographicSize; };
    lm().zoomType = ZoomType::zoomIn;
    PrefStore::current().setInt(level + "Done", 1);
    action().switchZoom();
    wait(1);
    EXPECT_FLOAT_EQ(ortho(), 5);
    PrefStore::current().setInt(level + "Done", 0);
    action().switchZoom();
    wait(1);
    EXPECT_NE(ortho(), 5);
}

TEST_F(SweepingTools, BrushTeethCountsASpotOnce) {
    open(level, "3_1");
    sweep(at({"Tooth_0", "Tooth_1", "Tooth_0"}));
    EXPECT_EQ(action().countPoint, 2);
    EXPECT_FLOAT_EQ(progress(), 2);
    EXPECT_TRUE(meshShown("Tooth_0_Bubble"));
    sweep(at({"Tooth_0"}));
    EXPECT_EQ(action().countPoint, 2);
    EXPECT_EQ(action().lastStep, 0);
}

TEST_F(SweepingTools, ApplicatorFadesASpotPointByPoint) {
    open(level, "2_2");
    auto alpha = [&] { return object("Dirt_0")->getComponent<SpriteView>()->alpha(); };
    const auto points = childrenOf("Dirt_0");
    press();
    wiggle(1);
    probeTo(points[0]);
    wiggle(2);
    EXPECT_FLOAT_EQ(alpha(), 0.65f);
    EXPECT_EQ(action().countPoint, 1);
    probeTo(points[1]);
    wiggle(2);
    EXPECT_FLOAT_EQ(alpha(), 0.3f);
    probeTo(points[2]);
    wiggle(2);
    // Its last point gone, the spot itself goes and counts.
    EXPECT_EQ(object("Dirt_0"), nullptr);
    EXPECT_EQ(action().countPoint, 4);
    EXPECT_FLOAT_EQ(progress(), 4);
    EXPECT_EQ(action().lastStep, 0);
    release();
}

TEST_F(SweepingTools, EyebrowPencilEndsOnTheDragAfterItsLastPoint) {
    open(level, "3_3");
    const auto points = childrenOf("EyeBrow_1");
    Ref<SceneObject> last(object("EyeBrow_1")->child(1));
    press();
    wiggle(1);
    probeTo(points[0]);
    const Vec3 to = points[1] - action().mouseOffsetPos;
    for (int i = 0; i < 40 && last; ++i) {
        finger = finger + (to - finger) * 0.25f;
        pointer("move", finger);
    }
    ASSERT_FALSE(last) << "the last point is gone";
    EXPECT_EQ(action().lastStep, 0);
    wiggle(1);
    EXPECT_EQ(action().lastStep, 1);
    release();
}

TEST_F(SweepingTools, ShowerCountsAFallingDropOnce) {
    open(level, "1_3");
    press();
    wiggle(1);
    Ref<SceneObject> drop(object("HairFx_0_0"));
    probeTo(drop->position());
    EXPECT_TRUE(drop->getComponent<RigidBody2D>());
    const int counted = action().countPoint;
    EXPECT_GE(counted, 1);
    for (int i = 0; i < 6 && drop; ++i)
        probeTo(drop->position(), 2);
    EXPECT_EQ(action().countPoint, counted);
    release();
}

TEST_F(SweepingTools, DryerMeasuresFromItsNozzle) {
    open(level, "1_5");
    const Vec3 p = object("HairFx_1")->position();
    press();
    wiggle(1);
    // The tool within reach of the point, the nozzle out of it: nothing dries.
    Vec3 dir = action().probe() - tool()->position();
    dir = dir * (1.0f / dir.length());
    probeTo(p + dir * 1.1f);
    EXPECT_LT((tool()->position() - p).length(), 0.7f);
    EXPECT_GT((action().probe() - p).length(), 0.7f);
    EXPECT_EQ(action().countPoint, 0);
    probeTo(p);
    EXPECT_EQ(action().countPoint, 1);
    release();
}

// Counts that cannot be reached do not hold the player: a target without points ends the step on the
// first drag, and a brush with no target ends it once.
TEST_F(SweepingTools, StepsWithoutPointsEndOnTheFirstDrag) {
    for (const char* progress : {"4_2", "4_3", "4_4", "4_5"}) {
        SCOPED_TRACE(progress);
        open(level, progress);
        const int before = action().lastStep;
        sweep({tool()->position() + Vec3{0.3f, 0, 0}}, 1);
        EXPECT_EQ(action().lastStep, before + 1);
        // A further drag of the same tool does not finish another step.
        action().onDrag(eventAt(tool()->position()));
        EXPECT_EQ(action().lastStep, before + 1);
    }
}

TEST_F(SweepingTools, PressAfterTheStepsTargetsAreClearedTakesNothing) {
    open(level, "1_1");
    sweep(childrenOf("HairEffect"));
    frames(2);
    ASSERT_TRUE(lm().listTarget.empty());
    action().onPointerDown(eventAt(tool()->position()));
    EXPECT_FALSE(action().currentTarget);
    action().onDrag(eventAt(tool()->position()));
    EXPECT_EQ(action().lastStep, 1);
}

// The scans take the first target in range (one gesture never starts on two), a marker is only taken
// for a target in the list, and a cut asked for a point that is not there does nothing.
TEST_F(SweepingTools, ScansTakeTheFirstTargetInRangeAndMarkersStayConsistent) {
    open(level, "3_6");
    SceneObject* brow = object("EyeBrow_1");
    SceneObject* lash = object("EyeLash_2");
    ASSERT_LT((brow->position() - lash->position()).length(), action().snapRange);
    for (auto [first, second] : {std::pair{brow, lash}, std::pair{lash, brow}}) {
        lm().listTarget = {Ref<SceneObject>(first), Ref<SceneObject>(second)};
        action().currentTarget.reset();
        tool()->setPosition(brow->position());
        action().ToolDrawMove("Sound/SkinBrush", "DrawAlpha", 0.1f, eventAt(brow->position()));
        EXPECT_EQ(action().currentTarget.get(), first);
    }
    // A current target outside the list: the markers stay as they are.
    lm().listTarget = {Ref<SceneObject>(brow)};
    ASSERT_EQ(lm().listAim.size(), 1u);
    Ref<SceneObject> aim = lm().listAim[0];
    action().currentTarget = Ref<SceneObject>(lash);
    action().removeAndTurnOffTargetMark();
    ASSERT_EQ(lm().listAim.size(), 1u);
    EXPECT_TRUE(aim && aim->activeSelf());
    action().currentTarget = Ref<SceneObject>(brow);
    action().removeAndTurnOffTargetMark();
    EXPECT_TRUE(lm().listAim.empty());
    // A cut past the last point of the target (the strands are there until their step ends).
    open(level, "1_7");
    action().currentTarget = Ref<SceneObject>(object("Fringe_0"));
    action().MovingPath = {Vec3{}, Vec3{}, Vec3{}};
    action().HairDrop(5);
    action().HairDrop(-1);
    action().HairDrop(2);
    wait(0.6);
    EXPECT_TRUE(shown("Fringe_0_1"));
    EXPECT_FALSE(shown("Fringe_0_2"));
}

// ---- replay rows ----

class SweepReplay : public SweepingTools {
  public:
    void replay(ToolName kind, std::vector<std::string> targets) {
        std::vector<Ref<SceneObject>> list;
        for (const auto& t : targets)
            list.emplace_back(object(t));
        action().onCompletedAction(kind, list);
        frames(1);
    }
};

TEST_F(SweepReplay, ApplicatorCleansTheDirtAndOnTheNunChangesNoseAndBody) {
    for (const char* lvl : {"TheNun", "Sweep"}) {
        SCOPED_TRACE(lvl);
        open(lvl, "1_1", 0.1);
        replay(ToolName::Applicator, {"FaceDirty"});
        EXPECT_FALSE(shown("FaceDirty"));
        EXPECT_EQ(object("FaceDirty")->childCount(), 0u);
        const bool nun = std::string(lvl) == "TheNun";
        EXPECT_EQ(shown("Nose_0"), !nun);
        EXPECT_EQ(shown("Body_1"), nun);
    }
}

TEST_F(SweepReplay, Scissors2RemovesTheTargetsOnTheWitchAndCutsElsewhere) {
    open("TheWitch", "1_1", 0.1);
    replay(ToolName::Scissors2, {"Fringe"});
    EXPECT_EQ(object("Fringe"), nullptr);
    EXPECT_TRUE(shown("Hair_1_0")) << "no second cut";
    open("Sweep", "1_1", 0.1);
    replay(ToolName::Scissors2, {"Fringe"});
    EXPECT_NE(object("Fringe"), nullptr);
    EXPECT_FALSE(shown("Hair_1_0"));
}

TEST_F(SweepReplay, MirrorAcneRemovalAndToothpasteChangeNothing) {
    for (ToolName kind : {ToolName::Mirror, ToolName::AcneRemoval, ToolName::Toothpaste}) {
        SCOPED_TRACE(toolNameString(kind));
        open(level, "1_1", 0.1);
        const auto before = characterLook();
        replay(kind, {"MirrorSpots", "Teeth"});
        EXPECT_EQ(characterLook(), before);
        EXPECT_NE(object("MirrorSpots"), nullptr);
    }
}

TEST_F(SweepReplay, BroochKnifeAndSyringeRows) {
    // Brooch on a level that hides the brooch's skeleton: the target stays, its touched look shows.
    open("SquidGameDoll", "1_1", 0.1);
    replay(ToolName::Brooch, {"Fringe_0"});
    ASSERT_NE(object("Fringe_0"), nullptr);
    EXPECT_TRUE(shown("Fringe_0_Slot"));
    // Knife: the mark moves under the face's blood node, opaque at 0.8, and the target goes.
    open(level, "1_1", 0.1);
    object("Fringe_1_Slot")->getComponent<SpriteView>()->setAlpha(0.2f);
    replay(ToolName::Knife, {"Fringe_1"});
    EXPECT_EQ(object("Fringe_1"), nullptr);
    SceneObject* mark = object("Fringe_1_Slot");
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->parent()->name(), "FaceBlood");
    EXPECT_FLOAT_EQ(mark->localScale().x, 0.8f);
    EXPECT_FLOAT_EQ(mark->getComponent<SpriteView>()->alpha(), 1.0f);
    EXPECT_TRUE(mark->getComponent<SpriteView>()->visible());
    // Syringe: on the witch the new face and mouth; elsewhere only the targets go.
    for (const char* lvl : {"TheWitch", "Sweep"}) {
        SCOPED_TRACE(lvl);
        open(lvl, "1_1", 0.1);
        const bool witch = std::string(lvl) == "TheWitch";
        replay(ToolName::Syringe, {"Teeth"});
        EXPECT_EQ(object("Teeth"), nullptr);
        EXPECT_EQ(shown("Face_1"), witch);
        EXPECT_EQ(shown("Mouth_1"), witch);
        EXPECT_EQ(shown("Mouth_0"), !witch);
    }
}

// Rows that also make the lasting changes the live step leaves on its targets.
TEST_F(SweepReplay, RowsKeepWhatThePlayedStepLeftOnItsTargets) {
    struct Case {
        ToolName kind;
        std::vector<std::string> targets;
        std::function<void(SweepReplay&)> before;
        std::function<void(SweepReplay&)> look;
    };
    const std::vector<Case> cases = {
        // Brushed teeth keep their sparkles; the bubbles stay off.
        {ToolName::BrushTeeth,
         {"Teeth"},
         nullptr,
         [](SweepReplay& t) {
             for (const char* spot : {"Tooth_0", "Tooth_1", "Tooth_2"})
                 EXPECT_TRUE(t.shown(spot)) << spot;
             EXPECT_FALSE(t.meshShown("Tooth_0_Bubble"));
             EXPECT_TRUE(t.shown("Mouth_2"));
         }},
        // The brush left its target opaque, also where the target is not the brow look it shows.
        {ToolName::SkinBrush,
         {"FacePink"},
         [](SweepReplay& t) { t.object("FacePink")->getComponent<SpriteView>()->setAlpha(0.2f); },
         [](SweepReplay& t) {
             EXPECT_FLOAT_EQ(t.object("FacePink")->getComponent<SpriteView>()->alpha(), 1.0f);
             EXPECT_TRUE(t.shown("EyeBrow_1"));
         }},
        // The syringe's target faded out before the new look came.
        {ToolName::Syringe2,
         {"Shot_1"},
         nullptr,
         [](SweepReplay& t) {
             EXPECT_FLOAT_EQ(t.object("Shot_1")->getComponent<SpriteView>()->alpha(), 0.0f);
             EXPECT_TRUE(t.shown("Face_1"));
         }},
        // The concealer row puts the concealer on every dirt spot, as the played step ends.
        {ToolName::Concealer,
         {"FaceDirty"},
         nullptr,
         [](SweepReplay& t) {
             for (const char* spot : {"Dirt_0", "Dirt_1", "Dirt_2"})
                 EXPECT_EQ(t.spriteName(spot), "Concealer") << spot;
         }},
        // Without an item the pencil's sign keeps its authored picture.
        {ToolName::Pencil,
         {"SpecialSign"},
         nullptr,
         [](SweepReplay& t) {
             EXPECT_TRUE(t.shown("SpecialSign"));
             EXPECT_NE(t.spriteName("SpecialSign"), "");
             EXPECT_EQ(t.spriteName("SpecialSign").find("_Pencil"), std::string::npos);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toolNameString(c.kind));
        open(level, "1_1", 0.1);
        if (c.before) c.before(*this);
        replay(c.kind, c.targets);
        c.look(*this);
    }
}

TEST_F(SweepReplay, DryerOnSquidGameDollAlsoHidesTheFirstStrand) {
    open("SquidGameDoll", "1_1", 0.1);
    replay(ToolName::Dryer, {});
    EXPECT_FALSE(shown("Hair_0_0"));
}

} // namespace
} // namespace mk

namespace mk {
namespace {

// The target actions of the fifth stage: each gesture brings the tool onto one target, which starts
// the kind's chain; a step of two targets takes a second gesture once the first chain is over.
TEST_F(SweepingTools, TargetActionsFinishThroughDragsAndReplayTheSame) {
    auto each = [](std::vector<const char*> names, double gap) {
        return [names, gap](SweepingTools& t) {
            for (size_t i = 0; i < names.size(); ++i) {
                if (i) t.wait(gap);
                t.sweep(t.at({names[i]}), 1);
            }
        };
    };
    const std::vector<Kind> kinds = {
        {"Brush3",
         "5_1",
         2.2,
         each({"Bug_0", "Bug_1"}, 1.6),
         2,
         0.5,
         "5_2",
         LOOK({
             EXPECT_FLOAT_EQ(t.object("Bug_0")->getComponent<SpriteView>()->alpha(), 0);
             EXPECT_FLOAT_EQ(t.object("Bug_1")->getComponent<SpriteView>()->alpha(), 0);
         }),
         {"Bug_"}},
        {"Tweezers", "5_2", 2.2, each({"Pick_0"}, 0), 1, 1.2, "5_3",
         LOOK({ EXPECT_EQ(t.object("Pick_0"), nullptr); })},
        {"Hook", "5_3", 2.2, each({"Pick_1"}, 0), 1, 1.2, "5_4",
         LOOK({ EXPECT_EQ(t.object("Pick_1"), nullptr); })},
        {"Racket", "5_4", 2.2, each({"Pick_2"}, 0), 1, 1.2, "5_5",
         LOOK({ EXPECT_EQ(t.object("Pick_2"), nullptr); })},
        {"Knife", "5_5", 2.2, each({"CutLeft", "CutRight"}, 3.0), 2, 1.2, "5_6", LOOK({
             EXPECT_EQ(t.object("CutLeft"), nullptr);
             EXPECT_EQ(t.object("CutRight"), nullptr);
             SceneObject* mark = t.object("CutLeft_Mark");
             ASSERT_TRUE(mark);
             EXPECT_EQ(mark->parent()->name(), "FaceBlood");
             EXPECT_TRUE(t.shown("CutLeft_Mark"));
         })},
        {"JossStick", "5_6", 2.2, each({"Incense"}, 0), 0, 0.5, "5_7", [](SweepingTools&) {}},
        // Without a skeleton on the target Brooch only shakes and finishes it; it stays.
        {"Brooch", "5_7", 2.2, each({"Bug_2"}, 0), 1, 0.5, "5_8", LOOK({ EXPECT_TRUE(t.shown("Bug_2")); })},
        // The shot takes 3 s to start and 4 s to fade; the played step also fades in face[1], which
        // the finished step does not show off "TheWitch".
        {"Syringe",
         "5_8",
         2.2,
         [](SweepingTools& t) {
             t.sweep(t.at({"Shot_0"}), 1);
             t.wait(5);
         },
         1,
         1.2,
         "5_9",
         LOOK({ EXPECT_EQ(t.object("Shot_0"), nullptr); }),
         {"Face/Face_1"}},
        {"Syringe2",
         "5_9",
         2.2,
         each({"Shot_1"}, 0),
         0,
         1.2,
         "5_10",
         LOOK({
             ASSERT_TRUE(t.action().blackMask);
             EXPECT_FALSE(t.action().blackMask->owner().activeSelf());
         }),
         {"Shot_1"}},
        {"EyesDrop", "5_10", 2.2, each({"Drop_0", "Drop_1"}, 3.5), 0, 1.2, "5_11", [](SweepingTools&) {}},
        {"HairWarmer", "5_11", 2.2, [](SweepingTools& t) { t.sweep(t.firstChildAt("Warm_0"), 1); }, 0, 1.2,
         "5_12", [](SweepingTools&) {}},
        {"Mask", "5_12", 2.2, [](SweepingTools& t) { t.sweep(t.firstChildAt("MaskSpot"), 1); }, 0, 1.2,
         "5_13", [](SweepingTools&) {}},
        {"WaterMagic", "5_13", 2.2, each({"Cup"}, 0), 0, 1.2, "5_14", [](SweepingTools&) {}},
    };
    for (const Kind& k : kinds)
        playKind(k);
}

} // namespace
} // namespace mk

namespace mk {
namespace {

bool sameTurn(Quat a, Quat b) {
    return std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w) > 0.999f;
}

// A picking tool that still holds something takes nothing more and gives its box back.
TEST_F(SweepingTools, PickingToolsHoldingAChildTakeNothingAndStayUsable) {
    const std::vector<std::pair<const char*, const char*>> kinds = {
        {"5_2", "Pick_0"}, {"5_3", "Pick_1"}, {"5_4", "Pick_2"}};
    for (const auto& [progress, target] : kinds) {
        SCOPED_TRACE(progress);
        open("Sweep", progress);
        engine.createObject("Held", tool());
        const int before = action().lastStep;
        sweep(at({target}), 1);
        wait(2.5);
        EXPECT_EQ(action().lastStep, before);
        EXPECT_TRUE(object(target));
        ASSERT_TRUE(action().box);
        EXPECT_TRUE(action().box->boxEnabled);
        EXPECT_FALSE(action().currentTarget);
    }
}

// Knife turns by the target's name; the first of two cuts leaves the step running.
TEST_F(SweepingTools, KnifeTurnsByTargetNameAndEndsTheStepOnTheLastCut) {
    open("Sweep", "5_5");
    const int before = action().lastStep;
    // Whether the tool holds a turn for a while during the next frames.
    auto holds = [this](Vec3 euler) {
        int seen = 0;
        for (int i = 0; i < 120; ++i) {
            frames(1);
            if (sameTurn(tool()->localRotation(), Quat::euler(euler))) ++seen;
        }
        return seen >= 3;
    };
    sweep(at({"CutLeft"}), 1);
    EXPECT_TRUE(holds({0, 180, 60}));
    EXPECT_TRUE(sameTurn(tool()->localRotation(), Quat::euler({0, 180, 0})));
    wait(2.0);
    EXPECT_EQ(object("CutLeft"), nullptr);
    EXPECT_EQ(action().lastStep, before) << "one cut of two";
    sweep(at({"CutRight"}), 1);
    EXPECT_TRUE(holds({0, 0, -60}));
    EXPECT_TRUE(sameTurn(tool()->localRotation(), Quat::euler({0, 0, 0})));
    wait(3.0);
    EXPECT_EQ(action().lastStep, before + 1);
}

// Chains that outlive their scene end quietly: the level is left while the shot is fading.
TEST_F(SweepingTools, TargetChainsEndQuietlyWhenTheSceneIsLeft) {
    for (const char* progress : {"5_8", "5_5", "5_13"}) {
        SCOPED_TRACE(progress);
        open("Sweep", progress);
        const char* target = std::string(progress) == "5_8"   ? "Shot_0"
                             : std::string(progress) == "5_5" ? "CutLeft"
                                                              : "Cup";
        sweep(at({target}), 1);
        wait(0.5);
        cmd({{"cmd", "load"}, {"scene", "MenuScene"}});
        wait(10);
        EXPECT_EQ(ToolAction::instance.get(), nullptr);
    }
    // Brooch's callback with no target left does nothing.
    open("Sweep", "5_7");
    TrackEntry none;
    action().currentTarget.reset();
    action().BugTouch(none);
    EXPECT_TRUE(shown("Bug_2"));
}

} // namespace
} // namespace mk

namespace mk {
namespace {

// HairWarmer ends behind the black overlay on "Mermaid" and without it on other levels.
TEST_F(SweepingTools, HairWarmerFadesThroughBlackOnlyOnItsLevels) {
    for (const auto& [lvl, black] :
         std::vector<std::pair<std::string, bool>>{{"Mermaid", true}, {"Sweep", false}}) {
        SCOPED_TRACE(lvl);
        open(lvl, "5_11");
        const int before = action().lastStep;
        sweep(firstChildAt("Warm_0"), 1);
        bool sawBlack = false;
        for (int i = 0; i < 60 * 8 && action().lastStep == before; ++i) {
            frames(1);
            sawBlack = sawBlack || (action().blackMask && action().blackMask->owner().activeSelf());
        }
        EXPECT_EQ(action().lastStep, before + 1);
        EXPECT_EQ(sawBlack, black);
    }
}

} // namespace
} // namespace mk

namespace mk {
namespace {

// On "TheWitch" the shot stays, hidden, until the tool is back at its start point; elsewhere it goes
// when its fade ends.
TEST_F(SweepingTools, SyringeKeepsItsTargetToTheStartPointOnlyOnTheWitch) {
    for (const auto& [lvl, kept] :
         std::vector<std::pair<std::string, bool>>{{"TheWitch", true}, {"Sweep", false}}) {
        SCOPED_TRACE(lvl);
        open(lvl, "5_8");
        const int before = action().lastStep;
        sweep(at({"Shot_0"}), 1);
        bool hiddenButKept = false;
        for (int i = 0; i < 60 * 12 && action().lastStep == before; ++i) {
            frames(1);
            SceneObject* shot = object("Shot_0");
            hiddenButKept = hiddenButKept || (shot && !shot->isDestroyPending() && !shown("Shot_0"));
        }
        EXPECT_EQ(action().lastStep, before + 1);
        EXPECT_EQ(hiddenButKept, kept);
        frames(2);
        EXPECT_EQ(object("Shot_0"), nullptr);
    }
}

} // namespace
} // namespace mk

namespace mk {
namespace {

// Brooch on "SquidGameDoll" reads the spot's animation: "Acne2" plays "Acne2_Action", whose end shows
// the healed look (child 0) and hides the spot; any other animation only shakes and finishes it.
TEST_F(SweepingTools, BroochOnSquidGameDollPlaysTheSpotsOwnAction) {
    struct Case {
        const char* resting; // the spot's animation when the brooch touches it
        bool acts;           // "Acne2_Action" played, healed look shown, spot hidden
    };
    for (const Case& c : {Case{"Acne2", true}, Case{"Idle", false}}) {
        SCOPED_TRACE(c.resting);
        open("SquidGameDoll", "5_7");
        SkeletonView* spot = object("Bug_2")->getComponent<SkeletonView>();
        ASSERT_TRUE(spot);
        spot->setAnimation(0, c.resting, true);
        const int before = action().lastStep;
        sweep(at({"Bug_2"}), 1);
        bool sawAction = false;
        for (int i = 0; i < 60 * 3 && action().lastStep == before; ++i) {
            frames(1);
            sawAction = sawAction || spot->currentAnimation() == "Acne2_Action";
        }
        EXPECT_EQ(action().lastStep, before + 1);
        EXPECT_EQ(sawAction, c.acts);
        ASSERT_TRUE(object("Bug_2")) << "Brooch leaves its target in place";
        EXPECT_EQ(shown("Bug_2_Healed"), c.acts);
        EXPECT_EQ(spot->visible, !c.acts);
    }
}

// EyesDrop with two drops: after the first the camera is reframed by "switchZoom" and the step runs
// on; the second drop ends the step with the eye-drop look and asks for no reframing.
TEST_F(SweepingTools, EyesDropReframesAfterTheFirstDropAndEndsOnTheSecond) {
    open("Sweep", "5_10");
    Camera* cam = Camera::main();
    ASSERT_TRUE(cam);
    const float out = cam->orthographicSize;
    lm().zoomType = ZoomType::zoomIn; // so that the reframing shows on the camera
    const int before = action().lastStep;
    // One drop: frames until the chain has given the box back; whether "switchZoom" was asked for.
    auto drop = [&](const char* target) {
        sweep(at({target}), 1);
        bool asked = false;
        for (int i = 0; i < 60 * 4; ++i) {
            frames(1);
            asked = asked || action().isInvoking("switchZoom");
        }
        return asked;
    };
    EXPECT_TRUE(drop("Drop_0"));
    EXPECT_EQ(action().lastStep, before) << "one drop of two";
    EXPECT_LT(cam->orthographicSize, out - 0.5f) << "reframed (zoomed in)";
    EXPECT_FALSE(shown("EyeBall_Drop"));
    ASSERT_TRUE(action().box);
    EXPECT_FLOAT_EQ(action().box->size.x, 2.5f);
    EXPECT_FLOAT_EQ(action().box->size.y, 5);
    EXPECT_EQ(lm().listTarget.size(), 1u);
    EXPECT_FALSE(drop("Drop_1"));
    EXPECT_EQ(action().lastStep, before + 1);
    EXPECT_TRUE(shown("EyeBall_Drop"));
}

// Hook shakes its target loose: the target leaves its mask, comes to the front, falls under gravity
// and removes itself; the tool goes to its start point and the step ends with the target counted.
TEST_F(SweepingTools, HookTargetFallsAndRemovesItself) {
    open("Sweep", "5_3");
    SceneObject* pick = object("Pick_1");
    ASSERT_TRUE(pick);
    Ref<SceneObject> ref(pick);
    auto* fall = pick->getComponent<SelfDestroy>();
    auto* rb = pick->getComponent<RigidBody2D>();
    ASSERT_TRUE(fall && rb);
    ASSERT_FALSE(fall->enabled());
    const float restY = pick->position().y;
    const int before = action().lastStep;
    watching = true;
    watchFrom = before;
    countAtRise = -1;
    sweep(at({"Pick_1"}), 1);
    int looseFrame = -1, goneFrame = -1;
    float lowest = restY;
    for (int i = 0; i < 60 * 4; ++i) {
        frames(1);
        if (ref && looseFrame < 0 && fall->enabled()) {
            looseFrame = i;
            EXPECT_EQ(pick->getComponent<SpriteView>()->sortingOrder, 50);
            EXPECT_EQ(pick->getComponent<SpriteView>()->maskInteraction, MaskInteraction::None);
            EXPECT_FLOAT_EQ(rb->gravityScale, 1);
        }
        if (ref) lowest = std::min(lowest, pick->position().y);
        if (!ref && goneFrame < 0) goneFrame = i;
    }
    watching = false;
    ASSERT_GE(looseFrame, 0) << "the shake let the target go";
    // 0.5 s of free fall at 9.81: about 1.2 units.
    EXPECT_LT(lowest, restY - 0.8f) << "the target fell";
    ASSERT_GE(goneFrame, 0);
    EXPECT_NEAR(goneFrame - looseFrame, 30, 3) << "SelfDestroy's 0.5 s";
    EXPECT_EQ(action().lastStep, before + 1);
    EXPECT_FLOAT_EQ(countAtRise, 1);
    EXPECT_EQ(PrefStore::current().getString("SweepProgress"), "5_4");
}

} // namespace
} // namespace mk

namespace mk {
namespace {

// A target or character without the part an action needs: the action skips that part with a debug
// line and the step still ends. Hook without a rigid body and SelfDestroy: the target stays put and
// goes at the start point. Knife without the face's blood node: the mark stays on its target (and
// goes with it). Mask and HairWarmer without a first child: distances from the tool itself.
TEST_F(SweepingTools, ActionsMissingAPartSkipItAndEndTheStep) {
    struct Case {
        const char* progress;
        std::vector<const char*> targets;
        std::function<void(SweepingTools&)> remove; // what the content lacks
        const char* line;                           // the debug line that says so
        std::function<void(SweepingTools&)> check;
    };
    const std::vector<Case> cases = {
        {"5_3",
         {"Pick_1"},
         [](SweepingTools& t) {
             SceneObject* pick = t.object("Pick_1");
             t.engine.destroy(pick->getComponent<RigidBody2D>());
             t.engine.destroy(pick->getComponent<SelfDestroy>());
         },
         "has no rigid body",
         LOOK({ EXPECT_EQ(t.object("Pick_1"), nullptr); })},
        {"5_5",
         {"CutLeft", "CutRight"},
         [](SweepingTools&) { CharacterBodyPart::instance->faceBlood.reset(); },
         "no faceBlood",
         LOOK({
             EXPECT_EQ(t.object("CutLeft_Mark"), nullptr);
             EXPECT_EQ(t.object("FaceBlood")->childCount(), 0u);
         })},
        {"5_12",
         {"MaskSpot"},
         [](SweepingTools& t) {
             while (t.tool()->childCount())
                 t.tool()->child(0)->setParent(nullptr);
         },
         "no child 0",
         [](SweepingTools&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        open("Sweep", c.progress);
        c.remove(*this);
        frames(1);
        const int64_t logFrom = Log::lastNumber();
        const int before = action().lastStep;
        for (size_t i = 0; i < c.targets.size(); ++i) {
            if (i) wait(3.0);
            sweep(at({c.targets[i]}), 1);
        }
        for (int i = 0; i < 60 * 8 && action().lastStep == before; ++i)
            frames(1);
        EXPECT_EQ(action().lastStep, before + 1);
        bool said = false;
        for (const LogLine& l : Log::since(logFrom))
            said = said || l.text.find(c.line) != std::string::npos;
        EXPECT_TRUE(said) << c.line;
        c.check(*this);
    }
}

} // namespace
} // namespace mk
