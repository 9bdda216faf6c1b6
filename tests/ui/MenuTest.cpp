// Menu pieces the menu scene's scenarios do not reach: version comparison, level order parsing, the
// play walk on an empty or stale list, thunder without clips, a level button with a stray name, the
// settings controls against the audio player, and the UI layout (anchors, canvas scaler, drags handed
// to a scroll list).
#include "level/GameManager.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasScaler.h"
#include "platform/engine/Engine.h"
#include "platform/storage/Log.h"
#include "platform/storage/PrefStore.h"
#include "platform/views/AudioChannel.h"
#include "platform/views/Button.h"
#include "platform/views/ScrollView.h"
#include "platform/views/Slider.h"
#include "platform/views/UiImage.h"
#include "ui/AudioManager.h"
#include "ui/MenuBtn.h"
#include "ui/MenuCharacter.h"
#include "ui/MenuUIController.h"
#include "ui/ToggleSwitch.h"
#include "ui/VolumeSlider.h"

#include <gtest/gtest.h>

namespace mk {
namespace {

// The tests drive the engine by hand in steps of a sixtieth of a second, so nothing advances
// between two calls of frame.
constexpr double kFrame = 1.0 / 60;

// There are three outcomes: true or false when both texts are plain decimals, and nullopt when
// either one is not. "2" needs no point, while "1.5.3", "1,6", a leading space or a lone "."
// cannot be compared. The app's own version is held to the same rule, as "1.5.0" shows.
TEST(MenuVersion, ComparesPlainDecimalsOnlyAndNeverFails) {
    struct Case {
        const char* app;
        const char* remote;
        std::optional<bool> newer;
    } cases[] = {
        {"1.5", "1.6", true},         {"1.5", "1.5", false},          {"1.5", "1.4", false},
        {"1.0", "2", true},           {"1.5", "1.5.3", std::nullopt}, {"1.5", "", std::nullopt},
        {"1.5", "1,6", std::nullopt}, {"1.5", " 1.6", std::nullopt},  {"1.5", "v1.6", std::nullopt},
        {"1.5", "-2", std::nullopt},  {"1.5", ".", std::nullopt},     {"1.5.0", "1.6", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameManager::isNewerVersion(c.app, c.remote), c.newer) << c.app << " vs " << c.remote;
}

// Commas and line breaks both separate entries. In the second text the carriage return is trimmed
// off "TheNun", and the doubled line break at the end adds no empty entry.
TEST(MenuOrder, SplitsTrimsAndDropsEmptyEntries) {
    using V = std::vector<std::string>;
    EXPECT_EQ(MenuCharacter::splitOrder(" Mermaid , TheNun,, Ghost "), (V{"Mermaid", "TheNun", "Ghost"}));
    EXPECT_EQ(MenuCharacter::splitOrder("Mermaid\nTheNun\r\n\n"), (V{"Mermaid", "TheNun"}));
    EXPECT_EQ(MenuCharacter::splitOrder(""), V{});
    EXPECT_EQ(MenuCharacter::splitOrder(" , ,"), V{});
}

class Menu : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::setStderr(false);
        // The current store is shared by the whole process, so each test puts in a new one.
        // Otherwise a key such as "CDone" would carry over into the next test.
        PrefStore::setCurrent(std::make_unique<PrefStore>());
        gm = engine.createObject("GameManager")->addComponent<GameManager>();
        menu = engine.createObject("MenuUI")->addComponent<MenuUIController>();
        engine.frame(kFrame);
    }
    Engine engine;
    GameManager* gm = nullptr;
    MenuUIController* menu = nullptr;
};

// The checks that nothing loads must come before the one call that does load: no frame runs in
// this test to take up a pending load, so the flag would stay set for them.
TEST_F(Menu, PlayWithNoLevelsOrOnlyFinishedOnesLoadsNothing) {
    gm->listLevelName.clear();
    gm->loadLastLevel();
    EXPECT_FALSE(engine.sceneLoadPending());

    gm->listLevelName = {"A", "B", "C"};
    for (const char* l : {"A", "B", "C"})
        PrefStore::current().setInt(std::string(l) + "Done", 1);
    // The last level played is not in the list and every listed level is done, so the walk has
    // neither a starting place nor a level to stop at, and must still end.
    PrefStore::current().setString("LastLevelName", "Gone");
    gm->loadLastLevel();
    EXPECT_FALSE(engine.sceneLoadPending());
    // An index past the list is no trouble either.
    gm->checkLastLevelDone("B", 7);
    EXPECT_FALSE(engine.sceneLoadPending());
    // Now C is the one unfinished level. Even from an unknown name and index -1 the walk must
    // settle on it, with its own list index 2 as the id.
    PrefStore::current().setInt("CDone", 0);
    gm->checkLastLevelDone("Gone", -1);
    EXPECT_TRUE(engine.sceneLoadPending());
    EXPECT_EQ(gm->selectedLevelName, "C");
    EXPECT_EQ(gm->selectedLevelID, 2);
}

// Two strikes are made, so an index that moved on with an empty list would show up as something
// other than 0.
TEST_F(Menu, ThunderWithoutClipsPlaysNothing) {
    ASSERT_TRUE(menu->listThunderSound.empty());
    menu->thunderStrike();
    menu->thunderStrike();
    EXPECT_TRUE(menu->thunderPlayed.empty());
    EXPECT_EQ(menu->indexSoundThunder, 0);
}

// The id is read from the object's name at each press, which is why renaming the object to "12"
// takes effect at once. A name that is no number leaves the id at 4, yet the level name is still
// taken over.
TEST_F(Menu, ALevelButtonWithAStrayNameKeepsTheId) {
    SceneObject* b = engine.createObject("not-a-number");
    auto* btn = b->addComponent<MenuBtn>();
    btn->levelName = "Mermaid";
    gm->selectedLevelID = 4;
    btn->onPointerDown({});
    EXPECT_EQ(gm->selectedLevelID, 4);
    EXPECT_EQ(gm->selectedLevelName, "Mermaid");
    b->setName("12");
    btn->onPointerDown({});
    EXPECT_EQ(gm->selectedLevelID, 12);
}

// A clip without sound data. Its length of 10 far outlasts the few frames of a test, so a sound
// that stops was stopped by the settings and did not run out.
AudioClipPtr clip(const std::string& path) {
    auto c = std::make_shared<AudioClip>();
    c->name = c->path = path;
    c->length = 10;
    return c;
}

class SettingsControls : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::setStderr(false);
        PrefStore::setCurrent(std::make_unique<PrefStore>());
        engine.createObject("GameManager")->addComponent<GameManager>();
        SceneObject* root = engine.createObject("AudioManager");
        music = engine.createObject("Music", root)->addComponent<AudioChannel>();
        fx = engine.createObject("Effects", root)->addComponent<AudioChannel>();
        am = root->addComponent<AudioManager>();
        // The order matters: music is first and effects second, and the tests expect the "BGMusic"
        // slider to act on the first and playSoundEffect to use the second.
        am->listAudioSources = {Ref<AudioChannel>(music), Ref<AudioChannel>(fx)};
        engine.frame(kFrame);
    }
    // A volume slider under a parent of that name.
    Slider* slider(const std::string& parent) {
        // The parent's name picks the preference key: under "Other" it is "Setting_OtherVolume".
        // The row must therefore be named before the slider is placed in it.
        SceneObject* row = engine.createObject(parent);
        SceneObject* n = engine.createObject("Volume", row);
        auto* s = n->addComponent<Slider>();
        auto* v = n->addComponent<VolumeSlider>();
        v->volumeSlider = Ref<Slider>(s);
        connections.push_back(
            s->valueChanged.connect([v](float) { v->updateVolumeValue(); })); // as bound in the scenes
        return s;
    }
    Engine engine;
    AudioChannel* music = nullptr;
    AudioChannel* fx = nullptr;
    AudioManager* am = nullptr;
    // Declared after the engine, so the connections are destroyed before it, while the sliders
    // they refer to still exist.
    std::vector<Connection> connections;
};

