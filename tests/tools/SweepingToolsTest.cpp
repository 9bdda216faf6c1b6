// The sweeping tools played on the sweep fixture (tests/fixtures/sweep) through an in-process driver:
// each step is entered from its saved progress, the tool is pressed and dragged over its target's
// points with `pointer` commands only, and the test checks what a player gets: the step counter rises
// by one, the level moves on, the progress bar counts the points, the finished look shows. Then the
// same step is entered as already finished and the character must look the same as after playing it.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include <nlohmann/json.hpp>

#include "level/LevelManager.h"
#include "platform/engine/Driver.h"
#include "platform/engine/Engine.h"
#include "platform/storage/Log.h"
#include "platform/storage/PrefStore.h"
#include "platform/views/ScratchMask.h"
#include "platform/views/SkeletonView.h"
#include "platform/views/SpriteView.h"
#include "scenes/GameScenes.h"
#include "tools/ScratchCardScaler.h"
#include "tools/ToolAction.h"
#include "tools/ToolController.h"
#include "tools/ToolProgress.h"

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

class SweepingTools : public ::testing::Test {
  public:
    void SetUp() override {
        Log::setStderr(false);
        PrefStore::setCurrent(std::make_unique<PrefStore>());
        engine.resources().setRoot(std::string(MAKEOVER_TESTS_DIR) + "/fixtures/sweep");
        GameScenes::install(engine);
        driver = std::make_unique<Driver>(engine, "MenuScene");
    }

    json cmd(json c) {
        json answer = driver->handle(c);
        EXPECT_TRUE(answer.value("ok", false)) << c.dump() << " -> " << answer.dump();
        return answer;
    }
    // Frame by frame, noting the progress count of the frame in which the step counter rose (the
    // report that follows moves the HUD on).
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            cmd({{"cmd", "frames"}, {"n", 1}});
            if (watching && ToolAction::instance && ToolAction::instance->lastStep > watchFrom && countAtRise < 0)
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
    void probeTo(Vec3 target, int steps = 8) {
        const Vec3 probeOffset = action().probe() - tool()->position();
        const Vec3 offset = action().mouseOffsetPos;
        const Vec3 to = target - probeOffset - offset;
        const Vec3 from = finger;
        for (int i = 1; i <= steps; ++i) {
            finger = from + (to - from) * (float(i) / float(steps));
            pointer("move", finger);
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
        float count;        // the progress bar's count when the step ends
        double after;       // time for the ending to play out (fades, paths, falling drops)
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

    Engine engine;
    std::unique_ptr<Driver> driver;
    std::string level = "Sweep";
    Vec3 finger{};
    bool watching = false;
    int watchFrom = 0;
    float countAtRise = -1;
};

#define LOOK(body) [](SweepingTools & t) { body; }

TEST_F(SweepingTools, HairKindsFinishThroughDragsAndReplayTheSame) {
    const std::vector<Kind> kinds = {
        {"Shampoo", "1_1", 2.2, [](SweepingTools& t) { t.sweep(t.childrenOf("HairEffect")); }, 2, 0.1, "1_2",
         LOOK({
             EXPECT_TRUE(t.meshShown("HairFx_0"));
             EXPECT_TRUE(t.meshShown("HairFx_1"));
         })},
        {"ShampooComb", "1_2", 2.2, [](SweepingTools& t) { t.sweep(t.childrenOf("HairEffect")); }, 2, 0.1, "1_3",
         LOOK({
             EXPECT_FALSE(t.meshShown("HairFx_0"));
             EXPECT_TRUE(t.meshShown("HairFx_0_0"));
             EXPECT_TRUE(t.meshShown("HairFx_1_0"));
         })},
        // Zones and drops: each zone counts once, each drop with its children; the drops fall and go.
        {"Shower", "1_3", 2.2,
         [](SweepingTools& t) { t.sweep(t.at({"HairFx_0", "HairFx_0_0", "HairFx_0_1", "HairFx_1", "HairFx_1_0"})); },
         5, 3.5, "1_4",
         LOOK({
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
         0, 1.0, "1_7",
         LOOK({
             EXPECT_FALSE(t.shown("Hair_0"));
             EXPECT_FALSE(t.shown("Hair_0_0"));
             EXPECT_FALSE(t.shown("Hair_0_1"));
         })},
        {"Scissors3", "1_7", 2.2, [](SweepingTools& t) { t.sweep(t.childrenOf("Fringe")); }, 2, 1.2, "2_1",
         LOOK({
             EXPECT_TRUE(t.shown("Fringe_0"));
             EXPECT_LT(t.object("Fringe_0_1")->position().y, -4.9f);
             EXPECT_EQ(t.object("Hair_0_0"), nullptr);
             EXPECT_TRUE(t.shown("Hair_0_1"));
         })},
    };
    for (const Kind& k : kinds)
        playKind(k);
}

TEST_F(SweepingTools, FaceKindsFinishThroughDragsAndReplayTheSame) {
    const std::vector<Kind> kinds = {
        // Live the spots take the cream; entered finished they show the concealer.
        {"Concealer", "2_1", 2.2, [](SweepingTools& t) { t.sweep(t.childrenOf("FaceDirty")); }, 3, 0.1, "2_2",
         LOOK(EXPECT_EQ(t.spriteName("Dirt_0"), "Cream")),
         {"FaceDirty/Dirt_"}},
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
        {"Shave", "2_8", 2.2, [](SweepingTools& t) { t.sweep(t.childrenOf("Beard")); }, 2, 0.1, "2_9",
         LOOK({
             EXPECT_EQ(t.spriteName("Beard_0"), "");
             EXPECT_TRUE(t.shown("Mouth_1"));
         })},
        {"Pencil", "2_9", 2.2, [](SweepingTools& t) { t.sweep(t.childrenOf("SpecialSign"), 4); }, 2, 0.1, "3_1",
         LOOK(EXPECT_TRUE(t.shown("SpecialSign")))},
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
        {"EyesPencilLine", "3_4", 2.2, [](SweepingTools& t) { t.sweep(t.childrenOf("EyeLash_1"), 4); }, 2, 0.1,
         "3_5", LOOK(EXPECT_TRUE(t.shown("EyeLash_1")))},
        {"Mascara", "3_5", 2.2, [](SweepingTools& t) { t.sweep(t.childrenOf("EyeLash_2"), 4); }, 2, 0.1, "3_6",
         LOOK(EXPECT_TRUE(t.shown("EyeLash_2")))},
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
         1, 0.1, "3_7",
         LOOK({
             EXPECT_TRUE(t.shown("EyeBrow_1"));
             EXPECT_FLOAT_EQ(t.object("EyeBrow_1")->getComponent<SpriteView>()->alpha(), 1.0f);
         })},
        // Every sparkle switched from "Idle" ends the step.
        {"Mirror", "3_7", 2.2, [](SweepingTools& t) { t.sweep(t.childrenOf("MirrorSpots")); }, 2, 0.1, "3_8",
         LOOK(EXPECT_EQ(t.object("Sparkle_0")->getComponent<SkeletonView>()->currentAnimation(), "Start"))},
        // One plain point touched with no other target left ends it too.
        {"Mirror#glass", "3_8", 2.2, [](SweepingTools& t) { t.sweep(t.childrenOf("MirrorGlass")); }, 1, 0.1,
         "3_9",
         LOOK(EXPECT_EQ(t.object("Glass_0")->getComponent<SpriteView>()->maskInteraction, MaskInteraction::None))},
    };
    for (const Kind& k : kinds)
        playKind(k);
}

} // namespace
} // namespace mk
