// The body-part effects on the test character (tests/fixtures/character), level by level, through an
// in-process driver: the game scene is loaded as a player enters it, a test-only driver command runs
// one effect as the step's tool would at its end, and `find` reports what the player sees.
//
// Expectation strings: "+path" shown, "-path" hidden, "path=Name" sprite name (empty: no sprite),
// "!path" inactive, "^path" active, "~path=Asset" skeleton shown with that data, "~-path" skeleton
// hidden, "#path=N" N children, "?path" no such object. Paths are below the character's root.
#include <functional>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "character/CharacterBodyPart.h"
#include "content/Step.h"
#include "level/LevelManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Driver.h"
#include "platform/engine/Engine.h"
#include "platform/storage/Log.h"
#include "platform/storage/PrefStore.h"
#include "platform/views/SpriteView.h"
#include "scenes/GameScenes.h"
#include "tools/ToolController.h"

#include "../support/InProcessGame.h"

using nlohmann::json;

namespace mk {
namespace {

// Chosen items of the item steps: index 2 of eyes, lips and noses, 1 of hair, hats, brows and ears,
// 2 of liners and 3 of lipsticks.
constexpr const char* kChosen =
    "Eyes:0,2,:2;Hair:0,1,:1;Nose:0,2,:2;Hat:0,1,:1;Lips:0,2,:2;EyebrowPencil:0,1,:1;"
    "EyesPencilLine:0,2,:2;Lipstick:0,3,:3;Ear:0,1,:1;Pencil:0,:0;";

// One effect as the end of a step: the step is found in the level by its tool (and, for a second step
// of the same tool, its selection type); "replay" completes it as the level-start replay does.
json effectCommand(const json& cmd) {
    // The level, the character and its loaded data must be there before any effect can run, so a
    // command sent before a game scene is open throws here instead of dereferencing a null
    // pointer.
    auto* lm = LevelManager::instance.get();
    auto* body = CharacterBodyPart::instance.get();
    if (!lm || !body || !lm->characterData) throw std::runtime_error("no level or character");
    const std::string name = cmd.at("name").get<std::string>();
    // A command can place itself in two ways. With "tool" the step is looked up and the level's
    // progress is moved to it; with "toolName" just the tool is set and the progress stays. With
    // neither key the effect runs against whatever state the caller has already set.
    if (cmd.contains("tool")) {
        const auto tool = toolNameFromString(cmd["tool"].get<std::string>());
        if (!tool) throw std::runtime_error("unknown tool");
        // Stays empty when the command names no selection, and an empty value matches a step of
        // any selection type in the search below.
        std::optional<Step::SelectionType> sel;
        if (cmd.contains("selection"))
            sel = enumFromName<Step::SelectionType>(cmd["selection"].get<std::string>());
        // Zero doubles as "not found", because stages and steps are counted from 1. The outer loop
        // tests it too, since the break leaves just the inner loop.
        int stage = 0, step = 0;
        const auto& stages = lm->characterData->listStages;
        for (size_t t = 0; t < stages.size() && !stage; ++t)
            for (size_t s = 0; s < stages[t].listSteps.size(); ++s) {
                const Step& st = stages[t].listSteps[s];
                // The first match in level order wins. Where a level has two steps of one tool,
                // such as the Eyes steps of Mermaid, the later one can be reached by giving its
                // selection type.
                if (st.toolName == *tool && (!sel || st.selectionType == *sel)) {
                    // Indices become 1-based numbers here: a match at stages[0].listSteps[2] is
                    // stage 1, step 3.
                    stage = int(t + 1);
                    step = int(s + 1);
                    break;
                }
            }
        if (!stage) throw std::runtime_error("the level has no such step");
        // The level keeps its position in two pairs of fields, with isProgress telling them apart:
        // false goes with stageReprogress and stepReprogress, true with stage and step. The flag
        // and its pair have to be set together.
        if (cmd.value("replay", false)) {
            lm->isProgress = false;
            lm->stageReprogress = stage;
            lm->stepReprogress = step;
        } else {
            lm->isProgress = true;
            lm->stage = stage;
            lm->step = step;
        }
        // What the tool change sets for the step's tool.
        if (ToolController::instance) ToolController::instance->toolName = *tool;
    } else if (cmd.contains("toolName")) {
        // The level's stage and step are left alone here, so an effect run this way works on the
        // step the level has reached by itself.
        if (ToolController::instance)
            ToolController::instance->toolName = *toolNameFromString(cmd["toolName"].get<std::string>());
    }
    // Effects are found by their registered name, so a test can name one in a plain string, and a
    // name that is not registered is reported by the throw below.
    const ComponentType* type = ComponentRegistry::instance().byName("CharacterBodyPart");
    auto op = type->invokables.find(name);
    if (op == type->invokables.end()) throw std::runtime_error("no effect " + name);
    // This has to come after the progress and the tool are set. The same effect gives different
    // looks for different steps: AddEye under a Drag step puts on the chosen eyes, under a None
    // step the level's own.
    op->second(*body);
    return json::object();
}

// One effect to run: its registered name, the tool whose step it ends, and the selection type that
// tells two steps of that tool apart. An empty selection takes the first step with the tool.
struct EffectRun {
    std::string name, tool, selection;
};

// Starts the game in process for each test and reads the character back through driver replies.
// The usual order is open, apply, check; open comes first because it sets the level name that find
// puts into its paths.
class BodyPartEffects : public ::testing::Test, public InProcessGame {
  protected:
    void SetUp() override {
        Driver::addCommand("test.effect", effectCommand);
        startGame(std::string(MAKEOVER_TESTS_DIR) + "/fixtures/character");
    }

