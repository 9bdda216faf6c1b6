/*
 * Tests the sound manager with its three static switches, the button components that use them, a
 * countdown label and a shake detector. The fixture installs an empty preference store, and
 * makeManager builds sound nodes before adding the manager above them. SoundManager is then driven
 * by static calls, and results are read from the audio channels, the store and the recorded
 * vibration requests. The countdown and shake tests use none of that: they depend on the exact
 * length of the frames they run.
 */
#include <memory>

#include <gtest/gtest.h>

#include "common/BtnOnOffSound.h"
#include "common/BtnSound.h"
#include "common/BtnVibration.h"
#include "common/ShakeDetector.h"
#include "common/SoundManager.h"
#include "common/TextCountDown.h"
#include "platform/engine/Engine.h"
#include "platform/services/Accelerometer.h"
#include "platform/services/Vibration.h"
#include "platform/storage/Log.h"
#include "platform/storage/PrefStore.h"
#include "platform/views/AudioChannel.h"
#include "platform/views/Button.h"
#include "platform/views/TextLabel.h"

using namespace mk;

namespace {

class SoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::setStderr(false);
        // A fresh store keeps switches saved by another test from leaking in. It has to be in
        // place before a manager is made, since the manager reads its switches from it.
        PrefStore::setCurrent(std::make_unique<PrefStore>());
        Vibration::clear();
    }
    void TearDown() override {
        PrefStore::setCurrent(nullptr);
        Log::setStderr(true);
    }
    // A manager with sound nodes under it, made in one go like an authored scene.
    SoundManager* makeManager(std::vector<std::tuple<std::string, bool, float>> sounds) {
        SceneObject* root = engine.createObject("Sounds");
        for (auto& [name, music, volume] : sounds) {
            SceneObject* n = engine.createObject(name, root);
            auto* ch = n->addComponent<AudioChannel>();
            ch->clip = std::make_shared<AudioClip>();
            ch->volume = volume;
            n->addComponent<Sound>()->isMusic = music;
        }
        return root->addComponent<SoundManager>();
    }
    // The name must exist under "Sounds", as the node found is used without a check.
    AudioChannel* channel(const std::string& name) {
        return engine.findByPath("Sounds/" + name)->getComponent<AudioChannel>();
    }
    Engine engine;
};

} // namespace

TEST_F(SoundTest, MusicStartsSilentWhenSwitchedOffAndComesBack) {
    // Stored before the manager exists, so this tests the value read at creation and not a later
    // switch.
    PrefStore::current().setInt("onMusic", 0);
    makeManager({{"Theme", true, 0.6f}, {"Click", false, 0.8f}});
    EXPECT_FALSE(SoundManager::onMusic);
    EXPECT_TRUE(SoundManager::onSound);

    SoundManager::Play("Theme");
    EXPECT_TRUE(channel("Theme")->isPlaying());
    // Music that is switched off still plays, at volume 0. That lets the switch bring back 0.6
    // later without starting the track again.
    EXPECT_FLOAT_EQ(channel("Theme")->volume, 0.0f);
    // The default 9 is neither on nor off, so a key that was not saved would fail the check.
    EXPECT_EQ(PrefStore::current().getInt("onMusic", 9), 0);

    SoundManager::OnMusic(true);
    EXPECT_FLOAT_EQ(channel("Theme")->volume, 0.6f);
    EXPECT_FLOAT_EQ(channel("Click")->volume, 0.8f) << "only music follows the music switch";
    EXPECT_EQ(PrefStore::current().getInt("onMusic", 9), 1);
}

TEST_F(SoundTest, SoundSwitchSilencesEffectsOnly) {
    makeManager({{"Click", false, 1}, {"Theme", true, 1}});
    SoundManager::OnSound(false);
    EXPECT_EQ(PrefStore::current().getInt("onSound", 9), 0);
    SoundManager::Play("Click");
    // An effect is not started at all while its switch is off, whereas switched-off music runs
    // silently.
    EXPECT_FALSE(channel("Click")->isPlaying());
    SoundManager::Play("Theme");
    EXPECT_TRUE(channel("Theme")->isPlaying());
    SoundManager::Stop("Theme");
    EXPECT_FALSE(channel("Theme")->isPlaying());
    SoundManager::Play("Unknown"); // nothing
}

