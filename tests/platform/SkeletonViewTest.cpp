/*
 * Plays sprite-frame animations through SkeletonView on an engine stepped at 60 frames a second,
 * and checks how animation documents are parsed. The fixture loads the Dryer data; the tests then
 * start a play with setAnimation, attach onComplete to the returned entry and run frames until the
 * play ends, is replaced or is paused. Completion belongs to the entry, not to the view, so a
 * replaced play must stay silent. Other tests feed broken documents to SkeletonData and check the
 * phase order of tweens, skeletons and late hooks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Tween.h"
#include "platform/storage/Log.h"
#include "platform/views/SkeletonView.h"

using namespace mk;

namespace {
constexpr double kFrame = 1.0 / 60.0;

struct SkeletonViewTest : ::testing::Test {
    Engine engine;
    SkeletonView* sk = nullptr;
    void SetUp() override {
        Log::setStderr(false);
        engine.resources().setRoot(std::string(MAKEOVER_TESTS_DIR) + "/fixtures/views");
        sk = engine.createObject("Tool")->addComponent<SkeletonView>();
        ASSERT_TRUE(sk->setSkeletonData("Skeletons/Dryer"));
    }
    void run(double seconds) {
        // Adding 0.5 rounds to the nearest frame count; a product such as 5.9999 would otherwise
        // lose a frame. run(0.35) gives 21 frames.
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i)
            engine.frame(kFrame);
    }
};
} // namespace

TEST_F(SkeletonViewTest, DataListsAnimationsInOrder) {
    const SkeletonData* d = sk->data();
    ASSERT_TRUE(d);
    EXPECT_EQ(sk->dataName(), "Dryer");
    ASSERT_EQ(d->animationCount(), 3u);
    EXPECT_EQ(d->animationName(0), "Idle");
    EXPECT_EQ(d->animationName(2), "Touch");
    EXPECT_THROW(d->animationName(3), NullReference);
    EXPECT_FLOAT_EQ(d->findAnimation("Touch")->frameTime, 0.1f); // duration / frames
    EXPECT_EQ(sk->currentAnimation(), "");                       // no starting animation
}

// Touch ends between 0.25 s and 0.35 s, so the two short runs bracket its completion. The further
// second shows that a play without loop neither repeats its callback nor clears the animation.
TEST_F(SkeletonViewTest, OncePlayCompletesOnceAndHoldsItsLastFrame) {
    int done = 0;
    std::string name;
    auto e = sk->setAnimation(0, "Touch", false);
    ASSERT_TRUE(e);
    e->onComplete = [&](TrackEntry& t) {
        ++done;
        name = t.animation;
    };
    run(0.25);
    EXPECT_EQ(done, 0);
    run(0.1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(name, "Touch");
    run(1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(sk->currentAnimation(), "Touch");
    EXPECT_EQ(sk->currentSprite()->name, "Dryer"); // last frame
}

TEST_F(SkeletonViewTest, LoopingPlayCompletesAtEachLoopEnd) {
    int done = 0;
    // The callback is attached after the play has started but before a frame runs, so no loop end
    // can be missed.
    sk->setAnimation(0, "Blow", true)->onComplete = [&](TrackEntry&) { ++done; };
    run(0.1);
    EXPECT_EQ(sk->currentSprite()->name, "Dryer_0");
    run(0.2);
    EXPECT_EQ(sk->currentSprite()->name, "Dryer_1");
    run(1.3); // 1.6 s: ends at 0.5, 1.0, 1.5
    EXPECT_EQ(done, 3);
}

// Each case interrupts Touch 0.1 s in, well before its end, and then runs long enough for it to
// have finished. Only the first entry carries the counting callback, so a restarted Touch may
// complete without touching the count.
TEST_F(SkeletonViewTest, ReplacedOrReinitialisedPlayNeverCompletes) {
    struct Case {
        // what labels a failure, change interrupts the play, and after is the animation expected
        // right after the change.
        const char* what;
        std::function<void()> change;
        std::string after;
    };
    std::vector<Case> cases{
        {"replaced", [&] { sk->setAnimation(0, "Idle", true); }, "Idle"},
        {"same name again", [&] { sk->setAnimation(0, "Touch", false); }, "Touch"},
        {"re-initialised", [&] { sk->setSkeletonData(sk->skeletonData); }, ""},
        {"re-initialised with a start",
         [&] {
             sk->animation = "Blow";
             sk->loop = true;
             sk->setSkeletonData(sk->skeletonData);
         },
         "Blow"},
    };
    for (auto& c : cases) {
        // With no starting animation, setting the data again leaves nothing playing, which the
        // third case expects as an empty name. The fourth case names Blow first and expects it to
        // start.
        sk->animation.clear();
        int old = 0;
        sk->setAnimation(0, "Touch", false)->onComplete = [&](TrackEntry&) { ++old; };
        run(0.1);
        c.change();
        EXPECT_EQ(sk->currentAnimation(), c.after) << c.what;
        run(1);
        EXPECT_EQ(old, 0) << c.what;
    }
}

TEST_F(SkeletonViewTest, UnknownAnimationKeepsThePlayAndLogs) {
    sk->setAnimation(0, "Idle", true);
    auto before = Log::since(0);
    // Remembers the number of the newest log line, or 0 for an empty log, so that only lines from
    // the two refused calls are counted.
    int64_t mark = before.empty() ? 0 : before.back().n;
    EXPECT_EQ(sk->setAnimation(0, "Nope", false), nullptr);
    // The animation exists, but track 1 is refused just like an unknown name: null, one log line,
    // and the current play goes on.
    EXPECT_EQ(sk->setAnimation(1, "Idle", false), nullptr);
    EXPECT_EQ(sk->currentAnimation(), "Idle");
    auto lines = Log::since(mark);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].text.find("\"Nope\""), std::string::npos);
}

TEST_F(SkeletonViewTest, ThrowingCompletionIsContainedAndRunsInTheLatePhase) {
    // Counts its own updates, which lets the completion callback see whether the frame's update
    // phase has already run.
    struct Probe : Component {
        int updates = 0;
        void update() override { ++updates; }
    };
    auto* probe = sk->node()->addComponent<Probe>();
    // Stays -1 if the callback never runs, which no update count can equal.
    int seenUpdates = -1;
    sk->setAnimation(0, "Touch", false)->onComplete = [&](TrackEntry&) {
        seenUpdates = probe->updates;
        throw std::runtime_error("boom");
    };
    run(0.35);
    // 18 frames of 1/60 s make 0.3 s, the end of Touch. A count of 17 would mean the skeleton
    // completed before the updates of that frame.
    EXPECT_EQ(seenUpdates, 18); // the completing frame's updates ran before it
    run(0.1);                   // the engine goes on
    EXPECT_EQ(sk->currentAnimation(), "Touch");
}

TEST_F(SkeletonViewTest, HiddenAnimatesInactiveDoesNot) {
    int done = 0;
    // Hiding affects drawing only: the play advances and completes. Deactivating the node below
    // stops its time as well, and the pending play completes after the node is active again.
    sk->visible = false;
    sk->setAnimation(0, "Touch", false)->onComplete = [&](TrackEntry&) { ++done; };
    run(0.4);
    EXPECT_EQ(done, 1);
    sk->setAnimation(0, "Touch", false)->onComplete = [&](TrackEntry&) { ++done; };
    sk->node()->setActive(false);
    run(0.4);
    EXPECT_EQ(done, 1);
    sk->node()->setActive(true);
    run(0.4);
    EXPECT_EQ(done, 2);
    nlohmann::json d;
    sk->describe(d);
    EXPECT_EQ(
        d["skeleton"],
        (nlohmann::json{{"asset", "Dryer"}, {"animation", "Touch"}, {"loop", false}, {"visible", false}}));
}

TEST(SkeletonData, BrokenDocumentsNameTheFileAndTheField) {
    struct Case {
        const char* doc;
        // The path that the error must name, written as in the document with zero-based indexes.
        const char* field;
    };
    // An animation with neither sprite nor frames is blamed as a whole, since no single field is
    // at fault. For a repeated name the second entry, animations[1], is blamed.
    for (Case c :
         {Case{R"([])", "(document)"}, Case{R"({"name": "X"})", "animations"},
          Case{R"({"animations": {}})", "animations"},
          Case{R"({"animations": [{"duration": 1, "sprite": "a"}]})", "animations[0].name"},
          Case{R"({"animations": [{"name": "A", "sprite": "a"}]})", "animations[0].duration"},
          Case{R"({"animations": [{"name": "A", "duration": -1, "sprite": "a"}]})", "animations[0].duration"},
          Case{R"({"animations": [{"name": "A", "duration": 1}]})", "animations[0]"},
          Case{R"({"animations": [{"name": "A", "duration": 1, "frames": []}]})", "animations[0].frames"},
          Case{R"({"animations": [{"name": "A", "duration": 1, "frames": ["a", 3]}]})",
               "animations[0].frames[1]"},
          Case{R"({"animations": [{"name": "A", "duration": 1, "frames": ["a"], "frameTime": 0}]})",
               "animations[0].frameTime"},
          Case{R"({"animations": [{"name": "A", "duration": 1, "sprite": "a"},
                                           {"name": "A", "duration": 1, "sprite": "a"}]})",
               "animations[1].name"}}) {
        try {
            // The documents are valid JSON, so the error has to come from SkeletonData's own
            // checks. Accepting one is recorded as a failure and the loop moves on to the next.
            SkeletonData::parse(nlohmann::json::parse(c.doc), "Skeletons/T.json", nullptr);
            ADD_FAILURE() << "accepted " << c.doc;
        } catch (const DocumentError& e) {
            // rfind with position 0 tests only the start of the message, so this is a prefix
            // check: file name, then field, then a colon. The wording after it is left free.
            EXPECT_EQ(std::string(e.what()).rfind(std::string("Skeletons/T.json: ") + c.field + ":", 0), 0u)
                << e.what();
        }
    }
}

TEST(SkeletonData, BrokenFileIsAClearErrorAndTheViewKeepsItsData) {
    Log::setStderr(false);
    Engine engine;
    engine.resources().setRoot(std::string(MAKEOVER_TESTS_DIR) + "/fixtures/views");
    try {
        SkeletonData::load(engine.resources(), "Skeletons/Broken");
        ADD_FAILURE();
    } catch (const DocumentError& e) {
        // When loading, the message names both the asset path and the file, so the bad document
        // can be found from the log alone.
        EXPECT_STREQ(e.what(),
                     "Skeletons/Broken (Broken.json): animations[1].duration: expected a number of seconds");
    }
    EXPECT_THROW(SkeletonData::load(engine.resources(), "Skeletons/Missing"), DocumentError);
    auto* sk = engine.createObject("S")->addComponent<SkeletonView>();
    // The view turns the load error into false instead of throwing. It had no data before, so
    // data() stays null.
    EXPECT_FALSE(sk->setSkeletonData("Skeletons/Broken"));
    EXPECT_EQ(sk->data(), nullptr);
}

TEST_F(SkeletonViewTest, TweensThenSkeletonsThenLateHooksWhoeverCameFirst) {
    // The skeleton (enabled in SetUp) and a late hook exist before the first tween of this engine.
    std::vector<std::string> order;
    auto note = [&](const char* what) { order.push_back(what + std::to_string(engine.time().frameCount)); };
    // The connection is held until the test ends, because a Connection that goes out of scope
    // drops its callback.
    Connection late = engine.addHook(Phase::Late, [&] { note("late"); });
    float v = 0;
    Tween::to<float>(
        sk->node(), [&] { return v; },
        [&](float x) {
            v = x;
            note("tween");
        },
        1.0f, 0.5f)
        .setLoops(-1);
    // Being created last, this play would come last if order followed creation; the phases must
    // decide instead.
    sk->setAnimation(0, "Touch", false)->onComplete = [&](TrackEntry&) { note("skeleton"); };
    run(0.5);
    auto it = std::find_if(order.begin(), order.end(), [](auto& s) { return s.rfind("skeleton", 0) == 0; });
    ASSERT_NE(it, order.end());
    // Guards the two neighbours read below: without an entry on both sides, it - 1 or it + 1 would
    // leave the vector.
    ASSERT_TRUE(it != order.begin() && it + 1 != order.end());
    // "skeleton" has 8 letters, so the rest is the frame number, e.g. "18" from "skeleton18".
    // Comparing it with the neighbours proves that all three ran in the same frame.
    const std::string frame = it->substr(8);
    EXPECT_EQ(*(it - 1), "tween" + frame);
    EXPECT_EQ(*(it + 1), "late" + frame);
}
