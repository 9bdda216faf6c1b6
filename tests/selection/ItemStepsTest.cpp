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
#include <tuple>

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
#include "tools/ToolProgress.h"

#include "../support/InProcessGame.h"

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
    bool among = false;
    for (const auto& n : kRecordNames) {
        among = among || n == tool;
        s += (n == tool ? record : n + ":0,:0") + ";";
    }
    // A later record (the skin's) follows the ten once made.
    return among || record.empty() ? s : s + record + ";";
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

class ItemSteps : public ::testing::Test, public InProcessGame {
  public:
    void SetUp() override {
        startGame(std::string(MAKEOVER_TESTS_DIR) + "/fixtures/character");
        GameAds::connect([this] { return &ads; });
        logStart = Log::lastNumber();
    }
    void TearDown() override {
        GameAds::connect([] { return static_cast<GameAds*>(nullptr); });
        Log::setStderr(true);
    }

    // While a step is watched, frame by frame: the progress count of the frame in which the step
    // counter rose is noted (the step's end resets it right after).
    void frames(int n) {
        if (!watching) {
            cmd({{"cmd", "frames"}, {"n", n}});
            return;
        }
        for (int i = 0; i < n; ++i) {
            cmd({{"cmd", "frames"}, {"n", 1}});
            if (countAtRise < 0 && ToolAction::instance && ToolAction::instance->lastStep > watchFrom)
                countAtRise = lm().toolProgress ? lm().toolProgress->value : -1;
        }
    }
    void wait(double s) {
        if (watching)
            frames(int(s * 60 + 0.5));
        else
            cmd({{"cmd", "wait"}, {"seconds", s}});
    }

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
    // The button of an item (the panel's list is in item order), or null.
    ItemSelectableBtn* button(int id) {
        auto& list = panel().listSelectionBtn;
        ItemSelectableBtn* b = size_t(id) < list.size() ? list[size_t(id)].get() : nullptr;
        EXPECT_TRUE(b) << "item " << id;
        return b;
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
    // Lines holding the text written since the test began.
    int logCount(const std::string& text) {
        int n = 0;
        for (const auto& line : Log::since(logStart))
            if (line.text.find(text) != std::string::npos) ++n;
        return n;
    }

    struct Step {
        std::string tool, progress, nextProgress;
        int item;  // the button tapped (-1: a step without a panel)
        int count; // the progress count when the step ends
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
        if (k.item >= 0) {
            const size_t videos = ads.placements.size();
            tapItem(k.item);
            EXPECT_EQ(ads.placements.size(), videos + 1) << "item " << k.item << " is locked: a video plays";
        }
        watching = true;
        watchFrom = before;
        countAtRise = -1;
        k.play(*this);
        for (int i = 0; i < 60 * 6 && action().lastStep == before; ++i)
            frames(1);
        frames(1);
        watching = false;
        // One count per slot or point reached.
        EXPECT_FLOAT_EQ(countAtRise, float(k.count));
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

    TestAds ads;
    std::string level = "Items";
    Vec3 finger{};
    int64_t logStart = 0;
    bool watching = false;
    int watchFrom = 0;
    float countAtRise = -1;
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
        {"Hair", "1_2", "1_3", 3, 1, onto({"Hair"}), LOOK({
             EXPECT_EQ(t.spriteName("Hair_1"), "3_Hair");
             EXPECT_TRUE(t.shown("Hair_1"));
         }),
         "Hair:,0,3:3"},
        {"Nose", "1_3", "1_4", 4, 1, onto({"Nose"}), LOOK({
             EXPECT_EQ(t.spriteName("Nose_0"), "4_Nose");
             EXPECT_TRUE(t.shown("Nose_0"));
         }),
         "Nose:,0,4:4"},
        {"Hat", "1_4", "1_5", 5, 1, onto({"Hat"}), LOOK({
             EXPECT_EQ(t.spriteName("Hat"), "5_Hat");
             EXPECT_TRUE(t.shown("Hat"));
         }),
         "Hat:,0,5:5"},
        {"Lips", "1_5", "1_6", 1, 1, onto({"Mouth"}), LOOK({
             EXPECT_EQ(t.spriteName("Mouth_0"), "1_Lips");
             EXPECT_TRUE(t.shown("Mouth_0"));
         }),
         "Lips:,0,1:1"},
        {"Ear", "1_6", "2_1", 2, 2, onto({"Ear_0_L", "Ear_0_R"}), LOOK({
             EXPECT_EQ(t.spriteName("Ear_0_L"), "2_Ear");
             EXPECT_EQ(t.spriteName("Ear_0_R"), "2_Ear");
             EXPECT_TRUE(t.shown("Ear_0_L"));
             EXPECT_TRUE(t.shown("Ear_0_R"));
         }),
         "Ear:,0,2:2"},
        // The needles: an item kind without a panel; the tool snaps onto each needle slot.
        {"Needle", "3_2", "3_3", -1, 3,
         [](ItemSteps& t) {
             for (const char* slot : {"Needle_0", "Needle_1", "Needle_2"})
                 t.dragOnto(slot);
         },
         LOOK({
             for (const char* n : {"Needle_0", "Needle_1", "Needle_2"})
                 EXPECT_TRUE(t.shown(n)) << n;
         }),
         ""},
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
                        2,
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
        {"EyesPencilLine", "2_1", "2_2", 3, 3, draw("EyesPencilLine_3_EyesPencilLine"),
         LOOK(EXPECT_TRUE(t.shown("EyesPencilLine_3_EyesPencilLine"))), "EyesPencilLine:,0,3:3"},
        {"Lipstick", "2_2", "2_3", 4, 3, draw("Lipstick_4_Lipstick"),
         LOOK(EXPECT_TRUE(t.shown("Lipstick_4_Lipstick"))), "Lipstick:,0,4:4"},
        {"EyebrowPencil", "2_4", "2_5", 5, 3, draw("EyebrowPencil_5_EyebrowPencil"),
         LOOK(EXPECT_TRUE(t.shown("EyebrowPencil_5_EyebrowPencil"))), "EyebrowPencil:,0,5:5"},
        // Entered finished, the pencil's sign shows the chosen item again.
        {"Pencil", "2_5", "2_6", 1, 3, draw("Pencil_1_Pencil"), LOOK(EXPECT_TRUE(t.shown("Pencil_1_Pencil"))),
         "Pencil:,0,1:1"},
        // The skin's panel opens when the tool has arrived and armed its mask over the old face; the
        // choice is recorded after the ten records and shown again when the level is entered finished.
        {"Skin", "2_6", "3_1", 2, 3, draw("Skin_2_Skin"), LOOK(EXPECT_TRUE(t.shown("Skin_2_Skin"))),
         "Skin:,0,2:2"},
    };
    for (const Step& k : steps)
        playStep(k);
}

// A chosen button stays chosen: tapping it again asks for no second video and changes nothing; the
// held video's answer then unlocks and applies the item.
TEST_F(ItemSteps, TappingTheSelectedButtonDoesNothing) {
    ads.hold = true;
    open(level, "1_2", 2.2, selectionWith("Hair", "Hair:0,2,:0"));
    tapItem(3);
    ASSERT_EQ(ads.placements, std::vector<std::string>{"SelectionItem_Items_Hair3"});
    EXPECT_FALSE(panel().isOpen());
    ASSERT_TRUE(button(3)->isSelected);
    panel().owner().setActive(true);
    tapItem(3);
    EXPECT_EQ(ads.placements.size(), 1u);
    EXPECT_EQ(selection(), selectionWith("Hair", "Hair:0,2,:0"));
    ads.held[0](true);
    EXPECT_EQ(selection(), selectionWith("Hair", "Hair:,0,2,3:3"));
    ASSERT_TRUE(cover());
    EXPECT_EQ(cover()->getComponent<SpriteView>()->spriteName(), "3_Hair");
    // An unlocked item applies at once; tapped again it does not make the cover a second time.
    open(level, "1_2", 2.2, selectionWith("Hair", "Hair:0,2,:0"));
    const int made = logCount("Tool image is changed!");
    tapItem(2);
    EXPECT_EQ(logCount("Tool image is changed!"), made + 1);
    panel().owner().setActive(true);
    tapItem(2);
    EXPECT_EQ(logCount("Tool image is changed!"), made + 1);
    EXPECT_EQ(selection(), selectionWith("Hair", "Hair:,0,2:2"));
}

TEST_F(ItemSteps, TheBlankHatCompletesTheStepAndLeavesNoHat) {
    open(level, "1_4", 2.2, selectionWith("", ""));
    const int before = action().lastStep;
    ASSERT_TRUE(button(0)->isBlank);
    tapItem(0);
    EXPECT_TRUE(ads.placements.empty());
    EXPECT_EQ(lm().stage * 10 + lm().step, 15) << "the Hat step ends at once";
    EXPECT_EQ(action().lastStep, before);
    EXPECT_EQ(PrefStore::current().getString("ItemsProgress"), "1_5");
    EXPECT_EQ(selection(), selectionWith("Hat", "Hat:,0:0"));
    EXPECT_FALSE(cover());
    wait(2.5);
    auto* hat = object("Hat")->getComponent<SpriteView>();
    EXPECT_FALSE(hat->visible() && hat->hasSprite()) << hat->spriteName();
    // Entered again, the finished Hat step still shows no hat.
    open(level, "1_5", 0.1);
    hat = object("Hat")->getComponent<SpriteView>();
    EXPECT_FALSE(hat->visible() && hat->hasSprite()) << hat->spriteName();
}

// A Draw item scales the restore mask by its own x scale on KoreaZombie, and by that scale times the
// screen's aspect against 9:16 elsewhere (here 3:4, so 4/3).
TEST_F(ItemSteps, DrawItemsScaleTheMaskByLevel) {
    engine.setScreenSize(1080, 1440);
    for (auto [lvl, progress, scale] :
         {std::tuple{"Items", "2_2", 4.0f / 3.0f}, std::tuple{"KoreaZombie", "3_2", 1.0f}}) {
        SCOPED_TRACE(lvl);
        level = lvl;
        open(level, progress, 2.2, selectionWith("Lipstick", "Lipstick:0,3,:0"));
        tapItem(3);
        SceneObject* item = object("Lipstick_3_Lipstick");
        ASSERT_TRUE(item);
        EXPECT_FLOAT_EQ(item->localScale().x, 1.0f);
        EXPECT_NEAR(lm().scratchCardManagerRestore->owner().localScale().x, scale, 1e-5);
        EXPECT_TRUE(lm().scratchCardManagerRestore->owner().activeSelf());
    }
}

TEST_F(ItemSteps, RemakingTheCoverBeforeAnyCoverDoesNothing) {
    open(level, "2_1", 2.2);
    auto* ts = tool()->getComponent<ToolSelectable>();
    ASSERT_FALSE(ts->spriteTemp);
    const size_t children = tool()->childCount();
    ts->changeCoverImg();
    frames(1);
    EXPECT_EQ(tool()->childCount(), children);
    EXPECT_FALSE(ts->coverImage);
    EXPECT_FALSE(ts->spriteTemp);
}

// A DrawNoScratch step opens no panel; a choice applied on it replaces the target by the item and
// prepares no drawing.
TEST_F(ItemSteps, DrawNoScratchReplacesTheTargetWithoutAMask) {
    open(level, "3_3", 2.2);
    EXPECT_FALSE(panel().isOpen());
    EXPECT_GE(logCount("Case missing!"), 1);
    panel().createPanel("Lipstick");
    ItemSelectableBtn* b = button(3);
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->itemTemplate) << "item objects are loaded for Draw steps only";
    b->initItemTemplates(engine.resources().allTemplates("SelectableItems/Items/Lipstick/Prefabs")[3]);
    const int masks = logCount("restore scratch mask created");
    b->changeBySelectionType();
    frames(1);
    ASSERT_EQ(lm().listTarget.size(), 1u);
    EXPECT_EQ(lm().listTarget[0]->name(), "Lipstick_3_Lipstick");
    EXPECT_FALSE(object("Mouth_0"));
    EXPECT_EQ(logCount("restore scratch mask created"), masks);
    EXPECT_FALSE(lm().scratchCardManagerRestore->owner().activeSelf());
}