TEST_F(SoundTest, DuplicateNameStopsRegistration) {
    int64_t mark = Log::lastNumber();
    SoundManager* m =
        makeManager({{"Click", false, 1}, {"Pop", false, 1}, {"Click", false, 1}, {"Late", false, 1}});
    // Registration stops at the second "Click": "Click" and "Pop" are in, while "Late" comes after
    // the duplicate and is left out.
    EXPECT_EQ(m->dicSound.size(), 2u);
    EXPECT_TRUE(m->dicSound.count("Pop"));
    EXPECT_FALSE(m->dicSound.count("Late"));
    SoundManager::Play("Late");
    EXPECT_FALSE(channel("Late")->isPlaying());
    bool reported = false;
    for (const auto& l : Log::since(mark))
        reported |= l.text == "Sound exist: Click";
    EXPECT_TRUE(reported);
}

TEST_F(SoundTest, ButtonsPlayVibrateAndToggle) {
    makeManager({{"Click", false, 1}});
    SceneObject* b = engine.createObject("Btn");
    // No sound name is set on the component, so this also checks that "Click" is its default.
    b->addComponent<BtnSound>()->onPointerDown(PointerEvent{});
    EXPECT_TRUE(channel("Click")->isPlaying());

    auto* vib = b->addComponent<BtnVibration>();
    vib->onPointerDown(PointerEvent{});
    // Three vibrations are asked for, but the one made while the switch is off leaves no request.
    // That gives Short from the first press and MediumHaptic from the last call.
    SoundManager::OnVibration(false);
    vib->onPointerDown(PointerEvent{});
    SoundManager::OnVibration(true);
    SoundManager::VibrateMedium();
    EXPECT_EQ(Vibration::requests(),
              (std::vector<Vibration::Kind>{Vibration::Kind::Short, Vibration::Kind::MediumHaptic}));
}

TEST_F(SoundTest, OnOffButtonShowsOneSwitchAndTogglesEverySelectedOne) {
    makeManager({});
    // All three switches start on. A click turns each selected one off and leaves the others
    // alone: "sound and music" ends with only vibration on. With nothing selected, the button
    // shows its off body before and after.
    struct Case {
        const char* what;
        bool sound, music, vibration;
        bool soundAfter, musicAfter, vibrationAfter;
        bool shownBefore, shownAfter;
    } cases[] = {
        {"sound", true, false, false, false, true, true, true, false},
        {"sound and music", true, true, false, false, false, true, true, false},
        {"music and vibration", false, true, true, true, false, false, true, false},
        {"none", false, false, false, true, true, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The switches are static and the previous case has flipped some of them, so they are set
        // again each time round.
        SoundManager::OnSound(true);
        SoundManager::OnMusic(true);
        SoundManager::OnVibration(true);
        SceneObject* n = engine.createObject("Toggle");
        SceneObject* on = engine.createObject("On", n);
        SceneObject* off = engine.createObject("Off", n);
        auto* button = n->addComponent<Button>();
        auto* t = n->addComponent<BtnOnOffSound>();
        // The fields have to be filled before the frame below, which runs the component's start.
        t->sound = c.sound;
        t->music = c.music;
        t->vibration = c.vibration;
        t->bodyOn = on;
        t->bodyOff = off;
        engine.frame(1.0 / 60); // start: hooks the button, shows the state
        EXPECT_EQ(on->activeSelf(), c.shownBefore);
        EXPECT_EQ(off->activeSelf(), !c.shownBefore);
        button->click();
        EXPECT_EQ(SoundManager::onSound, c.soundAfter);
        EXPECT_EQ(SoundManager::onMusic, c.musicAfter);
        EXPECT_EQ(SoundManager::onVibration, c.vibrationAfter);
        EXPECT_EQ(on->activeSelf(), c.shownAfter);
        EXPECT_EQ(off->activeSelf(), !c.shownAfter);
        engine.destroy(n);
        engine.frame(1.0 / 60);
    }
}

TEST_F(SoundTest, CountdownShowsEachWholeSecondAndFinishesOnce) {
    SceneObject* n = engine.createObject("Count");
    auto* plain = n->addComponent<TextLabel>();
    SceneObject* rich = engine.createObject("Rich", n);
    auto* richLabel = rich->addComponent<TextLabel>();
    auto* cd = n->addComponent<TextCountDown>();
    cd->textTarget = plain;
    cd->textMeshTarget = richLabel;
    int finished = 0;
    // The label shows whole seconds rounded down. After frame 1, 2.75 s are left and it reads "2";
    // frame 5 leaves 1.75 for "1", and frame 9 leaves 0.75 for "0". "3" is never seen because the
    // first look comes after a frame. A quarter second is exact in binary, so no rounding shifts
    // these frames.
    cd->StartCountDown(3, 0, [&] { ++finished; });
    // Quarter-second frames: the label changes 2 -> 1 -> 0; the callback comes on frame 13, when the
    // time left would be -0.25.
    std::vector<std::string> shown;
    for (int frame = 1; frame <= 16; ++frame) {
        engine.frame(0.25);
        // Stores the text only when it changes, so the list is the sequence of labels and not one
        // entry per frame.
        if (shown.empty() || shown.back() != plain->text) shown.push_back(plain->text);
        EXPECT_EQ(finished, frame >= 13 ? 1 : 0) << "frame " << frame;
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"2", "1", "0"}));
    EXPECT_EQ(richLabel->text, "0");
    // The time stops at 0 and does not keep the -0.25 that ended the countdown.
    EXPECT_FLOAT_EQ(cd->time, 0.0f);
    EXPECT_FALSE(cd->running);
}

