// The character's signs of life on a hand-made character: eye modes and blinking, the closed-eye
// overlay, the neck-crack chance at its boundaries, shaking only for shaking levels, the random eye
// target beside a resting tool, the pupil's single follow tween, the item step without a mapping and
// the neck tap that finishes the character's tweens only.
#include <cmath>

#include <gtest/gtest.h>

#include "character/CharacterBehavior.h"
#include "character/CharacterEyes.h"
#include "character/SpecialBehavior.h"
#include "level/CallJournal.h"
#include "level/LevelManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Pointer.h"
#include "platform/engine/Tween.h"
#include "platform/storage/Log.h"
#include "platform/storage/PrefStore.h"
#include "platform/views/SkeletonView.h"
#include "platform/views/SpriteView.h"
#include "selection/ToolSelectable.h"
#include "tools/ToolAction.h"
#include "tools/ToolController.h"
#include "ui/UIController.h"

namespace mk {
namespace {

class Behaviour : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::setStderr(false);
        PrefStore::setCurrent(std::make_unique<PrefStore>());
        engine.random().seed(7);
        tool = engine.createObject("Tool");
        toolBox = tool->addComponent<HitBox>();
        skeleton = tool->addComponent<SkeletonView>();
        tool->addComponent<ToolAction>();
        controller = tool->addComponent<ToolController>();
        selectable = tool->addComponent<ToolSelectable>();
        lm = engine.createObject("LevelManager")->addComponent<LevelManager>();
        lm->tool = Ref<SceneObject>(tool);
        lm->toolSelectable = Ref<ToolSelectable>(selectable);
    }
    void level(CharacterData::ShakeType shake, std::vector<Step> steps) {
        CharacterData data;
        data.name = "Test";
        data.shakeType = shake;
        data.listStages.resize(1);
        data.listStages[0].listSteps = std::move(steps);
        lm->characterData = data;
    }
    // A character root with a body, a head, an eye material, eyelash looks and overlays, a neck.
    void character(int z = 0) {
        root = engine.createObject("Character");
        body = engine.createObject("Body", root);
        head = engine.createObject("Head", body);
        head->setLocalPosition({0, 3, 0});
        eyeMat = engine.createObject("EyeClose", head)->addComponent<SpriteView>();
        eyeMat->setMaterialFloat("_Progress", 0);
        for (int i = 0; i < 2; ++i) {
            lashes.push_back(
                engine.createObject("Lash_" + std::to_string(i), head)->addComponent<SpriteView>());
            closes.push_back(engine.createObject("Close_" + std::to_string(i), head));
        }
        tears = engine.createObject("Tears", head)->addComponent<SpriteView>();
        tears->setVisible(false);
        cb = root->addComponent<CharacterBehavior>();
        cb->eyeCloserMat = Ref<SpriteView>(eyeMat);
        cb->head = Ref<SceneObject>(head);
        cb->body = Ref<SceneObject>(body);
        for (auto* l : lashes)
            cb->eyeLashes.emplace_back(l);
        for (auto* c : closes)
            cb->eyeCloses.emplace_back(c);
        cb->unexceptedObject.emplace_back(tears);
        SceneObject* neck = engine.createObject("Neck", body);
        neckBox = neck->addComponent<HitBox>();
        special = neck->addComponent<SpecialBehavior>();
        special->box = Ref<HitBox>(neckBox);
        special->z = z;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.frame(1.0 / 60);
    }
    Engine engine;
    SceneObject* tool = nullptr;
    HitBox* toolBox = nullptr;
    SkeletonView* skeleton = nullptr;
    ToolController* controller = nullptr;
    ToolSelectable* selectable = nullptr;
    LevelManager* lm = nullptr;
    SceneObject *root = nullptr, *body = nullptr, *head = nullptr;
    SpriteView* eyeMat = nullptr;
    SpriteView* tears = nullptr;
    std::vector<SpriteView*> lashes;
    std::vector<SceneObject*> closes;
    CharacterBehavior* cb = nullptr;
    HitBox* neckBox = nullptr;
    SpecialBehavior* special = nullptr;
};

Step stepWith(Step::EyeBehavior eyes) {
    Step s;
    s.toolName = ToolName::Dryer;
    s.eyeBehavior = eyes;
    return s;
}