// The blinking preview: a see-through copy of the first target in its place, its alpha going to a
// third and back; it goes when an item is chosen.
TEST_F(ItemSteps, BlinkTargetShowsACopyThatGoesWhenAnItemIsChosen) {
    open(level, "1_6", 2.2, selectionWith("Ear", "Ear:0,2,:0"));
    SceneObject* source = object("Ear_0_L");
    button(2)->blinkTarget();
    ASSERT_EQ(panel().listFakeTarget.size(), 1u);
    SceneObject* copy = panel().listFakeTarget[0].get();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->parent(), source->parent());
    EXPECT_NEAR((copy->position() - source->position()).length(), 0, 1e-5);
    auto* view = copy->getComponent<SpriteView>();
    EXPECT_TRUE(view->visible());
    EXPECT_FLOAT_EQ(view->color.a, 0);
    wait(0.5);
    EXPECT_NEAR(view->color.a, 1.0f / 3.0f, 0.02f);
    wait(0.5);
    EXPECT_NEAR(view->color.a, 0, 0.02f);
    button(2)->stopBlink(); // not selected: the copy stays
    frames(1);
    EXPECT_TRUE(panel().listFakeTarget[0]);
    tapItem(2);
    EXPECT_FALSE(panel().listFakeTarget[0]);
}