TEST_F(SoundTest, CountdownMayRestartFromItsCallback) {
    auto* cd = engine.createObject("Count")->addComponent<TextCountDown>();
    int finished = 0;
    cd->StartCountDown(1, 0, [&] {
        // The first countdown of 1 s ends on frame 5 and starts the second from within its own
        // callback. That one needs nine more frames, so 24 are ample. The state left by the first
        // must not wipe out the new run.
        if (++finished == 1) cd->StartCountDown(2, 0, [&] { ++finished; });
    });
    for (int i = 0; i < 24; ++i)
        engine.frame(0.25);
    EXPECT_EQ(finished, 2);
}

TEST_F(SoundTest, SignedAngleTable) {
    // Counterclockwise turns are positive and opposite vectors give +180. Length has no influence,
    // and a zero vector gives 0 because it has no direction.
    struct Case {
        Vec2 a, b;
        float degrees;
    } cases[] = {
        {{1, 0}, {0, 1}, 90}, {{0, 1}, {1, 0}, -90}, {{1, 0}, {-1, 0}, 180},
        {{1, 0}, {2, 0}, 0},  {{0, 0}, {1, 0}, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ShakeDetector::signedAngle(c.a, c.b), c.degrees, 1e-3);
}

TEST_F(SoundTest, ShakeIsReportedAfterEnoughSwingsInOneWindow) {
    auto* s = engine.createObject("Shake")->addComponent<ShakeDetector>();
    s->numChangeAccelerationToShake = 3;
    s->maxTimeToChangeAcceleration = 0.5f;
    s->minAngleChangeAcceleration = 20;
    int shakes = 0;
    s->WaitingShake([&] { ++shakes; });
    // The vectors lie 45 degrees to either side of straight down, so each change is a turn of 90
    // degrees, well above the minimum of 20. The first one counts too, which makes three.
    Vec3 swings[] = {{0.7f, -0.7f, 0}, {-0.7f, -0.7f, 0}, {0.7f, -0.7f, 0}};
    for (Vec3 v : swings) {
        Accelerometer::set(v);
        engine.frame(0.1);
    }
    EXPECT_EQ(s->numChangeAcceleration, 3);
    EXPECT_EQ(shakes, 1);
    engine.frame(0.1); // still in the window: reported again
    EXPECT_EQ(shakes, 2);
    engine.frame(0.3); // 0.4 s since the last swing: still reported
    EXPECT_EQ(shakes, 3);
    // Now 0.7 s have passed since the last swing, more than the window of 0.5 s.
    engine.frame(0.3); // window over: count starts again
    EXPECT_EQ(shakes, 3);
    EXPECT_EQ(s->numChangeAcceleration, 0);
    s->Stop();
    // The reading is static, so it is put back to zero for whatever test runs next.
    Accelerometer::set({0, 0, 0});
}