TEST_F(SettingsControls, AVolumeSliderUnderAnotherNameReadsItsKeyAndStoresNothing) {
    auto& prefs = PrefStore::current();
    prefs.setFloat("Setting_OtherVolume", 0.3f);
    // Taken after the test's own key is written, so a later difference can come only from the
    // slider.
    auto keys = prefs.keys();
    float fxVolume = fx->volume, musicVolume = music->volume;
    Slider* s = slider("Other");
    engine.frame(kFrame);
    EXPECT_FLOAT_EQ(s->value, 0.3f);
    s->setValue(0.8f);
    engine.frame(kFrame);
    EXPECT_EQ(prefs.keys(), keys);
    EXPECT_FLOAT_EQ(prefs.getFloat("Setting_OtherVolume"), 0.3f);
    EXPECT_FLOAT_EQ(fx->volume, fxVolume);
    EXPECT_FLOAT_EQ(music->volume, musicVolume);

    // The contrast with "Other": a known name stores the value and changes the channel within
    // setValue, as no frame runs before the two checks.
    Slider* m = slider("BGMusic");
    engine.frame(kFrame);
    m->setValue(0.25f);
    EXPECT_FLOAT_EQ(prefs.getFloat("Setting_BGMusicVolume"), 0.25f);
    EXPECT_FLOAT_EQ(music->volume, 0.25f);
}