    // Enters the level's game scene from the menu with the given selection records.
    void open(const std::string& level, const std::string& selection = kChosen) {
        // Kept for find, which builds its object paths from the level opened last.
        this->level = level;
        cmd({{"cmd", "start"}, {"scene", "MenuScene"}});
        // The records must be stored before the scene loads, as the level is entered with them.
        // The key is the level name plus "Selection", for example PlainSelection, and it is
        // rewritten on each open, so an earlier case's choice for that level does not linger.
        cmd({{"cmd", "prefs.set"}, {"key", level + "Selection"}, {"type", "string"}, {"value", selection}});
        cmd({{"cmd", "load"}, {"scene", "GameScene"}, {"level", level}});
    }

    // Runs the effects one after another on the same character with no frame between them, then
    // one frame before anything is checked. Later effects therefore build on what the earlier ones
    // left.
    void apply(const std::vector<EffectRun>& runs) {
        for (const EffectRun& r : runs) {
            json c{{"cmd", "test.effect"}, {"name", r.name}, {"tool", r.tool}};
            // The key is left out when there is no selection, because effectCommand tries to read
            // a selection type from the key whenever it is present.
            if (!r.selection.empty()) c["selection"] = r.selection;
            cmd(c);
        }
        cmd({{"cmd", "frames"}, {"n", 1}});
    }

    // Hands back the driver's reply as it is, found or not, so that check can decide whether a
    // missing object is the expected result.
    json find(const std::string& path) {
        return driver->handle({{"cmd", "find"}, {"object", "Stage/CharacterHolder/" + level + "/" + path}});
    }

    // Takes one expectation apart and compares it with the object found. For "+Hair/Hair_1=1_Hair"
    // the marker is '+', the path Hair/Hair_1 and the value 1_Hair, so both the visibility and the
    // sprite name are tested.
    void check(const std::string& e) {
        SCOPED_TRACE(e);
        const char kind = e[0];
        // A string without a marker is all path and value: "Beard/Beard_0=Cream" tests the sprite
        // name and says nothing about visibility. The '~' marker is handled separately because a
        // second '-' may follow it.
        std::string rest =
            (kind == '+' || kind == '-' || kind == '!' || kind == '^' || kind == '#' || kind == '?')
                ? e.substr(1)
                : e;
        bool skeleton = false;
        if (kind == '~') {
            skeleton = true;
            rest = e.substr(1);
        }
        // In "~-HairEffect/HairFx_0" the '-' after the tilde asks for a hidden skeleton; it is cut
        // off before the path is read.
        bool skeletonHidden = skeleton && !rest.empty() && rest[0] == '-';
        if (skeletonHidden) rest = rest.substr(1);
        std::string path = rest, value;
        bool hasValue = false;
        // The flag keeps "path=" and "path" apart. The first has an empty value and demands that
        // no sprite is set, the second leaves the name untested.
        if (auto eq = rest.find('='); eq != std::string::npos) {
            path = rest.substr(0, eq);
            value = rest.substr(eq + 1);
            hasValue = true;
        }
        json o = find(path);
        // The default is true here and false in the assertion below, so a reply without an "ok"
        // field fails the check in both cases.
        if (kind == '?') {
            EXPECT_FALSE(o.value("ok", true)) << o.dump();
            return;
        }
        // A failed ASSERT leaves just this call of check, so the caller goes on with its remaining
        // expectations and one run can report several wrong looks.
        ASSERT_TRUE(o.value("ok", false)) << o.dump();
        if (skeleton) {
            ASSERT_TRUE(o.contains("skeleton")) << o.dump();
            // Visibility and data are tested independently: "~-Acnes/Acne_0=Acne" wants a skeleton
            // that is hidden and still carries the Acne data.
            EXPECT_EQ(o["skeleton"]["visible"], !skeletonHidden) << o.dump();
            if (hasValue) {
                EXPECT_EQ(o["skeleton"]["asset"], value) << o.dump();
            }
            return;
        }
        // The active flag is compared before any sprite is asked for, so these two markers also
        // work on objects that draw nothing themselves.
        if (kind == '!' || kind == '^') {
            EXPECT_EQ(o["active"], kind == '^') << o.dump();
            return;
        }
        if (kind == '#') {
            // This marker needs a number after the '='. "#HairEffect/HairFx_0=0" demands that no
            // child is left under the object.
            EXPECT_EQ(o["children"].size(), size_t(std::stoi(value))) << o.dump();
            return;
        }
        ASSERT_TRUE(o.contains("sprite")) << o.dump();
        if (kind == '+' || kind == '-') {
            // This is the renderer's own flag, not whether a parent hides it. The starting look of
            // Plain expects Face_1 hidden and its child Spot_0 shown at the same time.
            EXPECT_EQ(o["sprite"]["visible"], kind == '+') << o.dump();
        }
        if (hasValue) {
            // An object without a sprite reports a null name, not an empty string, so the empty
            // value needs its own comparison.
            if (value.empty())
                EXPECT_TRUE(o["sprite"]["name"].is_null()) << o.dump();
            else
                EXPECT_EQ(o["sprite"]["name"], value) << o.dump();
        }
    }

    // Matches any part of a log line, so callers can give just the piece of the message that
    // matters.
    bool logHas(const std::string& text) {
        json log = driver->handle({{"cmd", "log"}});
        for (const auto& l : log["lines"])
            if (l["text"].get<std::string>().find(text) != std::string::npos) return true;
        return false;
    }

    // One row of a table: the level, the effects in order, and what must be seen afterwards. The
    // selection comes last with a default, so a row names it just when it needs other chosen
    // items, as the blank hat does.
    struct Case {
        std::string level;
        std::vector<EffectRun> runs;
        std::vector<std::string> expect;
        std::string selection = kChosen;
    };

