// Item steps played on the character fixture's "Items" level (and KoreaZombie) through an in-process
// driver: the item is chosen by tapping its button (a locked one through a rewarded video that the
// test's ads answer), then the tool is pressed and dragged with `pointer` commands only. Drag items
// ride on the tool onto their snap points; Draw items are revealed by drawing over their points. The
// test checks what the player gets (the step ends once, the look carries the chosen item, the stored
// selection string is exact) and that entering the level with the step finished looks the same.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "level/LevelManager.h"
#include "platform/engine/Driver.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Pointer.h"
#include "platform/services/GameAds.h"
#include "platform/storage/Log.h"
#include "platform/storage/PrefStore.h"
#include "platform/views/ScratchMask.h"
#include "platform/views/SkeletonView.h"
#include "platform/views/SpriteView.h"
#include "scenes/GameScenes.h"
#include "selection/ItemSelectableBtn.h"
#include "selection/SelectionPanel.h"
#include "selection/ToolSelectable.h"
#include "tools/ToolAction.h"
#include "tools/ToolController.h"

using nlohmann::json;

namespace mk {
namespace {

// Rewarded videos answered by the test: at once with the reward, or held until answered.
class TestAds : public GameAds {
  public:
    void showAdsInterCapping() override {}
    void showAdsInterFinishStage() override {}
    void showAdsInterEnding() override {}
    void showReward(std::function<void(bool)> onReward, const std::string& placement,
                    const KeyValues&) override {
        placements.push_back(placement);
        if (hold)
            held.push_back(std::move(onReward));
        else
            onReward(true);
    }
    void showBannerBottom() override {}
    void hideBanner() override {}
    void showLogPlay(GameLoggerLevelPlayState, const KeyValues&) override {}
    bool getIsShowAds() const override { return true; }
    void setIsShowAds(bool) override {}

    bool hold = false;
    std::vector<std::string> placements;
    std::vector<std::function<void(bool)>> held;
};

const std::vector<std::string> kRecordNames = {
    "Eyes", "Hair", "Nose", "Hat", "Lips", "EyebrowPencil", "EyesPencilLine", "Lipstick", "Ear", "Pencil"};

// The default selection string with one tool's record replaced.
std::string selectionWith(const std::string& tool, const std::string& record) {
    std::string s;
    for (const auto& n : kRecordNames)
        s += (n == tool ? record : n + ":0,:0") + ";";
    return s;
}

// What the player sees of the character: each sprite drawn, where and in which order. (A Draw item
// is a new node in the place of the look it replaced; entering the level finished puts the item on
// that look instead: the picture is the same.)
std::multiset<std::string> picture(const SceneObject& root) {
    std::multiset<std::string> out;
    std::function<void(const SceneObject&)> walk = [&](const SceneObject& n) {
        if (!n.activeSelf() || n.isDestroyPending()) return;
        if (auto* s = n.getComponent<SpriteView>(); s && s->visible() && s->hasSprite()) {
            const Vec3 p = n.position();
            char at[64];
            std::snprintf(at, sizeof at, " at (%.2f, %.2f) #%d", p.x, p.y, s->sortingOrder);
            out.insert(s->spriteName() + at);
        }
        for (const auto& c : n.children())
            walk(*c);
    };
    walk(root);
    return out;
}

class ItemSteps : public ::testing::Test {
  public:
    void SetUp() override {
        Log::setStderr(false);
        PrefStore::setCurrent(std::make_unique<PrefStore>());
        engine.resources().setRoot(std::string(MAKEOVER_TESTS_DIR) + "/fixtures/character");
        GameScenes::install(engine);
        driver = std::make_unique<Driver>(engine, "MenuScene");
        GameAds::connect([this] { return &ads; });
    }
    void TearDown() override {
        GameAds::connect([] { return static_cast<GameAds*>(nullptr); });
        Log::setStderr(true);
    }