// With an empty store the switch starts on. A click writes the text "true" or "false" at once, but
// the channel reacts when the next frame runs.
TEST_F(SettingsControls, SwitchingSoundEffectsOffStopsALoopingSoundOnTheNextFrame) {
    SceneObject* row = engine.createObject("SoundEffect");
    SceneObject* sw = engine.createObject("Switch", row);
    auto* toggle = sw->addComponent<ToggleSwitch>();
    engine.frame(kFrame);
    EXPECT_TRUE(toggle->isOn);
    am->playSoundEffect(clip("Sound/Tool/Shower/On"));
    engine.frame(kFrame);
    ASSERT_TRUE(fx->isPlaying());
    toggle->onClick();
    EXPECT_EQ(PrefStore::current().getString("Setting_SoundEffect"), "false");
    EXPECT_TRUE(fx->isPlaying()); // the audio player follows on the next frame
    engine.frame(kFrame);
    EXPECT_FALSE(fx->isPlaying());
    toggle->onClick();
    EXPECT_EQ(PrefStore::current().getString("Setting_SoundEffect"), "true");
}

class Layout : public ::testing::Test {
  protected:
    // The screen size and the scaler are in place before the Canvas is added, because the tests
    // read its scale and size straight away, without a frame.
    SceneObject* canvas(int w, int h, bool scaler) {
        engine.setScreenSize(w, h);
        SceneObject* c = engine.createObject("Canvas");
        if (scaler) c->addComponent<CanvasScaler>();
        c->addComponent<Canvas>();
        return c;
    }
    Engine engine;
};

// The scale is the smaller of width / 1080 and height / 1920, so the reference area fits whole and
// the other direction gains units. For 1920x1080 that is min(1.778, 0.5625) = 0.5625, which makes
// the canvas 1920 / 0.5625 = 3413.333 units wide.
TEST_F(Layout, TheReferenceCanvasStaysWholeAndAnchorsFollowTheEdges) {
    struct Case {
        int w, h;
        float scale, width, height;
    } cases[] = {{540, 960, 0.5f, 1080, 1920},
                 {1080, 1920, 1, 1080, 1920},
                 {1920, 1080, 0.5625f, 3413.333f, 1920},
                 {1080, 2400, 1, 1080, 2400}};
    for (const auto& c : cases) {
        SceneObject* cv = canvas(c.w, c.h, true);
        EXPECT_NEAR(cv->getComponent<Canvas>()->scaleFactor(), c.scale, 1e-4) << c.w << "x" << c.h;
        EXPECT_NEAR(cv->rectSize().x, c.width, 0.01) << c.w << "x" << c.h;
        EXPECT_NEAR(cv->rectSize().y, c.height, 0.01) << c.w << "x" << c.h;
        // A 150-unit button 110 units in from the top-right corner.
        SceneObject* b = engine.createObject("Corner", cv);
        b->setRect({150, 150});
        b->setAnchor({1, 1});
        // The position counts from the anchor in canvas units, while position() gives pixels with
        // y up. At 540x960 the centre lands at 540 - 55 = 485 and 960 - 55 = 905.
        b->setLocalPosition({-110, -110, 0});
        Vec3 p = b->position();
        EXPECT_NEAR(p.x, float(c.w) - 110 * c.scale, 0.01);
        EXPECT_NEAR(p.y, float(c.h) - 110 * c.scale, 0.01);
        // A bar across the bottom, 20 units in from each side.
        SceneObject* bar = engine.createObject("Bar", cv);
        // Between spread anchors the rect's width is added to the anchored span, so -40 on a
        // 1080-unit canvas gives 1040. The height of 100 with the centre at 50 rests the bar on
        // the bottom edge.
        bar->setRect({-40, 100});
        bar->setAnchors({0, 0}, {1, 0});
        bar->setLocalPosition({0, 50, 0});
        EXPECT_NEAR(bar->rectSize().x, c.width - 40, 0.01);
        EXPECT_NEAR(bar->position().y, 50 * c.scale, 0.01);
        // World positions set through the anchor come back the same.
        b->setPosition({100, 200, 0});
        EXPECT_NEAR(b->position().x, 100, 0.01);
        EXPECT_NEAR(b->position().y, 200, 0.01);
        // A destroyed object is merely pending until a frame runs, so one is run here to clear
        // this canvas before the next case builds its own.
        engine.destroy(cv);
        engine.frame(kFrame);
    }
    // Without a scaler a canvas is 1080 units wide.
    SceneObject* plain = canvas(1920, 1080, false);
    EXPECT_NEAR(plain->rectSize().x, 1080, 0.01);
}

