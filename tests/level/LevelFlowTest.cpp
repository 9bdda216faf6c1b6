// Level pieces that the fixture scenes do not reach: the Mummy special case, the idle hand without
// targets, the selection operations through the current tool, the default settings, the audio calls.
#include "level/GameManager.h"
#include "level/LevelManager.h"
#include "level/SelectionRecords.h"
#include "platform/engine/Engine.h"
#include "platform/storage/Log.h"
#include "platform/storage/PrefStore.h"
#include "platform/views/AudioChannel.h"
#include "platform/views/NullAudioBackend.h"
#include "tools/ToolAction.h"
#include "tools/ToolController.h"
#include "ui/AudioManager.h"

#include <gtest/gtest.h>

namespace mk {
namespace {

// The name equals the path, and a length of 10 seconds is far more than the frames run here, so no
// clip ends by itself during a test.
AudioClipPtr makeClip(const std::string& path) {
    auto c = std::make_shared<AudioClip>();
    c->name = c->path = path;
    c->length = 10;
    return c;
}

// Builds the smallest scene in which a level can run: a game manager, a tool with its action and
// controller, and a level manager that points at the tool. A test calls level() first and then
// drives steps either directly on the level manager or through the tool and a frame.
class LevelFlow : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::setStderr(false);
        // A fresh store for each test, put in place before the GameManager is added because that
        // component writes its default settings into the current store.
        PrefStore::setCurrent(std::make_unique<PrefStore>());
        gm = engine.createObject("GameManager")->addComponent<GameManager>();
        tool = engine.createObject("Tool");
        tool->addComponent<HitBox>();
        action = tool->addComponent<ToolAction>();
        controller = tool->addComponent<ToolController>();
        lm = engine.createObject("LevelManager")->addComponent<LevelManager>();
        lm->tool = Ref<SceneObject>(tool);
    }
    // A level of one stage with `steps` steps of the given tool.
    void level(const std::string& name, int steps, ToolName t = ToolName::Dryer) {
        CharacterData data;
        data.name = name;
        data.listStages.resize(1);
        data.listStages[0].listSteps.resize(size_t(steps));
        for (auto& s : data.listStages[0].listSteps)
            s.toolName = t;
        // The name goes both into the data and into the game manager's selection, so the two agree
        // however the level is looked up. It is also the front part of the stored key: "Alpha"
        // gives "AlphaSelection".
        lm->characterData = data;
        gm->selectedLevelName = name;
    }
    Engine engine;
    // These pointers do not own anything: the objects and components belong to the engine above.
    GameManager* gm = nullptr;
    SceneObject* tool = nullptr;
    ToolAction* action = nullptr;
    ToolController* controller = nullptr;
    LevelManager* lm = nullptr;
};

TEST_F(LevelFlow, MummyStopsTheBugsFromStageOneStepFive) {
    level("Mummy", 6);
    auto* bugs = engine.createObject("Bugs")->addComponent<AudioChannel>();
    bugs->clip = makeClip("Sound/Special/Mummy/Bugs");
    bugs->loop = true;
    bugs->play();
    // Starts two steps short of the limit, so the test sees both sides of it: 3 to 4 must leave
    // the sound alone and 4 to 5 must end it. No frame runs in between, so the stop has to happen
    // inside onStepCompleted() itself.
    lm->step = 3;
    lm->onStepCompleted(); // to step 4: still buzzing
    EXPECT_TRUE(bugs->isPlaying());
    lm->onStepCompleted(); // to step 5
    EXPECT_EQ(lm->step, 5);
    EXPECT_FALSE(bugs->isPlaying());
}

TEST_F(LevelFlow, OtherLevelsKeepTheBugs) {
    level("TheNun", 6);
    auto* bugs = engine.createObject("Bugs")->addComponent<AudioChannel>();
    bugs->clip = makeClip("Sound/Bugs");
    bugs->loop = true;
    bugs->play();
    // The same move from step 4 to step 5 as in the Mummy test; a stop tied to the step number
    // alone would show up here.
    lm->step = 4;
    lm->onStepCompleted();
    EXPECT_TRUE(bugs->isPlaying());
}

TEST_F(LevelFlow, IdleTimeRestartsAtTheLimitEvenWithoutATarget) {
    level("Alpha", 2);
    lm->time_NonActionLimit = 1;
    lm->handTemplate = std::make_shared<TemplateAsset>();
    // 61 frames of 1/60 s make about 1.017 s, just over the limit of 1 s, and the extra frame
    // absorbs rounding in the sum. The idle time must have restarted by then, so it is near 0 and
    // not near 1, and no hand has been hung under the tool.
    for (int i = 0; i < 61; ++i)
        engine.frame(1.0 / 60);
    EXPECT_LT(lm->time_NonAction, 0.1f);
    EXPECT_EQ(tool->childCount(), 0u);
    // A moving tool keeps the idle time at 0.
    tool->setPosition({1, 0, 0});
    engine.frame(1.0 / 60);
    EXPECT_EQ(lm->time_NonAction, 0.0f);
}