    json cmd(json c) {
        json answer = driver->handle(c);
        EXPECT_TRUE(answer.value("ok", false)) << c.dump() << " -> " << answer.dump();
        return answer;
    }
    void frames(int n) { cmd({{"cmd", "frames"}, {"n", n}}); }
    void wait(double s) { cmd({{"cmd", "wait"}, {"seconds", s}}); }

    // Enters the level at that progress (with that selection string, when given) and waits.
    void open(const std::string& lvl, const std::string& progress, double settle = 2.2,
              const std::string& selection = "") {
        level = lvl;
        cmd({{"cmd", "start"}, {"scene", "MenuScene"}});
        cmd({{"cmd", "prefs.set"}, {"key", lvl + "Progress"}, {"type", "string"}, {"value", progress}});
        if (!selection.empty())
            cmd({{"cmd", "prefs.set"}, {"key", lvl + "Selection"}, {"type", "string"}, {"value", selection}});
        cmd({{"cmd", "load"}, {"scene", "GameScene"}, {"level", lvl}});
        if (settle > 0) wait(settle);
    }

    SceneObject* object(const std::string& name) { return engine.find(name); }
    SceneObject* tool() { return object("Tool"); }
    SceneObject* cover() {
        for (const auto& c : tool()->children())
            if (c->name() == "CoverImage" && !c->isDestroyPending()) return c.get();
        return nullptr;
    }
    ToolAction& action() { return *ToolAction::instance; }
    LevelManager& lm() { return *LevelManager::instance; }
    SelectionPanel& panel() { return *SelectionPanel::instance; }
    std::string selection() { return PrefStore::current().getString(level + "Selection"); }
    std::string itemPath(int id) {
        return "SelectionCanvas/SelectionPanel/Content/Item_" + std::to_string(id);
    }
    ItemSelectableBtn* button(int id) {
        SceneObject* b = object(itemPath(id));
        return b ? b->getComponent<ItemSelectableBtn>() : nullptr;
    }
    json tapItem(int id) { return cmd({{"cmd", "tap"}, {"object", itemPath(id)}}); }