TEST_F(Layout, ADragOnAButtonInAScrollListScrollsAndClicksNothing) {
    SceneObject* cv = canvas(1080, 1920, true);
    SceneObject* view = engine.createObject("Scroll", cv);
    view->setRect({0, 0});
    view->setAnchors({0, 0}, {1, 1});
    auto* scroll = view->addComponent<ScrollView>();
    SceneObject* content = engine.createObject("List", view);
    // The list hangs from its top centre. At 4000 units in a 1920-unit view it leaves 2080 to
    // scroll.
    content->setRect({1080, 4000}, {0.5f, 1});
    content->setAnchor({0.5f, 1});
    scroll->content = Ref<SceneObject>(content);
    SceneObject* b = engine.createObject("Btn", content);
    b->setRect({600, 300});
    // The centre is 400 below the list's top and the button is 300 tall, so it spans 250 to 550 at
    // offset 0 and the pointer at 400 hits it.
    b->setLocalPosition({0, -400, 0});
    b->addComponent<UiImage>();
    int clicks = 0;
    Connection clicked = b->addComponent<Button>()->clicked.connect([&] { ++clicks; });
    engine.frame(kFrame);

    Vec2 at{540, 400}; // on the button
    auto& ptr = engine.pointer();
    ptr.push(PointerInput::Action::Down, at);
    engine.frame(kFrame);
    ptr.push(PointerInput::Action::Move, {at.x, at.y - 5}); // within the threshold: still the button's
    engine.frame(kFrame);
    EXPECT_FLOAT_EQ(scroll->offset(), 0);
    ptr.push(PointerInput::Action::Move, {at.x, at.y - 305});
    engine.frame(kFrame);
    // The offset is the full distance from the press, 305, so the first 5 pixels spent within the
    // threshold are not lost.
    EXPECT_NEAR(scroll->offset(), 305, 0.01);
    ptr.push(PointerInput::Action::Up, {at.x, at.y - 305});
    engine.frame(kFrame);
    // The button moved up with the list from 400 to 95, exactly where the pointer is released. The
    // missing click is thus due to the drag taking over the press, not to a release beside the
    // button.
    EXPECT_EQ(clicks, 0);
    // A plain tap still clicks; the list never scrolls past its ends.
    scroll->setOffset(-50);
    EXPECT_FLOAT_EQ(scroll->offset(), 0);
    scroll->setOffset(99999);
    EXPECT_FLOAT_EQ(scroll->offset(), scroll->maxOffset());
    // Back to the top, since at the far end the button would no longer lie under the tap.
    scroll->setOffset(0);
    engine.frame(kFrame);
    ptr.push(PointerInput::Action::Down, at);
    engine.frame(kFrame);
    ptr.push(PointerInput::Action::Up, at);
    engine.frame(kFrame);
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace mk
