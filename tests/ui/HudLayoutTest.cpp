// The shipped game scene's HUD on a phone-sized, a large phone and a wide desktop screen: at each moment of a
// level (a counting step, the stage-complete banner, the next-stage panel, an item step with its chooser, a
// percentage step, every shipped level's first step, the end screen) every HUD element that draws
// something lies inside the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "level/GameManager.h"
#include "level/LevelManager.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Driver.h"
#include "platform/engine/Engine.h"
#include "platform/storage/Log.h"
#include "platform/storage/PrefStore.h"
#include "platform/views/TextLabel.h"
#include "platform/views/UiImage.h"
#include "scenes/GameScenes.h"
#include "tools/ToolAction.h"

#include "../support/InProcessGame.h"

using nlohmann::json;

namespace mk {
namespace {

struct Box {
    float left, top, right, bottom;
};

// The node's rect on the screen in pixels, y down.
Box screenBox(const SceneObject& n, int screenH) {
    const Vec2 size = n.rectSize(), piv = n.pivot();
    const Mat4 m = n.worldMatrix();
    Box b{1e30f, 1e30f, -1e30f, -1e30f};
    for (float fx : {0.0f, 1.0f})
        for (float fy : {0.0f, 1.0f}) {
            const Vec3 p = m.transformPoint({(fx - piv.x) * size.x, (fy - piv.y) * size.y, 0});
            const float sy = float(screenH) - p.y;
            b.left = std::min(b.left, p.x);
            b.right = std::max(b.right, p.x);
            b.top = std::min(b.top, sy);
            b.bottom = std::max(b.bottom, sy);
        }
    return b;
}

// Whether the node draws something: a visible image (not fully transparent) or a non-empty text.
bool draws(const SceneObject& n) {
    if (auto* img = n.getComponent<UiImage>(); img && img->enabled() && img->color.a > 0.01f) return true;
    if (auto* t = n.getComponent<TextLabel>(); t && t->enabled() && !t->text.empty()) return true;
    return false;
}

class HudLayout : public ::testing::TestWithParam<std::pair<int, int>>, public InProcessGame {
  protected:
    void SetUp() override { startGame(MAKEOVER_SOURCE_ASSETS, GetParam().first, GetParam().second); }
    void wait(double s) { cmd({{"cmd", "wait"}, {"seconds", s}}); }
    void open(const std::string& progress, double settle, const std::string& level = "Mermaid") {
        cmd({{"cmd", "start"}, {"scene", "MenuScene"}});
        cmd({{"cmd", "prefs.set"}, {"key", level + "Progress"}, {"type", "string"}, {"value", progress}});
        cmd({{"cmd", "load"}, {"scene", "GameScene"}, {"level", level}});
        wait(settle);
    }
    void finishStep() {
        ASSERT_TRUE(ToolAction::instance);
        ToolAction::instance->lastStep += 1;
    }