    void pointer(const char* what, Vec3 at) {
        cmd({{"cmd", "pointer"}, {"action", what}, {"world", {at.x, at.y}}});
        frames(1);
    }
    void press() {
        finger = tool()->getComponent<HitBox>()->worldCenter();
        pointer("down", finger);
    }
    // Moves the finger in small steps until the tool's probe would stand on `target`.
    void probeTo(Vec3 target, int steps = 10) {
        const Vec3 to = target - (action().probe() - tool()->position()) - action().mouseOffsetPos;
        const Vec3 from = finger;
        for (int i = 1; i <= steps; ++i) {
            finger = from + (to - from) * (float(i) / float(steps));
            pointer("move", finger);
        }
    }
    void release() { pointer("up", finger); }
    // One gesture from the tool onto a slot: the item snaps there and the tool goes back.
    void dragOnto(const std::string& slot) {
        SceneObject* s = object(slot);
        ASSERT_TRUE(s) << slot;
        press();
        probeTo(s->position());
        release();
        wait(1.8);
    }
    // One gesture over the points of the drawn item, twice over.
    void drawOver(const std::string& item) {
        SceneObject* t = object(item);
        ASSERT_TRUE(t) << item;
        std::vector<Vec3> points;
        for (const auto& c : t->children())
            points.push_back(c->position());
        press();
        for (int pass = 0; pass < 2; ++pass)
            for (Vec3 p : points)
                probeTo(p, 6);
        release();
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
    // The character's picture, without the sprites named.
    std::multiset<std::string> characterLook(const std::vector<std::string>& leaveOut = {}) {
        SceneObject* c = lm().character.get();
        EXPECT_TRUE(c);
        auto out = c ? picture(*c) : std::multiset<std::string>{};
        for (const auto& name : leaveOut)
            for (auto it = out.begin(); it != out.end();)
                it = it->rfind(name + " at ", 0) == 0 ? out.erase(it) : std::next(it);
        return out;
    }
    int logCount(const std::string& text) {
        int n = 0;
        for (const auto& line : cmd({{"cmd", "log"}})["lines"])
            if (line["text"].get<std::string>().find(text) != std::string::npos) ++n;
        return n;
    }

    struct Step {
        std::string tool, progress, nextProgress;
        int item;
        std::function<void(ItemSteps&)> play;
        std::function<void(ItemSteps&)> look;
        std::string record; // the tool's record afterwards ("" = the string stays the default)
        double settle = 2.2;
        // Sprites that differ between playing the step and entering it finished.
        std::vector<std::string> replayDiffers = {};
    };

    void playStep(const Step& k) {
        SCOPED_TRACE(k.tool + " " + k.progress + " on " + level);
        const std::string lvl = level;
        open(lvl, k.progress, k.settle, selectionWith("", ""));
        ASSERT_EQ(ToolController::instance->toolNameString, k.tool);
        const int before = action().lastStep;
        const size_t videos = ads.placements.size();
        tapItem(k.item);
        EXPECT_EQ(ads.placements.size(), videos + 1) << "item " << k.item << " is locked: a video plays";
        k.play(*this);
        for (int i = 0; i < 60 * 6 && action().lastStep == before; ++i)
            frames(1);
        wait(1.5);
        EXPECT_EQ(action().lastStep, before + 1) << "the step ends once";
        EXPECT_EQ(PrefStore::current().getString(lvl + "Progress"), k.nextProgress);
        EXPECT_EQ(selection(), k.record.empty() ? selectionWith("", "") : selectionWith(k.tool, k.record));
        k.look(*this);
        const auto played = characterLook(k.replayDiffers);
        // Entering the level with the step saved as finished gives the same look.
        open(lvl, k.nextProgress, 0.1);
        EXPECT_EQ(played, characterLook(k.replayDiffers));
    }

    Engine engine;
    std::unique_ptr<Driver> driver;
    TestAds ads;
    std::string level = "Items";
    Vec3 finger{};
};

#define LOOK(body) [](ItemSteps& t) { body; }

TEST_F(ItemSteps, DragItemsRideOnTheToolOntoTheirSlotsAndReplayTheSame) {
    auto onto = [](std::vector<std::string> slots) {
        return [slots](ItemSteps& t) {
            for (const auto& s : slots) {
                // The chosen item rides on the tool, shown, before every gesture.
                SceneObject* cover = t.cover();
                ASSERT_TRUE(cover) << "before " << s;
                EXPECT_TRUE(cover->getComponent<SpriteView>()->visible());
                t.dragOnto(s);
            }
        };
    };
    const std::vector<Step> steps = {
        {"Hair", "1_2", "1_3", 3, onto({"Hair"}), LOOK({
             EXPECT_EQ(t.spriteName("Hair_1"), "3_Hair");
             EXPECT_TRUE(t.shown("Hair_1"));
         }),
         "Hair:,0,3:3"},
        {"Nose", "1_3", "1_4", 4, onto({"Nose"}), LOOK({
             EXPECT_EQ(t.spriteName("Nose_0"), "4_Nose");
             EXPECT_TRUE(t.shown("Nose_0"));
         }),
         "Nose:,0,4:4"},
        {"Hat", "1_4", "1_5", 5, onto({"Hat"}), LOOK({
             EXPECT_EQ(t.spriteName("Hat"), "5_Hat");
             EXPECT_TRUE(t.shown("Hat"));
         }),
         "Hat:,0,5:5"},
        {"Lips", "1_5", "1_6", 1, onto({"Mouth"}), LOOK({
             EXPECT_EQ(t.spriteName("Mouth_0"), "1_Lips");
             EXPECT_TRUE(t.shown("Mouth_0"));
         }),
         "Lips:,0,1:1"},
        {"Ear", "1_6", "2_1", 2, onto({"Ear_0_L", "Ear_0_R"}), LOOK({
             EXPECT_EQ(t.spriteName("Ear_0_L"), "2_Ear");
             EXPECT_EQ(t.spriteName("Ear_0_R"), "2_Ear");
             EXPECT_TRUE(t.shown("Ear_0_L"));
             EXPECT_TRUE(t.shown("Ear_0_R"));
         }),
         "Ear:,0,2:2"},
    };
    for (const Step& k : steps)
        playStep(k);
}

// The eyes in their two layouts: nested on Mermaid (the chosen pair goes on the eyeballs), flat on
// KoreaZombie (on the eyes). While the eyes are dragged the tool's own picture shows, except on
// KoreaZombie.
TEST_F(ItemSteps, EyesRideOntoBothSlotsInBothLayouts) {
    for (const char* lvl : {"Mermaid", "KoreaZombie"}) {
        level = lvl;
        const bool meshShown = level != "KoreaZombie";
        const Step eyes{"Eyes",
                        "4_1",
                        "4_2",
                        3,
                        [meshShown](ItemSteps& t) {
                            for (const char* slot : {"Eye_L", "Eye_R"}) {
                                ASSERT_TRUE(t.cover()) << slot;
                                EXPECT_TRUE(t.cover()->getComponent<SpriteView>()->visible());
                                t.press();
                                t.probeTo(t.tool()->position() + Vec3{-0.3f, 0.3f, 0}, 3);
                                EXPECT_EQ(t.tool()->getComponent<SkeletonView>()->visible, meshShown);
                                t.probeTo(t.object(slot)->position());
                                t.release();
                                t.wait(1.8);
                            }
                        },
                        [](ItemSteps& t) {
                            const bool flat = t.level == "KoreaZombie";
                            for (const char* eye : {"Eye_L", "Eye_R"})
                                EXPECT_TRUE(t.shown(eye)) << eye;
                            for (const char* slot :
                                 flat ? std::vector{"Eye_L", "Eye_R"} : std::vector{"Ball_L", "Ball_R"}) {
                                EXPECT_EQ(t.spriteName(slot), "3_Eyes") << slot;
                                EXPECT_TRUE(t.shown(slot)) << slot;
                            }
                        },
                        "Eyes:,0,3:3"};
        playStep(eyes);
    }
}

TEST_F(ItemSteps, DrawItemsAreRevealedUnderTheToolAndReplayTheSame) {
    auto draw = [](std::string item) { return [item](ItemSteps& t) { t.drawOver(item); }; };
    const std::vector<Step> steps = {
        {"EyesPencilLine", "2_1", "2_2", 3, draw("EyesPencilLine_3_EyesPencilLine"),
         LOOK(EXPECT_TRUE(t.shown("EyesPencilLine_3_EyesPencilLine"))), "EyesPencilLine:,0,3:3"},
        {"Lipstick", "2_2", "2_3", 4, draw("Lipstick_4_Lipstick"),
         LOOK(EXPECT_TRUE(t.shown("Lipstick_4_Lipstick"))), "Lipstick:,0,4:4"},
        {"EyebrowPencil", "2_4", "2_5", 5, draw("EyebrowPencil_5_EyebrowPencil"),
         LOOK(EXPECT_TRUE(t.shown("EyebrowPencil_5_EyebrowPencil"))), "EyebrowPencil:,0,5:5"},
        // Entered finished, the pencil's step shows the authored sign, not the chosen one.
        {"Pencil",
         "2_5",
         "2_6",
         1,
         draw("Pencil_1_Pencil"),
         LOOK(EXPECT_TRUE(t.shown("Pencil_1_Pencil"))),
         "Pencil:,0,1:1",
         2.2,
         {"1_Pencil", "SpecialSign"}},
        // The skin's panel opens when the tool has arrived and armed its mask over the old face; the
        // skin has no selection record, so nothing is stored. Entered finished, the step shows the
        // authored last face, not the chosen skin.
        {"Skin",
         "2_6",
         "3_1",
         2,
         draw("Skin_2_Skin"),
         LOOK(EXPECT_TRUE(t.shown("Skin_2_Skin"))),
         "",
         2.2,
         {"2_Skin", "Face_3"}},
    };
    for (const Step& k : steps)
        playStep(k);
}

} // namespace
} // namespace mk