    // Each case opens its level again, so nothing done to a character carries over to the next
    // row, even where several rows use the same level.
    void runCases(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            std::string runs;
            for (const auto& r : c.runs)
                runs += r.name + " ";
            // Names the failing row in the output, for example "Plain: AddHair HairCut2 ", since
            // all rows of a table share the same source line.
            SCOPED_TRACE(c.level + ": " + runs);
            open(c.level, c.selection);
            apply(c.runs);
            for (const auto& e : c.expect)
                check(e);
        }
    }

    std::string level;
};

// With no effects to run, these rows see the character as the scene load left it, one frame later.
// The other tests rely on this look as their starting point.
TEST_F(BodyPartEffects, StartingLook) {
    runCases({
        {"Plain",
         {},
         {"+Hair/Hair_0",
          "+Hair/Hair_0/Hair_0_0",
          "-Hair/Hair_1",
          "-Hair/Hair_2",
          "+Body/Body_0",
          "-Body/Body_1",
          "+Face/Face_0",
          "-Face/Face_1",
          "-Face/Face_3",
          "+Face/Face_1/Spot_0=",
          "+EyeBrow/EyeBrow_0",
          "-EyeBrow/EyeBrow_1",
          "-EyeLash/EyeLash_2",
          "+Mouth/Mouth_0",
          "-Mouth/Mouth_3",
          "-Nose/Nose_2",
          "-EyeBag/EyeBag_1",
          "+EyeIn/EyeIn_0",
          "-EyeIn/EyeIn_1",
          "-EyeIn/EyeIn_1/EyeIn_1_0",
          "-FacePink",
          "-SpecialSign",
          "-MouthOpen",
          "+Mask",
          "+Beard",
          "+Ear/Ear_0"}},
        // The nun keeps every hair look as authored; its single nose look is hidden.
        {"TheNun", {}, {"+Hair/Hair_1", "+Hair/Hair_2", "-Nose/Nose_0", "+Face/Face_1", "-Face/Face_2"}},
        {"Mermaid", {}, {"+Face/Face_0", "+Face/Face_1", "-Face/Face_2", "-Hair/Hair_1"}},
        {"SnowWhite", {}, {"+Nose/Nose_0", "+Nose/Nose_1", "-Nose/Nose_2", "-Face/Face_1"}},
    });
}

// Several rows run an earlier effect so that the later one has something to undo. Hair_1 of Plain
// starts hidden, so hiding it proves something just after AddHair has shown it. Sprite names begin
// with the item index: Hair is chosen as 1 in kChosen, which gives 1_Hair.
TEST_F(BodyPartEffects, Hair) {
    runCases({
        {"Plain",
         {{"HairCut", "Scissors", ""}},
         {"-Hair/Hair_0", "-Hair/Hair_0/Hair_0_0", "-Hair/Hair_0/Hair_0_1", "-Hair/Hair_1"}},
        {"Plain",
         {{"AddHair", "Hair", ""}, {"HairCut2", "Scissors2", ""}},
         {"-Hair/Hair_1", "-Hair/Hair_1/Hair_1_0", "-Hair/Hair_1/Hair_1_1", "+Hair/Hair_0"}},
        {"Avatar", {{"HairWarmer", "HairWarmer", ""}}, {"-Hair/Hair_0", "+Hair/Hair_1"}},
        {"Mummy", {{"HairWarmer", "HairWarmer", ""}}, {"+Hair/Hair_0", "-Hair/Hair_1", "+Hair/Hair_2"}},
        {"Mermaid",
         {{"HairWarmer", "HairWarmer", ""}},
         {"-Hair/Hair_0", "-Hair/Hair_0/Hair_0_0", "+Hair/Hair_1"}},
        {"Plain", {{"HairWarmer", "HairWarmer", ""}}, {"+Hair/Hair_0", "-Hair/Hair_1", "-Hair/Hair_2"}},
        {"Plain",
         {{"Shampoo", "Shampoo", ""}},
         {"~HairEffect/HairFx_0=ShampooGel", "~HairEffect/HairFx_1=ShampooGel",
          "~-HairEffect/HairFx_0/HairFx_0_0"}},
        {"Plain",
         {{"HairBubble", "ShampooComb", ""}},
         {"~-HairEffect/HairFx_0", "~HairEffect/HairFx_0/HairFx_0_0=Bubble",
          "~HairEffect/HairFx_0/HairFx_0_1=Bubble", "~HairEffect/HairFx_1/HairFx_1_0=Bubble"}},
        // The water replaces the bubbles.
        {"Plain",
         {{"HairBubble", "ShampooComb", ""}, {"Shower", "Shower", ""}},
         {"~HairEffect/HairFx_0=Pond", "~HairEffect/HairFx_1=Pond", "#HairEffect/HairFx_0=0",
          "#HairEffect/HairFx_1=0"}},
        {"Plain",
         {{"Shampoo", "Shampoo", ""}, {"DryHairDone", "Dryer", ""}},
         {"~-HairEffect/HairFx_0", "~-HairEffect/HairFx_1", "+Hair/Hair_2", "+Hair/Hair_2/Hair_2_0",
          "-Hair/Hair_1", "-Hair/Hair_1/Hair_1_0", "-Hair/Hair_0/Hair_0_0", "+Hair/Hair_0"}},
        {"SquidGameDoll",
         {{"DryHairDone", "Dryer", ""}},
         {"!Hair/Hair_0", "+Hair/Hair_1", "-Hair/Hair_2", "+Hair/Hair_2/Hair_2_0"}},
        {"Mermaid",
         {{"DryHairDone", "Dryer", ""}},
         {"+Hair/Hair_0", "+Hair/Hair_0/Hair_0_0", "-Hair/Hair_2/Hair_2_0"}},
        {"Wednesday",
         {{"AddHair", "Hair", ""}, {"DryHairDone", "Dryer", ""}},
         {"-Hair/Hair_1", "-Hair/Hair_1/Hair_1_1", "+Hair/Hair_2", "+Hair/Hair_2/Hair_2_0"}},
        {"Plain",
         {{"AddHair", "Hair", ""}},
         {"+Hair/Hair_1=1_Hair", "+Hair/Hair_1/Hair_1_0=1_Hair", "-Hair/Hair_2"}},
        // Two hair looks: the chosen hair goes on the last.
        {"Joker", {{"AddHair", "Hair", ""}}, {"+Hair/Hair_1=1_Hair", "-Hair/Hair_1/Hair_1_0"}},
        {"Wednesday", {{"AddHair", "Hair", ""}}, {"+Hair/Hair_1=Hair_1", "+Hair/Hair_1/Hair_1_1"}},
        {"Plain", {{"AddHat", "Hat", ""}}, {"+Hat=1_Hat"}},
        // The blank hat: shown, with no sprite.
        {"Plain", {{"AddHat", "Hat", ""}}, {"+Hat="}, "Hat:0,:0;"},
    });
}

// The same effect ends on different looks by level: SkinDone shows Face_3 on Plain, Face_1 on
// Mummy and Face_2 on Mermaid, while SnowWhite keeps Face_0 as well. In the pair of Shave and
// BeautyCleanWater, the first hides the beard, so "+Beard" shows that the second brings it back.
TEST_F(BodyPartEffects, FaceAndBody) {
    runCases({
        {"Plain", {{"SkinDone", "Skin", ""}}, {"+Face/Face_3", "-Face/Face_0", "+Body/Body_0"}},
        {"Mummy", {{"SkinDone", "Skin", ""}}, {"+Face/Face_1", "-Face/Face_0", "-Face/Face_3"}},
        {"Mermaid", {{"SkinDone", "Skin", ""}}, {"+Face/Face_2", "-Face/Face_0"}},
        {"SnowWhite", {{"SkinDone", "Skin", ""}}, {"+Face/Face_1", "+Face/Face_0"}},
        {"SilverZombie",
         {{"SkinDone", "Skin", ""}},
         {"+Face/Face_3", "-Face/Face_0", "+Body/Body_1", "-Body/Body_0"}},
        {"Plain", {{"FaceColoring", "Blusher", ""}}, {"+FacePink"}},
        {"Plain",
         {{"Mask", "Mask", ""}},
         {"-Mask", "-Obstacles", "+Body/Body_2", "-Body/Body_1", "-Ear/Ear_0", "-Face/Face_3"}},
        {"Mermaid",
         {{"Mask", "Mask", ""}},
         {"-Mask", "+Obstacles", "+Body/Body_2", "+Face/Face_3", "+Ear/Ear_0"}},
        {"Plain",
         {{"Shave", "Shave", ""}, {"BeautyCleanWater", "BeautyCleaningWater", ""}},
         {"+Face/Face_1/Spot_0=BeautyCleanWater", "+Face/Face_1/Spot_2=BeautyCleanWater", "+Beard",
          "+EyeLash/EyeLash_0"}},
        {"Joker",
         {{"BeautyCleanWater", "BeautyCleaningWater", ""}},
         {"-EyeLash/EyeLash_0", "+EyeLash/EyeLash_1"}},
        {"Plain",
         {{"BeautyCleanWater", "BeautyCleaningWater", ""}, {"Brush2", "Brush2", ""}},
         {"+Face/Face_0", "-Face/Face_1", "+Face/Face_1/Spot_0=", "-EyeBrow/EyeBrow_0", "+EyeBrow/EyeBrow_1",
          "-EyeLash/EyeLash_0"}},
        {"TheNun",
         {{"Brush2", "Brush2", ""}},
         {"+EyeBrow/EyeBrow_0", "-EyeBrow/EyeBrow_1", "-EyeLash/EyeLash_0"}},
        {"Annabelle",
         {{"Brush2", "Brush2", ""}},
         {"~-Acnes/Acne_0=Acne", "~-Acnes/Acne_1", "+EyeBrow/EyeBrow_0"}},
        {"Plain",
         {{"Syringe2", "Syringe2", ""}},
         {"-Face/Face_0", "+Face/Face_1", "-Ear/Ear_0/Ear_0_L", "+Ear/Ear_1/Ear_1_L", "+Ear/Ear_1/Ear_1_R",
          "-Body/Body_0", "-Body/Body_0/Body_0_Detail", "+Body/Body_1", "-Mouth/Mouth_0", "+Mouth/Mouth_1"}},
        {"Plain", {{"Needle", "Needle", ""}}, {"+Needle/Needle_0", "+Needle/Needle_1", "+Needle/Needle_2"}},
        {"Plain",
         {{"Needle", "Needle", ""}, {"JossStick", "JossStick", ""}},
         {"-Needle/Needle_0", "-Needle/Needle_2", "+Face/Face_0"}},
        {"KoreaZombie", {{"JossStick", "JossStick", ""}}, {"-Face/Face_0", "+Face/Face_1"}},
        {"SoldierZombie", {{"JossStick", "JossStick", ""}}, {"+Face/Face_3", "-Body/Body_0", "+Body/Body_1"}},
        {"Plain",
         {{"ShavingCream", "ShavingCream", ""}},
         {"-Beard", "Beard/Beard_0=Cream", "Beard/Beard_1=Cream", "+Mouth/Mouth_0"}},
        {"Plain", {{"Shave", "Shave", ""}}, {"-Beard", "Beard/Beard_0=", "-Mouth/Mouth_0", "+Mouth/Mouth_1"}},
    });
}

// On the witch the body, face, mouth, nose, ears and hair all turn to their third look, index 2.
// BranchesOnTheNumberOfLooks covers the same character when some of those third looks are gone.
TEST_F(BodyPartEffects, HolyWater) {
    runCases({
        {"TheWitch",
         {{"DrinkHolyWater", "WaterMagic", ""}},
         {"-Body/Body_0",  "-Body/Body_1",   "+Body/Body_2",   "-Face/Face_0",       "-Face/Face_1",
          "+Face/Face_2",  "-Mouth/Mouth_0", "-Mouth/Mouth_1", "+Mouth/Mouth_2",     "-Nose/Nose_0",
          "-Nose/Nose_1",  "+Nose/Nose_2",   "-Ear/Ear_0",     "-Ear/Ear_1",         "+Ear/Ear_2",
          "-Hair/Hair_0",  "-Hair/Hair_1",   "+Hair/Hair_2",   "!EyeBall/EyeBall_0", "^EyeBall/EyeBall_1",
          "+EyeIn/EyeIn_0"}},
        {"Plain",
         {{"DrinkHolyWater", "WaterMagic", ""}},
         {"+Mouth/Mouth_0", "+Body/Body_1", "-Body/Body_0", "+Face/Face_1", "-Face/Face_0", "+FaceDirty",
          "-EyeLash/EyeLash_0", "-EyeIn/EyeIn_0", "+EyeIn/EyeIn_1", "-EyeBall/EyeBall_0", "-EyeBag/EyeBag_0",
          "+EyeBag/EyeBag_1", "+EyeBag/EyeBag_2"}},
        // Each drink moves the face on by one skin.
        {"Plain",
         {{"DrinkHolyWater", "WaterMagic", ""}, {"DrinkHolyWater", "WaterMagic", ""}},
         {"-Face/Face_0", "-Face/Face_1", "+Face/Face_2"}},
        // With the first two skins hidden the face stays, the other rules still apply.
        {"Plain",
         {{"SkinDone", "Skin", ""}, {"DrinkHolyWater", "WaterMagic", ""}},
         {"-Face/Face_0", "-Face/Face_1", "-Face/Face_2", "+Face/Face_3", "+Body/Body_1", "-EyeIn/EyeIn_0"}},
        {"Wednesday", {{"DrinkHolyWater", "WaterMagic", ""}}, {"+Mouth/Mouth_1", "+Face/Face_1"}},
        {"Avatar",
         {{"DrinkHolyWater", "WaterMagic", ""}},
         {"+Mouth/Mouth_3", "+Hair/Hair_2", "+Face/Face_1"}},
        {"SnowWhite",
         {{"DrinkHolyWater", "WaterMagic", ""}},
         {"-Mouth/Mouth_1", "-Mouth/Mouth_1/Lip_1", "+Mouth/Mouth_2", "-Nose/Nose_0", "-Nose/Nose_1",
          "+Nose/Nose_2", "-Face/Face_0", "-Face/Face_1", "+Face/Face_2", "-Ear/Ear_0/Ear_0_L",
          "-Ear/Ear_1/Ear_1_R", "+EyeIn/EyeIn_0", "+EyeBall/EyeBall_0"}},
        {"Mummy",
         {{"DrinkHolyWater", "WaterMagic", ""}},
         {"+EyeIn/EyeIn_0", "-EyeIn/EyeIn_1", "+EyeBall/EyeBall_0"}},
    });
}

// Which look receives the chosen item depends on the level: the lips go on Mouth_0 for Plain,
// Mouth_1 for SnowWhite and Mouth_3 for Avatar. The item follows from kChosen, so index 2 for Lips
// gives 2_Lips and index 3 for Lipstick gives 3_Lipstick.
TEST_F(BodyPartEffects, MouthNoseAndEars) {
    runCases({
        {"Plain",
         {{"BrushTeeth", "BrushTeeth", ""}},
         {"+Mouth/Mouth_2", "-Mouth/Mouth_1", "-Mouth/Mouth_0", "-Mouth/Mouth_3"}},
        {"Mermaid",
         {{"BrushTeeth", "BrushTeeth", ""}},
         {"-Mouth/Mouth_3", "+Mouth/Mouth_2", "-Mouth/Mouth_1", "-Mouth/Mouth_0"}},
        {"TheWitch",
         {{"BrushTeeth", "BrushTeeth", ""}},
         {"+Mouth/Mouth_3", "-Mouth/Mouth_2", "-Mouth/Mouth_0"}},
        {"TheNun",
         {{"BrushTeeth", "BrushTeeth", ""}},
         {"+Mouth/Mouth_1", "-Mouth/Mouth_2", "-Mouth/Mouth_0"}},
        {"KoreaZombie", {{"BrushTeeth", "BrushTeeth", ""}}, {"+Mouth/Mouth_1", "-Mouth/Mouth_0"}},
        {"Plain",
         {{"LipStickDone", "Lipstick", ""}},
         {"+Mouth/Mouth_3=3_Lipstick", "+Mouth/Mouth_0=Mouth_0"}},
        {"Plain", {{"AddLip", "Lips", ""}}, {"+Mouth/Mouth_0=2_Lips", "+Mouth/Mouth_0/Lip_0=Lip_0"}},
        {"SnowWhite",
         {{"AddLip", "Lips", ""}},
         {"-Mouth/Mouth_0", "-Mouth/Mouth_0/Lip_0", "+Mouth/Mouth_1=2_Lips", "+Mouth/Mouth_1/Lip_1=2_Lips"}},
        {"Avatar", {{"AddLip", "Lips", ""}}, {"+Mouth/Mouth_3=2_Lips", "-Mouth/Mouth_2"}},
        {"Mermaid", {{"AddLip", "Lips", ""}}, {"-Mouth/Mouth_0", "+Mouth/Mouth_1=Mouth_1"}},
        {"Plain", {{"AddNose", "Nose", ""}}, {"+Nose/Nose_0=2_Nose", "-Nose/Nose_1"}},
        {"SnowWhite", {{"AddNose", "Nose", ""}}, {"+Nose/Nose_1=2_Nose", "+Nose/Nose_0=Nose_0"}},
        {"TheNun", {{"AddNose", "Nose", ""}}, {"+Nose/Nose_0=2_Nose"}},
        // The sprites wait hidden until the snaps show them.
        {"Plain", {{"importEarSprite", "Ear", ""}}, {"-Ear/Ear_0/Ear_0_L=1_Ear", "-Ear/Ear_0/Ear_0_R=1_Ear"}},
        {"Plain",
         {{"AddEar", "Ear", ""}},
         {"+Ear/Ear_0/Ear_0_L=1_Ear", "+Ear/Ear_0/Ear_0_R=1_Ear", "+Ear/Ear_0"}},
    });
}

// Eyes come in two kinds of step: Drag takes the chosen item, None has no reward. The import sets
// the sprites but leaves them hidden until AddEye. Mermaid carries them on the Ball children,
// Avatar on Eye_L and Eye_R directly. The Avatar row without an import shows that AddEye also sets
// the sprites itself.
TEST_F(BodyPartEffects, Eyes) {
    runCases({
        {"Mermaid",
         {{"importEyeSprite", "Eyes", "Drag"}},
         {"-EyeBall/EyeBall_1/Eye_L/Ball_L=2_Eyes", "-EyeBall/EyeBall_1/Eye_R/Ball_R=2_Eyes",
          "-EyeBall/EyeBall_1/Eye_L", "-EyeBall/EyeBall_1/Eye_R"}},
        {"Avatar",
         {{"importEyeSprite", "Eyes", "Drag"}},
         {"-EyeBall/EyeBall_1/Eye_L=2_Eyes", "-EyeBall/EyeBall_1/Eye_R=2_Eyes"}},
        {"Mermaid",
         {{"importEyeSprite", "Eyes", "Drag"}, {"AddEye", "Eyes", "Drag"}},
         {"+EyeBall/EyeBall_1/Eye_L/Ball_L=2_Eyes", "+EyeBall/EyeBall_1/Eye_R/Ball_R=2_Eyes",
          "+EyeBall/EyeBall_1/Eye_L", "+EyeBall/EyeBall_1/Eye_R"}},
        {"Avatar",
         {{"AddEye", "Eyes", "Drag"}},
         {"+EyeBall/EyeBall_1/Eye_L=2_Eyes", "+EyeBall/EyeBall_1/Eye_R=2_Eyes"}},
        // Without a reward the level's own eyes are switched on.
        {"SilverZombie", {{"AddEye", "Eyes", "None"}}, {"-EyeBall/EyeBall_0", "+EyeBall/EyeBall_1"}},
        {"Mermaid",
         {{"AddEye", "Eyes", "None"}},
         {"-EyeBall/EyeBall_0", "-EyeBall/EyeBall_1", "-EyeIn/EyeIn_0", "+EyeIn/EyeIn_1",
          "+EyeBall/EyeBall_1/Eye_L/Ball_L", "+EyeBall/EyeBall_1/Eye_R/Ball_R=Ball_R"}},
        {"TheNun",
         {{"AddEye", "Eyes", "None"}},
         {"+EyeBall/EyeBall_1/Eye_L", "+EyeBall/EyeBall_1/Eye_R", "+EyeBall/EyeBall_1/Eye_L/Ball_L",
          "+EyeBall/EyeBall_1/Eye_R/Ball_R", "+EyeBall/EyeBall_0"}},
        {"Plain", {{"EyeDrop", "EyesDrop", ""}}, {"+EyeBall/EyeBall_Drop"}},
        {"Plain", {{"EyeBrow", "EyebrowPencil", ""}}, {"+EyeBrow/EyeBrow_1=1_EyebrowPencil"}},
        // A brush step has no items: the last brow shows its authored sprite.
        {"Plain", {{"EyeBrow", "SkinBrush", ""}}, {"+EyeBrow/EyeBrow_1=EyeBrow_1"}},
        {"Plain",
         {{"EyeLiner", "EyesPencilLine", ""}},
         {"+EyeLash/EyeLash_1=2_EyesPencilLine", "-EyeLash/EyeLash_2"}},
        // A single lash look takes the liner.
        {"Mummy", {{"EyeLiner", "EyesPencilLine", ""}}, {"+EyeLash/EyeLash_0=2_EyesPencilLine"}},
        {"Plain", {{"Mascara", "Mascara", ""}}, {"+EyeLash/EyeLash_2=EyeLash_2"}},
    });
}

// Plain has both kinds of Eyes step, but AddEye does nothing for this level except log. The
// message depends on the selection type, and the eyes must look as they did at the start.
TEST_F(BodyPartEffects, EyesOfALevelWithoutEyeBranchChangeNothing) {
    for (const char* selection : {"Drag", "None"}) {
        open("Plain");
        apply({{"AddEye", "Eyes", selection}});
        EXPECT_TRUE(
            logHas(std::string(selection) == "Drag" ? "Eye object missing!" : "Eye complete not scripted!"));
        for (const char* e :
             {"+EyeBall/EyeBall_0", "-EyeBall/EyeBall_1", "-EyeBall/EyeBall_1/Eye_L/Ball_L=Ball_L"})
            check(e);
    }
}

// The branches that count looks, on characters changed after they were made.
TEST_F(BodyPartEffects, BranchesOnTheNumberOfLooks) {
    // A nun with two nose looks takes the chosen nose on the second.
    open("TheNun");
    SceneObject* nose = CharacterBodyPart::instance->nose.get();
    // The object is the parent of the look created next, so the test stops here if the character
    // has no nose part.
    ASSERT_TRUE(nose);
    // The new look is made hidden, so finding it shown afterwards proves that AddNose switched it
    // on. With its single authored look, the nun gets the chosen nose on Nose_0 instead.
    engine.createObject("Nose_1", nose)->addComponent<SpriteView>()->setVisible(false);
    apply({{"AddNose", "Nose", ""}});
    check("+Nose/Nose_1=2_Nose");
    check("-Nose/Nose_0");

    // A witch with two looks of face, hair, ears and nose turns to the second ones.
    open("TheWitch");
    // Fetched after open, because opening a level brings in a new character and a pointer taken
    // before would belong to the previous one.
    auto* body = CharacterBodyPart::instance.get();
    // Detaching child 2, the third look, leaves each of these parts with looks 0 and 1. That moves
    // DrinkHolyWater to its branch for two looks.
    for (const auto* part : {&body->face, &body->hair, &body->ear, &body->nose})
        (*part)->child(2)->setParent(nullptr);
    apply({{"DrinkHolyWater", "WaterMagic", ""}});
    for (const char* e : {"-Face/Face_0", "+Face/Face_1", "-Hair/Hair_0", "+Hair/Hair_1", "-Ear/Ear_0",
                          "+Ear/Ear_1", "-Nose/Nose_0", "-Nose/Nose_1", "!EyeBall/EyeBall_0"})
        check(e);
}

// A character that lacks what an effect addresses: the effect stops at that point and says where;
// the next effect still works.
TEST_F(BodyPartEffects, MissingLooksStopTheEffectAndTheGameGoesOn) {
    open("Sparse");
    check("-Face/Face_0"); // a part with a single look starts with it hidden
    check("+Hair/Hair_0");
    check("-Hair/Hair_1");
    apply({{"Syringe2", "Syringe2", ""}});
    // The face has one child, so index 1 is out of range. The message names the effect, the
    // character, the level and the part with its index, which is what someone fixing the
    // character's data needs.
    EXPECT_TRUE(logHas(
        "CharacterBodyPart.Syringe2: character \"Sparse\" (level \"Sparse\"): face[1] is missing (Face "
        "has 1 child); the effect stops here"));
    // The hair changes up to the missing hair effects, then the effect stops.
    apply({{"DryHairDone", "Dryer", ""}});
    // What the effect changed before it stopped is kept and not rolled back: the hair is already
    // switched when the missing hairEffect part is reached.
    check("+Hair/Hair_1");
    check("-Hair/Hair_0");
    check("-Hair/Hair_0/Hair_0_0");
    EXPECT_TRUE(
        logHas("CharacterBodyPart.DryHairDone: character \"Sparse\" (level \"Sparse\"): the part hairEffect "
               "is missing; the effect stops here"));
    apply({{"Mask", "Mask", ""}});
    EXPECT_TRUE(
        logHas("CharacterBodyPart.Mask: character \"Sparse\" (level \"Sparse\"): the part mask is missing"));
    // Runs on for ten frames after three stopped effects and then asks for the scene, to show that
    // the game is still in the level and has not dropped out of it.
    cmd({{"cmd", "frames"}, {"n", 10}});
    EXPECT_EQ(cmd({{"cmd", "state"}})["scene"], "GameScene");
}

// The record chooses hair item 7 while Plain has 4 hair items, so the index is pulled back to the
// last one, 4 - 1 = 3, and the sprite becomes 3_Hair.
TEST_F(BodyPartEffects, ChosenIndexIsClampedAndMissingItemsKeepTheAuthoredSprite) {
    open("Plain", "Hair:0,1,:7;Lips:0,:0;");
    apply({{"AddHair", "Hair", ""}});
    check("+Hair/Hair_1=3_Hair");
    EXPECT_TRUE(
        logHas("chosen item 7 lies outside the 4 items of SelectableItems/Plain/Hair/Sprite; using item 3"));
    // Joker has no lip or ear items: the lips keep their sprite, the ears are still shown.
    open("Joker");
    // Reopening with the default choices asks for lips 2 and ear 1, neither of which Joker has.
    // Both effects must still finish: a missing item costs the new sprite, not the showing of the
    // part.
    apply({{"AddLip", "Lips", ""}, {"AddEar", "Ear", ""}});
    check("+Mouth/Mouth_0=Mouth_0");
    check("+Ear/Ear_0/Ear_0_L=Ear_0_L");
    EXPECT_TRUE(logHas("No sprite loaded in path: SelectableItems/Joker/Ear/Sprite"));
}

// The effects replayed at level start give the look that playing the same steps gave: the play run
// completes each step through the level (the step finisher, the tool change) and runs each item
// step's first-snap import as the snaps do; the replay run completes the same steps in order as the
// level-start replay does.
TEST_F(BodyPartEffects, ReplayGivesTheLookOfPlay) {
    // (step tool, effects in play, effect in replay)
    struct Played {
        // The play list can hold more than the replay: for Ear and the first Eyes step the import
        // runs before the effect, while the replay has to reach the same look from the final
        // effect alone.
        const char* tool;
        std::vector<std::string> play;
        std::string replay;
    };
    // The order must be that of Mermaid's own steps, because the replay below works out stage and
    // step by counting through this list. Eyes appears twice, once with the import and once
    // without it.
    const std::vector<Played> steps{
        {"Shampoo", {"Shampoo"}, "Shampoo"},
        {"ShampooComb", {"HairBubble"}, "HairBubble"},
        {"Shower", {"Shower"}, "Shower"},
        {"Dryer", {"DryHairDone"}, "DryHairDone"},
        {"Scissors", {"HairCut"}, "HairCut"},
        {"HairWarmer", {"HairWarmer"}, "HairWarmer"},
        {"Scissors2", {"HairCut2"}, "HairCut2"},
        {"Hair", {"AddHair"}, "AddHair"},
        {"Hat", {"AddHat"}, "AddHat"},
        {"Mask", {"Mask"}, "Mask"},
        {"BeautyCleaningWater", {"BeautyCleanWater"}, "BeautyCleanWater"},
        {"Brush2", {"Brush2"}, "Brush2"},
        {"Skin", {"SkinDone"}, "SkinDone"},
        {"Blusher", {"FaceColoring"}, "FaceColoring"},
        {"ShavingCream", {"ShavingCream"}, "ShavingCream"},
        {"Shave", {"Shave"}, "Shave"},
        {"Needle", {"Needle"}, "Needle"},
        {"JossStick", {"JossStick"}, "JossStick"},
        {"Syringe2", {"Syringe2"}, "Syringe2"},
        {"WaterMagic", {"DrinkHolyWater"}, "DrinkHolyWater"},
        {"BrushTeeth", {"BrushTeeth"}, "BrushTeeth"},
        {"Lipstick", {"LipStickDone"}, "LipStickDone"},
        {"Lips", {"AddLip"}, "AddLip"},
        {"Nose", {"AddNose"}, "AddNose"},
        {"Ear", {"importEarSprite", "AddEar"}, "AddEar"},
        {"Eyes", {"importEyeSprite", "AddEye"}, "AddEye"},
        {"EyesDrop", {"EyeDrop"}, "EyeDrop"},
        {"EyebrowPencil", {"EyeBrow"}, "EyeBrow"},
        {"EyesPencilLine", {"EyeLiner"}, "EyeLiner"},
        {"Mascara", {"Mascara"}, "Mascara"},
        {"SkinBrush", {"EyeBrow"}, "EyeBrow"},
        {"Eyes", {"AddEye"}, "AddEye"},
    };
    const std::string root = "Stage/CharacterHolder/Mermaid";

    open("Mermaid");
    for (const auto& s : steps) {
        SCOPED_TRACE(s.tool);
        // Uses the "toolName" form, so the effect sees the stage and step that the level itself
        // has reached. Giving "tool" would overwrite that progress and defeat the purpose of the
        // play run.
        for (const auto& e : s.play)
            cmd({{"cmd", "test.effect"}, {"name", e}, {"toolName", s.tool}});
        // Finishes the step through the level's own button, after the effect has been applied, so
        // that the level moves on to the next step and tool by itself.
        cmd({{"cmd", "tap"}, {"object", "Canvas/FinishStep"}});
        // Gives the change of step time to run through before the next effect relies on the new
        // position.
        cmd({{"cmd", "wait"}, {"seconds", 2.5}});
    }
    // The tree and the state must be taken now, as the next open replaces this character and its
    // progress.
    json played = cmd({{"cmd", "tree"}, {"object", root}});
    json state = cmd({{"cmd", "state"}});

    open("Mermaid");
    // Step starts at 0 because the loop counts up before using it, which makes the first entry
    // stage 1, step 1.
    int stage = 1, step = 0;
    auto* lm = LevelManager::instance.get();
    ASSERT_TRUE(lm);
    for (const auto& s : steps) {
        // Rolls over at the end of a stage: if a stage had 8 steps, the ninth entry would give 9 >
        // 8 and become step 1 of the next stage. It advances one stage at a time, so it counts on
        // each stage having at least one step.
        if (++step > lm->stepCount(stage)) {
            ++stage;
            step = 1;
        }
        // These are the fields that the "replay" option of the command sets. They are written
        // directly here because a search by tool would find the first Eyes step both times.
        lm->isProgress = false;
        lm->stageReprogress = stage;
        lm->stepReprogress = step;
        ToolController::instance->toolName = *toolNameFromString(s.tool);
        // Sent with neither "tool" nor "toolName", so the command keeps the progress and the tool
        // that were just set.
        cmd({{"cmd", "test.effect"}, {"name", s.replay}});
    }
    cmd({{"cmd", "frames"}, {"n", 1}});
    json replayed = cmd({{"cmd", "tree"}, {"object", root}});
    // Drops the driver's status field, which sits beside the root node's own fields, so that just
    // the tree is compared.
    played.erase("ok");
    replayed.erase("ok");
    // The end screen moves and shrinks the finished character; the looks are what must agree.
    std::function<void(json&)> lookOnly = [&](json& n) {
        // Erasing a key that is absent does nothing, so nodes without these fields pass through. A
        // node without "children" gains a null entry from the lookup below, in both trees alike,
        // and the loop over it is empty.
        n.erase("position");
        n.erase("localPosition");
        n.erase("scale");
        for (auto& c : n["children"])
            lookOnly(c);
    };
    lookOnly(played);
    lookOnly(replayed);
    // Compares everything left in the two trees, names and nesting included, so any single look
    // that the replay gets wrong fails the test.
    EXPECT_EQ(played, replayed);
    // The chosen eyes and lipstick are on the character in both.
    check("+EyeBall/EyeBall_1/Eye_L/Ball_L=2_Eyes");
    // Read from the replayed character, and valid for the played one because the trees were equal.
    // Without these two checks the runs could also agree by both leaving the character unchanged.
    check("+Mouth/Mouth_3=3_Lipstick");
    // The play run really went through the level's steps.
    EXPECT_EQ(state["level"]["stage"], 4) << state.dump();
}

} // namespace
} // namespace mk
