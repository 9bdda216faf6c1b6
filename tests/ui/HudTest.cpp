// HUD pieces that need no scene: where the step nodes go, the bar's count texts, the two controls,
// and a self-destroying target.
#include <gtest/gtest.h>

#include "level/LevelManager.h"
#include "platform/engine/Engine.h"
#include "platform/storage/Log.h"
#include "platform/storage/PrefStore.h"
#include "ui/Line.h"
#include "ui/SelfDestroy.h"
#include "ui/StepNode.h"
#include "ui/UIController.h"

namespace mk {
namespace {

TEST(Hud, NodePositions) {
    struct Case {
        int i, n;
        float width, centre, scale, x;
    };
    const Case cases[] = {
        {0, 4, 900, 540, 1, 90},
        {1, 4, 900, 540, 1, 390},
        {2, 4, 900, 540, 1, 690},
        {3, 4, 900, 540, 1, 990},
        {0, 1, 900, 540.7f, 1, 540},         // one node: the centre, rounded down
        {0, 3, 760, 270, 0.5f, 80},          // a 540-pixel screen: half a pixel per unit
        {2, 3, 760, 960, 0.5625f, 1173.75f}, // a wide window: about the line's own centre
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(UIController::nodeX(c.i, c.n, c.width, c.centre, c.scale), c.x) << c.i << "/" << c.n;
}

TEST(Hud, BarTexts) {
    EXPECT_EQ(UIController::percentText(1.0f / 3), "33.3%");
    EXPECT_EQ(UIController::percentText(0.25f), "25.0%");
    EXPECT_EQ(UIController::percentText(0), "0.0%");
    EXPECT_EQ(UIController::percentText(1), "100.0%");
    EXPECT_EQ(UIController::countText(2, 4), "2 / 4");
    EXPECT_EQ(UIController::countText(3, 5), "3 / 5");
}

TEST(Hud, ControlsAndSelfDestroy) {
    Log::setStderr(false);
    PrefStore::setCurrent(std::make_unique<PrefStore>());
    Engine engine;
    auto* lm = engine.createObject("LevelManager")->addComponent<LevelManager>();
    SceneObject* tool = engine.createObject("Tool");
    lm->tool = Ref<SceneObject>(tool);
    CharacterData data;
    data.name = "Test";
    data.listStages.resize(1);
    data.listStages[0].listSteps.resize(1);
    lm->characterData = data;
    auto* ui = engine.createObject("UIController")->addComponent<UIController>();
    SceneObject* main = engine.createObject("Canvas");
    SceneObject* overlay = engine.createObject("OverlayCanvas");
    ui->mainCanvas = Ref<SceneObject>(main);
    ui->OverlayCanvas = Ref<SceneObject>(overlay);
    // A saved step past the line's nodes (or before them) is skipped, not indexed.
    auto* line = engine.createObject("Line")->addComponent<Line>();
    ui->line = Ref<Line>(line);
    std::vector<StepNode*> nodes;
    for (int i = 0; i < 2; ++i) {
        SceneObject* n = engine.createObject("Node" + std::to_string(i), &line->owner());
        engine.createObject("Icon", n);
        nodes.push_back(n->addComponent<StepNode>());
        line->listStepNode.emplace_back(nodes.back());
    }
    for (int step : {0, 7, -3}) {
        lm->step = step;
        ui->nextStep();
    }
    EXPECT_FALSE(nodes[0]->isCompleted);
    EXPECT_FALSE(nodes[1]->isCompleted);
    lm->step = 2;
    ui->nextStep();
    EXPECT_TRUE(nodes[0]->isCompleted);
    EXPECT_FALSE(nodes[1]->isCompleted);
    // Hide, then show again.
    ui->offUI();
    EXPECT_FALSE(main->activeSelf());
    EXPECT_FALSE(overlay->activeSelf());
    ui->offUI();
    EXPECT_TRUE(main->activeSelf());
    EXPECT_TRUE(overlay->activeSelf());
    // Mirror and back; any other x scale counts as mirrored.
    ui->flipTool();
    EXPECT_EQ(tool->localScale().x, -1);
    ui->flipTool();
    EXPECT_EQ(tool->localScale().x, 1);
    tool->setLocalScale({0.5f, 1, 1});
    ui->flipTool();
    EXPECT_EQ(tool->localScale().x, 1);
    // A target switched to self-destroy goes after its time, once.
    SceneObject* target = engine.createObject("Falling");
    target->setActive(false); // as authored: the component starts disabled
    auto* sd = target->addComponent<SelfDestroy>();
    sd->setEnabled(false);
    sd->time = 0.5f;
    target->setActive(true);
    Ref<SceneObject> ref(target);
    engine.frame(1.0 / 60);
    sd->setEnabled(true);
    for (int i = 0; i < 20; ++i)
        engine.frame(1.0 / 60);
    EXPECT_TRUE(ref);
    for (int i = 0; i < 20; ++i)
        engine.frame(1.0 / 60);
    EXPECT_FALSE(ref);
}

} // namespace
} // namespace mk