TEST_F(Behaviour, EyeModes) {
    struct Case {
        const char* name;
        Step::EyeBehavior mode;
        float startProgress; // the eye material when the step begins
        bool pastLimit;      // the open time has passed its limit (a blink is under way)
        float endProgress;   // after a second of frames
    };
    const Case cases[] = {
        {"close while open stays open", Step::EyeBehavior::Close, 0, false, 0},
        {"close during a closing ends closed", Step::EyeBehavior::Close, 0.4f, true, 1},
        {"open while closed opens and stays", Step::EyeBehavior::Open, 1, true, 0},
        {"normal blink closes once the limit is past", Step::EyeBehavior::Normal, 0, true, 1},
    };
    level(CharacterData::ShakeType::False, {stepWith(Step::EyeBehavior::Normal)});
    character();
    frames(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lm->characterData->listStages[0].listSteps[0].eyeBehavior = c.mode;
        cb->check();
        eyeMat->setMaterialFloat("_Progress", c.startProgress);
        cb->isOpen = c.startProgress == 0;
        cb->eyeOpenTimeLimit = 1000;
        cb->eyeOpenTime = c.pastLimit ? 2000 : 0;
        const int n = c.mode == Step::EyeBehavior::Normal ? 15 : 60; // a normal blink opens again after
        frames(n);
        EXPECT_NEAR(cb->eyeProgress(), c.endProgress, 1e-4f);
    }
    // Keep-open never closes, whatever the open time.
    lm->characterData->listStages[0].listSteps[0].eyeBehavior = Step::EyeBehavior::Open;
    cb->check();
    cb->eyeOpenTime = 1e6f;
    frames(120);
    EXPECT_EQ(cb->eyeProgress(), 0.0f);
    EXPECT_TRUE(cb->isOpen);
    // A visible "unexcepted" sprite freezes the eyes half-way.
    lm->characterData->listStages[0].listSteps[0].eyeBehavior = Step::EyeBehavior::Close;
    cb->check();
    eyeMat->setMaterialFloat("_Progress", 0.5f);
    tears->setVisible(true);
    frames(60);
    EXPECT_EQ(cb->eyeProgress(), 0.5f);
}

TEST_F(Behaviour, ClosedOverlayFollowsTheLastVisibleLash) {
    level(CharacterData::ShakeType::False, {stepWith(Step::EyeBehavior::Normal)});
    character();
    lashes[0]->setVisible(true);
    lashes[1]->setVisible(true);
    cb->check();
    EXPECT_FALSE(closes[0]->activeSelf());
    EXPECT_TRUE(closes[1]->activeSelf());
    // No visible lash: the overlays stay as they are.
    lashes[0]->setVisible(false);
    lashes[1]->setVisible(false);
    closes[0]->setActive(true);
    cb->check();
    EXPECT_TRUE(closes[0]->activeSelf());
    EXPECT_TRUE(closes[1]->activeSelf());
}

TEST_F(Behaviour, NeckCrackChanceAtItsBoundaries) {
    level(CharacterData::ShakeType::True, {stepWith(Step::EyeBehavior::Normal)});
    character();
    frames(40); // init (0.5 s) links the neck to the behaviour
    ASSERT_TRUE(cb->specialBehavior);
    struct Case {
        int authoredZ;
        int minCracks, maxCracks; // out of 2000 first head shakes
    };
    // The shake adds 20 to z and asks neckCrack(20): the draw r in 0..99 cracks when r < 20 + z - 10000.
    const Case cases[] = {{0, 0, 0}, {9960, 0, 0}, {9961, 1, 60}, {10010, 600, 1400}, {10060, 2000, 2000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.authoredZ);
        int cracks = 0;
        for (int i = 0; i < 2000; ++i) {
            special->isNeckCracked = false;
            special->z = c.authoredZ + 20;
            special->neckCrack(20);
            EXPECT_EQ(special->z, 0);
            cracks += special->isNeckCracked ? 1 : 0;
        }
        EXPECT_GE(cracks, c.minCracks);
        EXPECT_LE(cracks, c.maxCracks);
    }
}

TEST_F(Behaviour, OnlyShakingLevelsShakeAndCrack) {
    for (auto shake : {CharacterData::ShakeType::False, CharacterData::ShakeType::True}) {
        SCOPED_TRACE(int(shake));
        level(shake, {stepWith(Step::EyeBehavior::Normal)});
        character(10060); // certain to crack at the first head shake
        frames(60 * 8);   // the first shake comes after 5 s
        const bool shaking = shake == CharacterData::ShakeType::True;
        EXPECT_EQ(special->isNeckCracked, shaking);
        EXPECT_EQ(cb->isShake, false); // off when cracked, and never on for a calm level
        EXPECT_EQ(neckBox->boxEnabled, shaking);
        if (!shaking) {
            EXPECT_EQ(special->z, 10060); // never asked
        }
        engine.destroy(root);
        frames(1);
        lashes.clear();
        closes.clear();
    }
}

