/*
 * Checks when a channel's sounds start, change volume and end, without real audio or real time.
 * The fixture installs a backend that records each start, and time moves only when run() steps the
 * engine frame by frame. The tests then compare the channel's own view, such as isPlaying() and
 * fadingOut(), with what the backend lists as playing now or has in its history. The main clip and
 * the one-shots are counted apart.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/storage/Log.h"
#include "platform/views/AudioChannel.h"
#include "platform/views/NullAudioBackend.h"

using namespace mk;

namespace {
constexpr double kFrame = 1.0 / 60.0;

AudioClipPtr clip(const std::string& path, float length) {
    auto c = std::make_shared<AudioClip>();
    c->path = path;
    c->name = path;
    c->length = length;
    return c;
}

struct AudioChannelTest : ::testing::Test {
    Engine engine;
    NullAudioBackend* audio = nullptr;
    AudioChannel* ch = nullptr;
    void SetUp() override {
        Log::setStderr(false);
        // Ownership passes to the audio layer, and the fixture keeps a plain pointer. The cast is
        // valid because the object was made as this type on the same line. A new backend for each
        // test means an empty history, so the tests can count entries exactly.
        audio =
            static_cast<NullAudioBackend*>(&AudioBackend::setCurrent(std::make_unique<NullAudioBackend>()));
        ch = engine.createObject("Audio")->addComponent<AudioChannel>();
    }
    void TearDown() override { AudioBackend::setCurrent(nullptr); }
    void run(double seconds) {
        // Adding 0.5 rounds to the nearest frame; plain truncation could lose one when a product
        // such as 0.45 * 60 falls just below 27. One frame's time gives 1.5, so one frame.
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i)
            engine.frame(kFrame);
    }
};
} // namespace

TEST_F(AudioChannelTest, PlayEndsAfterTheClipLengthUnlessLooping) {
    struct Case {
        float length;
        bool loop;
        // A negative `after` means that the sound has no end of its own to wait for, as with the
        // looping case.
        double before, after; // still playing at `before`, over at `after`
    };
    for (Case c : {Case{0.5f, false, 0.4, 0.6}, Case{0, false, 0.9, 1.1} /* unknown: 1 s */,
                   Case{0.5f, true, 3.0, -1}}) {
        ch->setClip(clip("Sounds/Music", c.length));
        ch->setLoop(c.loop);
        ch->play();
        double t0 = engine.time().unscaledTime;
        run(c.before);
        EXPECT_TRUE(ch->isPlaying()) << c.length;
        if (c.after > 0) {
            // Runs only what is left: for the first case 0.6 less the 0.4 already spent, which is
            // 12 more frames. The two checks thus lie on either side of the clip's end at 0.5 s.
            run(c.after - (engine.time().unscaledTime - t0));
            EXPECT_FALSE(ch->isPlaying()) << c.length;
        }
        ch->stop();
        EXPECT_FALSE(ch->isPlaying());
    }
    ASSERT_EQ(audio->history().size(), 3u);
    EXPECT_EQ(audio->history()[0].clip, "Sounds/Music");
    EXPECT_EQ(audio->history()[0].tag, "Audio");
    // The clip said 0, and the backend was given the assumed length of 1 second.
    EXPECT_DOUBLE_EQ(audio->history()[1].length, 1.0);
    EXPECT_GE(audio->history()[2].stoppedAt, 3.0);
}

