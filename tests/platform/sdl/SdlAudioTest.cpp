// The mixer backend on SDL's dummy audio driver (CTest sets SDL_AUDIODRIVER=dummy): the mixer runs,
// nothing is heard.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/engine/Engine.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/storage/Log.h"
#include "platform/views/AudioBackend.h"

using namespace mk;

namespace {

struct SdlAudioTest : ::testing::Test {
    Engine engine;
    // Borrowed from AudioBackend::current(), so the fixture doesn't delete it.
    AudioBackend* audio = nullptr;
    AudioClipPtr pop;
    void SetUp() override {
        Log::setStderr(false);
        // Must come before install(), which starts the audio. The final 0 keeps a driver already
        // set in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine.resources().setRoot(std::string(MAKEOVER_TESTS_DIR) + "/fixtures/views");
        pop = engine.resources().clip("Sounds/Pop");
        ASSERT_NE(pop, nullptr);
        ASSERT_TRUE(SdlAudio::install());
        audio = &AudioBackend::current();
    }
    // The current backend is global, so it is cleared to keep one test's mixer from reaching the
    // next. It runs even when an assertion in SetUp() fails.
    void TearDown() override { AudioBackend::setCurrent(nullptr); }
};

} // namespace

TEST_F(SdlAudioTest, VoicesPlayStopAndLoseTheirChannelWhenReused) {
    // play() returns an id for the voice, with 0 meaning that nothing started.
    auto a = audio->play(pop, 0.5f, true, false, "A");
    ASSERT_NE(a, 0u);
    EXPECT_TRUE(audio->isPlaying(a));
    audio->setVolume(a, 0.2f);
    auto b = audio->play(pop, 1, true, true, "B");
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_TRUE(audio->isPlaying(a));
    EXPECT_TRUE(audio->isPlaying(b));

    audio->stop(a);
    EXPECT_FALSE(audio->isPlaying(a));
    EXPECT_TRUE(audio->isPlaying(b));
    // A's channel goes to the next voice; A stays stopped and stopping it again touches nothing.
    auto c = audio->play(pop, 1, true, false, "C");
    ASSERT_NE(c, 0u);
    // The id of A is stale here; acting on its old channel instead would silence C.
    audio->stop(a);
    EXPECT_TRUE(audio->isPlaying(c));
    EXPECT_FALSE(audio->isPlaying(a));
}

TEST_F(SdlAudioTest, MissingClipsAndFullMixerStartNothing) {
    auto missing = std::make_shared<AudioClip>();
    missing->path = "Sounds/Gone";
    missing->file = "/nonexistent/Gone.wav";
    // Remembers the last log number so that since() returns just the lines written by the failing
    // play().
    int64_t before = Log::lastNumber();
    EXPECT_EQ(audio->play(missing, 1, false, false, "X"), 0u);
    auto lines = Log::since(before);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().text.find("Sounds/Gone"), std::string::npos);
    EXPECT_EQ(audio->play(nullptr, 1, false, false, "X"), 0u);

    int started = 0;
    // None of these voices is stopped, so the mixer fills up: 32 of the 40 calls start and the
    // other 8 must return 0.
    for (int i = 0; i < 40; ++i)
        started += audio->play(pop, 1, true, true, "many") != 0 ? 1 : 0;
    EXPECT_EQ(started, 32);
}

// Every clip the game ships decodes in the mixer (WAV and Ogg Vorbis alike) and a WAV reports its length.
TEST_F(SdlAudioTest, EveryShippedSoundDecodes) {
    namespace fs = std::filesystem;
    const fs::path assets = MAKEOVER_SOURCE_ASSETS;
    engine.resources().setRoot(assets);
    int checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(assets / "Sound")) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".wav" && ext != ".ogg")) continue;
        auto rel = fs::relative(entry.path(), assets);
        // Clips are looked up by path without extension and with forward slashes, as in
        // "Sounds/Pop".
        rel.replace_extension();
        SCOPED_TRACE(rel.generic_string());
        auto clip = engine.resources().clip(rel.generic_string());
        ASSERT_NE(clip, nullptr);
        if (ext == ".wav") {
            EXPECT_GT(clip->length, 0.0f);
        }
        auto v = audio->play(clip, 1, false, true, "shipped");
        EXPECT_NE(v, 0u);
        // Frees the voice for the next clip; the folder holds more than 40 sounds, and the mixer
        // plays 32 at once.
        audio->stop(v);
        ++checked;
    }
    // Guards against a pass in which the walk found few or no sounds to check.
    EXPECT_GT(checked, 40);
}