TEST_F(Behaviour, NeckTapFinishesTheCharactersTweensOnly) {
    level(CharacterData::ShakeType::True, {stepWith(Step::EyeBehavior::Normal)});
    character(10060);
    frames(40);
    special->z = 10080; // as after a head shake: certain
    special->neckCrack(20);
    ASSERT_TRUE(special->isNeckCracked);
    // Another of the game's tweens (a tool's travel, a HUD slide) is under way.
    SceneObject* other = engine.createObject("Other");
    bool otherDone = false;
    Tween::moveLocal(Ref<SceneObject>(other), Vec3{5, 0, 0}, 3).onComplete([&] { otherDone = true; });
    frames(2); // the crack turn still waits for its delay
    special->onPointerDown({});
    EXPECT_FALSE(otherDone);
    EXPECT_TRUE(Tween::runningCount() >= 1);
    EXPECT_FALSE(special->isNeckCracked);
    EXPECT_TRUE(cb->isShake);
    EXPECT_TRUE(toolBox->boxEnabled);
    EXPECT_TRUE(skeleton->visible);
    EXPECT_FALSE(neckBox->boxEnabled);
    frames(45);
    EXPECT_NEAR(head->localEulerAngles().z, 0, 0.5f); // upright, not turned again by the late crack tween
    EXPECT_LT(other->localPosition().x, 5);
    // A second tap does nothing while the box is off.
    special->onPointerDown({});
    EXPECT_TRUE(toolBox->boxEnabled);
}

TEST_F(Behaviour, RandomEyeTargetKeepsAwayFromARestingTool) {
    level(CharacterData::ShakeType::False, {stepWith(Step::EyeBehavior::Normal)});
    SceneObject* centre = engine.createObject("EyeCentre");
    SceneObject* pupil = engine.createObject("Pupil", centre);
    engine.createObject("Shine", pupil);
    auto* eyes = pupil->addComponent<CharacterEyes>();
    frames(1);
    for (float toolX : {0.0f, 0.9f, -2.5f, 3.0f}) {
        tool->setPosition({toolX, -3, 0});
        for (int i = 0; i < 500; ++i) {
            eyes->target = {99, 99, 0};
            eyes->changeTargetToRandom();
            ASSERT_GT(std::fabs(eyes->target.x - toolX), 2.0f) << "tool at " << toolX;
            ASSERT_LE(std::fabs(eyes->target.y), 5.0f);
        }
    }
    // Without a tool the draw gives up at once and the target stays.
    eyes->tool.reset();
    eyes->target = {99, 99, 0};
    eyes->changeTargetToRandom();
    EXPECT_EQ(eyes->target.x, 99);
}

TEST_F(Behaviour, PupilFollowsWithOneTweenAtATime) {
    level(CharacterData::ShakeType::False, {stepWith(Step::EyeBehavior::Normal)});
    SceneObject* centre = engine.createObject("EyeCentre");
    centre->setPosition({0, 2, 0});
    SceneObject* pupil = engine.createObject("Pupil", centre);
    engine.createObject("Shine", pupil);
    auto* eyes = pupil->addComponent<CharacterEyes>();
    frames(1);
    ASSERT_TRUE(eyes->center);
    EXPECT_EQ(eyes->center->name(), "centerPupil");
    const size_t before = Tween::runningCount();
    for (int i = 0; i < 120; ++i) {
        tool->setPosition({std::sin(float(i) * 0.1f) * 3, -3, 0});
        frames(1);
    }
    EXPECT_LE(Tween::runningCount(), before + 1);
    // The pupil stays within its limit of the eye centre.
    frames(60);
    const Vec3 p = pupil->localPosition();
    EXPECT_LE(std::sqrt(p.x * p.x + p.y * p.y), eyes->limit + 1e-4f);
}

TEST_F(Behaviour, ItemSteps) {
    Step drag = stepWith(Step::EyeBehavior::Normal);
    drag.selectionType = Step::SelectionType::Drag;
    drag.dragItem = Step::DragItem::Hair;
    Step unmapped = drag;
    unmapped.dragItem = static_cast<Step::DragItem>(9);
    Step draw = drag;
    draw.selectionType = Step::SelectionType::Draw;
    draw.drawItem = Step::DrawItem::Lipstick;
    Step none = drag;
    none.selectionType = Step::SelectionType::None;
    level(CharacterData::ShakeType::False, {drag, unmapped, draw, none});
    character();
    engine.createObject("HUD")->addComponent<UIController>();
    auto panelCalls = [] {
        int n = 0;
        for (const auto& e : CallJournal::entries())
            n += e.rfind("SelectionPanel.createPanel", 0) == 0 ? 1 : 0;
        return n;
    };
    struct Case {
        int step;
        const char* selectionType;
        bool toolShown;
        int panels; // createPanel calls so far
    };
    const Case cases[] = {
        {1, "Drag", false, 1}, {2, "Drag", false, 1}, {3, "Draw", true, 2}, {4, "None", true, 2}};
    CallJournal::clear();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        skeleton->visible = true;
        lm->step = c.step;
        cb->checkSelectable();
        EXPECT_EQ(selectable->selectionType, c.selectionType);
        EXPECT_EQ(skeleton->visible, c.toolShown);
        EXPECT_EQ(panelCalls(), c.panels);
    }
}

} // namespace
} // namespace mk