// The skin has no selection record: its first item is still free. A skin drawn with the skin brush
// cannot be finished, and the log says why.
TEST_F(ItemSteps, SkinPanelAndSkinBrushDrawing) {
    open(level, "2_3", 2.2);
    EXPECT_EQ(panel().listIndexUnlocked, std::vector<int>{0});
    EXPECT_FALSE(button(0)->isADS);
    EXPECT_TRUE(button(1)->isADS);
    tapItem(3);
    EXPECT_EQ(logCount("case missing"), 1);
    EXPECT_EQ(logCount("a Draw item cannot be drawn with SkinBrush"), 1);
    EXPECT_EQ(selection(), selectionWith("", ""));
}

// On the shipped game scene every item button of the open panel takes its own taps: none lies under
// the HUD's bottom controls, in a phone-shaped window and in a wide one.
TEST_F(ItemSteps, ShippedPanelButtonsAreNotCoveredByTheHud) {
    engine.resources().setRoot(MAKEOVER_SOURCE_ASSETS);
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{540, 960}, std::pair{1600, 1000}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine.setScreenSize(w, h);
        open("Mermaid", "3_2", 3.0);
        ASSERT_TRUE(panel().isOpen());
        ASSERT_FALSE(panel().listSelectionBtn.empty());
        for (size_t i = 0; i < panel().listSelectionBtn.size(); ++i) {
            json box = cmd({{"cmd", "find"}, {"object", itemPath(int(i))}})["rect"]["screen"];
            const float x = (box[0].get<float>() + box[2].get<float>()) / 2;
            const float y = (box[1].get<float>() + box[3].get<float>()) / 2;
            EXPECT_GE(x, 0);
            EXPECT_LE(x, w);
            EXPECT_LE(box[3].get<float>(), h);
            json down = cmd({{"cmd", "pointer"}, {"action", "down"}, {"screen", {x, y}}});
            EXPECT_EQ(down["receiver"], itemPath(int(i)));
            cmd({{"cmd", "pointer"}, {"action", "up"}, {"screen", {w / 2, 10}}});
            frames(2);
        }
    }
}

} // namespace
} // namespace mk