TEST_F(AudioChannelTest, OneShotsOverlapScaleVolumeAndStopWithTheChannel) {
    ch->setVolume(0.8f);
    auto pop = clip("Sounds/Pop", 0.5f);
    ch->playOneShot(pop, 0.5f);
    run(0.1);
    ch->playOneShot(pop);
    ch->playOneShot(nullptr); // no clip: nothing
    EXPECT_EQ(ch->oneShotsPlaying(), 2);
    EXPECT_FALSE(ch->isPlaying()); // isPlaying is about the main clip
    auto now = audio->playing();
    ASSERT_EQ(now.size(), 2u);
    // The scale of a one-shot multiplies the channel volume: 0.8 * 0.5 = 0.4. Without a scale the
    // channel volume holds as it is.
    EXPECT_FLOAT_EQ(now[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(now[1].volume, 0.8f);
    EXPECT_TRUE(now[0].oneShot);

    ch->setMute(true);
    EXPECT_FLOAT_EQ(audio->playing()[0].volume, 0);
    ch->setMute(false);
    EXPECT_FLOAT_EQ(audio->playing()[1].volume, 0.8f);

    // The first has now run 0.1 + 0.45 = 0.55 s, past its length of 0.5, while the second has run
    // only 0.45 s.
    run(0.45); // the first ends, the second goes on
    EXPECT_EQ(ch->oneShotsPlaying(), 1);
    ch->stop();
    EXPECT_EQ(ch->oneShotsPlaying(), 0);
    EXPECT_TRUE(audio->playing().empty());
}

TEST_F(AudioChannelTest, ReplayRestartsAndDisablingStops) {
    ch->setClip(clip("Sounds/Music", 2));
    ch->play();
    ch->play();
    // The second play() ended the first sound before starting again: the history holds two starts,
    // but only one sound is heard.
    EXPECT_EQ(audio->playing().size(), 1u);
    EXPECT_EQ(audio->history().size(), 2u);
    ch->volume = 0.3f; // set as a field: applied at the next update
    run(kFrame);
    EXPECT_FLOAT_EQ(audio->playing()[0].volume, 0.3f);
    ch->setEnabled(false);
    EXPECT_TRUE(audio->playing().empty());
}

TEST_F(AudioChannelTest, WavHeaderGivesTheClipLength) {
    engine.resources().setRoot(std::string(MAKEOVER_TESTS_DIR) + "/fixtures/views");
    auto pop = engine.resources().clip("Sounds/Pop");
    ASSERT_TRUE(pop);
    // The length comes from the file, not from the test, and it also sets when the one-shot ends:
    // still playing after 0.2 s, over by 0.3 s.
    EXPECT_FLOAT_EQ(pop->length, 0.25f);
    ch->playOneShot(pop);
    run(0.2);
    EXPECT_EQ(ch->oneShotsPlaying(), 1);
    run(0.1);
    EXPECT_EQ(ch->oneShotsPlaying(), 0);
}

TEST_F(AudioChannelTest, MusicFadesInAndAStoppedOrReplacedClipFadesOut) {
    ch->fadeIn = 0.5f;
    ch->fadeOut = 0.5f;
    ch->setVolume(0.8f);
    ch->setLoop(true);
    auto menu = clip("Sounds/Menu", 10), level = clip("Sounds/Level", 10);
    auto volumeOf = [&](const std::string& path) {
        for (auto& r : audio->playing())
            if (r.clip == path) return r.volume;
        // Minus 1 keeps a clip that has ended apart from one that plays in silence, which reads as
        // 0. The checks below depend on this difference.
        return -1.0f; // not playing
    };

    ch->setClip(menu);
    ch->play();
    EXPECT_FLOAT_EQ(volumeOf("Sounds/Menu"), 0);
    run(0.25);
    // Halfway through the fade of 0.5 s, half of 0.8 is reached. One frame moves the volume by
    // about 0.027, so the tolerance of 0.02 is tighter than a single frame.
    EXPECT_NEAR(volumeOf("Sounds/Menu"), 0.4f, 0.02f);
    run(0.3);
    EXPECT_FLOAT_EQ(volumeOf("Sounds/Menu"), 0.8f);

    // Replaced: the old clip falls while the new one rises; the channel plays the new one only.
    ch->setClip(level);
    ch->play();
    EXPECT_TRUE(ch->isPlaying());
    EXPECT_EQ(ch->fadingOut(), 1);
    run(0.25);
    EXPECT_NEAR(volumeOf("Sounds/Menu"), 0.4f, 0.02f);
    EXPECT_NEAR(volumeOf("Sounds/Level"), 0.4f, 0.02f);
    // Mute silences both at once; unmuted they go on from where they were.
    ch->setMute(true);
    EXPECT_FLOAT_EQ(volumeOf("Sounds/Menu"), 0);
    EXPECT_FLOAT_EQ(volumeOf("Sounds/Level"), 0);
    ch->setMute(false);
    // Together with the 0.25 s above this makes 0.55 s, past both fades: the old clip is gone and
    // not merely silent, and the new one is at full volume.
    run(0.3);
    EXPECT_FLOAT_EQ(volumeOf("Sounds/Menu"), -1);
    EXPECT_FLOAT_EQ(volumeOf("Sounds/Level"), 0.8f);
    EXPECT_EQ(ch->fadingOut(), 0);

    // Stopped: not playing at once, heard for the fade-out, then ended.
    ch->stop();
    EXPECT_FALSE(ch->isPlaying());
    run(0.25);
    EXPECT_NEAR(volumeOf("Sounds/Level"), 0.4f, 0.02f);
    run(0.3);
    EXPECT_TRUE(audio->playing().empty());

    // A muted channel stops at once; disabling ends a fade at once.
    ch->play();
    // Long enough for the fade-in to finish, so the sound stands at full volume when it is muted
    // and stopped. No frame runs after stop(), so the list can only be empty if no fade-out was
    // begun.
    run(0.6);
    ch->setMute(true);
    ch->stop();
    EXPECT_TRUE(audio->playing().empty());
    ch->setMute(false);
    ch->play();
    run(0.6);
    ch->stop();
    EXPECT_EQ(ch->fadingOut(), 1);
    ch->setEnabled(false);
    EXPECT_TRUE(audio->playing().empty());
    EXPECT_EQ(ch->fadingOut(), 0);
}