TEST_F(LevelFlow, SelectionOperationsFollowTheCurrentTool) {
    level("Alpha", 2);
    // With nothing stored for the level, this writes the full default string, which the rest of
    // the test starts from.
    lm->CreateSelectionStringFinal();
    EXPECT_EQ(PrefStore::current().getString("AlphaSelection"), SelectionRecords::defaultString());
    controller->toolName = ToolName::Eyes;
    // The tool name picks the record that is read. The default record "Eyes:0,:0" has only picture
    // 0 unlocked.
    EXPECT_EQ(lm->GetListUnlocked(), std::vector<int>{0});
    // Only the record of the current tool is replaced; the other nine are written back as they
    // were. The middle field lists the unlocked pictures 0 and 3, and the last field is the
    // picture chosen last, 3.
    lm->CreateToolString("Eyes:,0,3:3");
    EXPECT_EQ(PrefStore::current().getString("AlphaSelection"),
              "Eyes:,0,3:3;Hair:0,:0;Nose:0,:0;Hat:0,:0;Lips:0,:0;EyebrowPencil:0,:0;EyesPencilLine:0,:0;"
              "Lipstick:0,:0;Ear:0,:0;Pencil:0,:0;");
    EXPECT_EQ(lm->GetListUnlocked(), (std::vector<int>{0, 3}));
    EXPECT_EQ(lm->GetIndexLastSelection(), 3);
    // A tool without a record changes nothing, and the string is still written.
    controller->toolName = ToolName::Dryer;
    // Overwrites the stored text behind the level manager's back. The next write brings back the
    // Eyes record from above, which shows that the string is built from the records held in memory
    // and not from a fresh read of the store.
    PrefStore::current().setString("AlphaSelection", "changed elsewhere");
    lm->CreateToolString("Dryer:,5:5");
    EXPECT_EQ(PrefStore::current().getString("AlphaSelection"),
              "Eyes:,0,3:3;Hair:0,:0;Nose:0,:0;Hat:0,:0;Lips:0,:0;EyebrowPencil:0,:0;EyesPencilLine:0,:0;"
              "Lipstick:0,:0;Ear:0,:0;Pencil:0,:0;");
    // With no record for the Dryer, the reads fall back to an empty list and selection 0.
    EXPECT_TRUE(lm->GetListUnlocked().empty());
    EXPECT_EQ(lm->GetIndexLastSelection(), 0);
}

TEST_F(LevelFlow, TwoRaisesInOneFrameGiveOneReport) {
    level("Alpha", 4);
    // Both raises happen before the frame, so the level manager sees one change and moves to step
    // 2, not 3. The second frame brings no new raise and must not deliver the other one late.
    action->lastStep += 2;
    engine.frame(1.0 / 60);
    EXPECT_EQ(lm->step, 2);
    EXPECT_EQ(controller->curStep, 2);
    engine.frame(1.0 / 60);
    EXPECT_EQ(lm->step, 2);
}

// Adding the GameManager to an empty store writes the three switches and two volumes; vibration
// has a switch but no volume.
TEST(GameManagerSettings, FirstLaunchWritesDefaultsLaterLaunchesKeepThem) {
    Log::setStderr(false);
    PrefStore::setCurrent(std::make_unique<PrefStore>());
    Engine engine;
    auto* gm = engine.createObject("GameManager")->addComponent<GameManager>();
    auto& prefs = PrefStore::current();
    for (const char* k : {"Setting_BGMusic", "Setting_SoundEffect", "Setting_Vibrate"})
        EXPECT_EQ(prefs.getString(k), "true");
    EXPECT_EQ(prefs.getFloat("Setting_BGMusicVolume"), 1.0f);
    EXPECT_EQ(prefs.getFloat("Setting_SoundEffectVolume"), 1.0f);
    EXPECT_FALSE(prefs.hasKey("Setting_VibrateVolume"));

    // A store with one setting already made. Each setting is judged by its own switch: music has
    // one, so neither its switch nor its missing volume is written, while the absent sound effect
    // setting still gets its volume of 1.
    PrefStore::setCurrent(std::make_unique<PrefStore>());
    PrefStore::current().setString("Setting_BGMusic", "false");
    gm->createSetting();
    EXPECT_EQ(PrefStore::current().getString("Setting_BGMusic"), "false");
    EXPECT_FALSE(PrefStore::current().hasKey("Setting_BGMusicVolume"));
    EXPECT_EQ(PrefStore::current().getFloat("Setting_SoundEffectVolume"), 1.0f);
}