    // Every drawing UI element of the scene that is cut by the screen's edge (partly outside), with its
    // box. Wholly outside is a panel waiting off-screen to slide in; the moments below name what must
    // be on the screen.
    std::string cut(int& seen) {
        std::ostringstream out;
        const float w = float(engine.screenWidth()), h = float(engine.screenHeight());
        constexpr float slack = 0.5f;
        std::function<void(const SceneObject&, bool)> walk = [&](const SceneObject& n, bool ui) {
            if (!n.activeSelf() || n.isDestroyPending()) return;
            ui = ui || n.getComponent<Canvas>() != nullptr;
            if (ui && n.hasRect() && draws(n)) {
                const Box b = screenBox(n, int(h));
                const bool away = b.right <= 0 || b.left >= w || b.bottom <= 0 || b.top >= h;
                const bool inside =
                    b.left >= -slack && b.top >= -slack && b.right <= w + slack && b.bottom <= h + slack;
                if (!away) ++seen;
                if (!away && !inside)
                    out << "  " << n.path() << " [" << b.left << ", " << b.top << ", " << b.right << ", "
                        << b.bottom << "]\n";
            }
            for (const auto& c : n.children())
                walk(*c, ui);
        };
        for (const auto* roots : {&engine.sceneRoots(), &engine.persistentRoots()})
            for (const auto& root : *roots)
                walk(*root, false);
        return out.str();
    }
    // At a settled moment: nothing is cut by the screen's edge, and each named element is drawn whole
    // on the screen.
    void expectInside(const char* moment, std::initializer_list<const char*> shown) {
        SCOPED_TRACE(std::string(moment) + " at " + std::to_string(engine.screenWidth()) + "x" +
                     std::to_string(engine.screenHeight()));
        int seen = 0;
        const std::string bad = cut(seen);
        EXPECT_TRUE(bad.empty()) << "cut by the screen's edge:\n" << bad;
        EXPECT_GT(seen, 5) << "the HUD is drawn";
        const float w = float(engine.screenWidth()), h = float(engine.screenHeight());
        for (const char* path : shown) {
            SceneObject* n = engine.findByPath(path);
            ASSERT_TRUE(n) << path;
            EXPECT_TRUE(n->activeInHierarchy() && draws(*n)) << path << " is not drawn";
            const Box b = screenBox(*n, int(h));
            EXPECT_TRUE(b.left >= -0.5f && b.top >= -0.5f && b.right <= w + 0.5f && b.bottom <= h + 0.5f)
                << path << " [" << b.left << ", " << b.top << ", " << b.right << ", " << b.bottom << "]";
        }
    }
};

TEST_P(HudLayout, EveryElementStaysOnTheScreen) {
    const auto playing = {"Canvas/TopBar/StageTitle", "Canvas/TopBar/StageTitle/Text",
                          "Canvas/TopBar/Line",       "Canvas/Version",
                          "Canvas/FlipBtn",           "ControlsCanvas/HideUIBtn"};
    const auto bar = {"Canvas/ProgressHolder/ProgressBar/Back", "Canvas/ProgressHolder/ProgressBar/Title",
                      "Canvas/ProgressHolder/ProgressBar/Count"};
    // A counting step: title, node line, the bar slid in, the two controls.
    open("1_1", 4);
    expectInside("a counting step", playing);
    expectInside("a counting step", bar);
    // The last step of stage 1 ends: the banner comes in, then the next-stage panel with its previews;
    // the next step's bar slides in again behind it.
    open("1_3", 4);
    finishStep();
    wait(0.6);
    expectInside("the stage-complete banner", {"OverlayCanvas/StageComplete"});
    wait(0.9);
    expectInside("the next-stage panel",
                 {"OverlayCanvas/NextStage/Panel", "OverlayCanvas/NextStage/Panel/PlayBtn",
                  "OverlayCanvas/NextStage/Panel/CloseBtn", "OverlayCanvas/NextStage/Panel/Preview"});
    wait(2);
    expectInside("the next-stage panel over a counting step", bar);
    // An item step with its chooser; a percentage step with a drawing chooser.
    open("2_3", 4);
    expectInside("a drag step's chooser", playing);
    open("3_1", 4);
    expectInside("a percentage step", bar);
    // Every shipped level's first step (its own title, icons and bar texts).
    cmd({{"cmd", "start"}, {"scene", "MenuScene"}});
    ASSERT_TRUE(GameManager::instance);
    const std::vector<std::string> levels = GameManager::instance->listLevelName;
    EXPECT_GE(levels.size(), 6u);
    for (const std::string& level : levels) {
        open("1_1", 4, level);
        expectInside(("the first step of " + level).c_str(), playing);
    }
    // The end screen with its three buttons.
    open("3_4", 3);
    finishStep();
    wait(4);
    expectInside("the end screen", {"EndGameCanvas/Banner", "EndGameCanvas/Buttons/MenuBtn",
                                    "EndGameCanvas/Buttons/ReplayBtn", "EndGameCanvas/Buttons/NextBtn"});
}

INSTANTIATE_TEST_SUITE_P(Screens, HudLayout,
                         ::testing::Values(std::pair{540, 960}, std::pair{1080, 1920}, std::pair{1600, 1000}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

} // namespace
} // namespace mk