TEST(GameManagerCatalogue, FallsBackToTheIdOnlyInsideTheList) {
    Log::setStderr(false);
    Engine engine;
    auto* gm = engine.createObject("GameManager")->addComponent<GameManager>();
    gm->charaterDataHolder.listCharacterDatas.resize(2);
    gm->charaterDataHolder.listCharacterDatas[0].name = "A";
    gm->charaterDataHolder.listCharacterDatas[1].name = "B";
    gm->selectedLevelName = "B";
    // The id points at "A" while the name says "B", so this tells which of the two is tried first:
    // the name wins, and the id counts only once the name is not found.
    gm->selectedLevelID = 0;
    EXPECT_EQ(gm->GetCharacterData()->name, "B");
    gm->selectedLevelName = "Gone";
    EXPECT_EQ(gm->GetCharacterData()->name, "A");
    // One below the first index and one past the last of the two entries; both must give null and
    // not a read outside the list.
    for (int id : {-1, 2}) {
        gm->selectedLevelID = id;
        EXPECT_EQ(gm->GetCharacterData(), nullptr) << id;
    }
}

class Audio : public ::testing::Test {
  protected:
    // The GameManager comes first so that the switches are on and the volumes are 1 before the
    // audio manager runs. The music channel is listed first and the effects channel second; the
    // tests expect background music on the former and effects on the latter.
    void SetUp() override {
        Log::setStderr(false);
        PrefStore::setCurrent(std::make_unique<PrefStore>());
        engine.createObject("GameManager")->addComponent<GameManager>();
        SceneObject* root = engine.createObject("AudioManager");
        music = engine.createObject("Music", root)->addComponent<AudioChannel>();
        fx = engine.createObject("Effects", root)->addComponent<AudioChannel>();
        am = root->addComponent<AudioManager>();
        am->listAudioSources = {Ref<AudioChannel>(music), Ref<AudioChannel>(fx)};
        engine.frame(1.0 / 60); // start steps
    }
    Engine engine;
    AudioChannel* music = nullptr;
    AudioChannel* fx = nullptr;
    AudioManager* am = nullptr;
    AudioClipPtr a = makeClip("Sound/A"), b = makeClip("Sound/B");
};

TEST_F(Audio, PreventInterruptKeepsTheSameClipAndSwitchesAnother) {
    am->playSoundEffectPreventInterrupt(a);
    ASSERT_TRUE(fx->isPlaying());
    engine.frame(1.0 / 60);
    // The history of this backend counts the starts, which isPlaying() alone cannot show: a
    // restarted clip would look the same. The cast is checked because the test depends on the
    // backend in use being this one.
    auto* backend = dynamic_cast<NullAudioBackend*>(&AudioBackend::current());
    ASSERT_NE(backend, nullptr);
    size_t plays = backend->history().size();
    am->playSoundEffectPreventInterrupt(a);
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_EQ(backend->history().size(), plays); // not restarted
    am->playSoundEffectPreventInterrupt(b);
    // Another clip takes over at once with exactly one new start. The channel stays without a
    // loop, unlike after playSoundEffect().
    EXPECT_EQ(backend->history().size(), plays + 1);
    EXPECT_EQ(fx->clip, b);
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_FALSE(fx->loop);
}

TEST_F(Audio, LoopingEffectStaysLoopingWhileEffectsAreOff) {
    // The switch is read from the store at the time of the call. While it is off, the channel is
    // still set to loop but stays silent; once it is on, the next call starts the sound.
    PrefStore::current().setString("Setting_SoundEffect", "false");
    am->playSoundEffect(a);
    EXPECT_TRUE(fx->loop);
    EXPECT_FALSE(fx->isPlaying());
    PrefStore::current().setString("Setting_SoundEffect", "true");
    am->playSoundEffect(b);
    EXPECT_TRUE(fx->loop);
    EXPECT_TRUE(fx->isPlaying());
    am->playOneShot(nullptr); // a clip that did not load is skipped
}

TEST_F(Audio, LevelMusicWaitsForTheSwitchAndSetVolumeStores) {
    PrefStore::current().setString("Setting_BGMusic", "false");
    am->changeBackgroundMusic(a);
    // The clip is taken over even though the switch is off, so the next frame after the switch
    // comes on can start it without another call.
    EXPECT_EQ(music->clip, a);
    EXPECT_FALSE(music->isPlaying());
    PrefStore::current().setString("Setting_BGMusic", "true");
    engine.frame(1.0 / 60);
    EXPECT_TRUE(music->isPlaying());
    // The name forms the stored key, here "Setting_BGMusicVolume", and the channel changes in the
    // same call. A name that is not known leaves the volume of the effects at its default.
    am->setVolume("BGMusic", 0.5f);
    EXPECT_EQ(music->volume, 0.5f);
    EXPECT_EQ(PrefStore::current().getFloat("Setting_BGMusicVolume"), 0.5f);
    am->setVolume("Other", 0.1f);
    EXPECT_EQ(PrefStore::current().getFloat("Setting_SoundEffectVolume"), 1.0f);
}

} // namespace
} // namespace mk
