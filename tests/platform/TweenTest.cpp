/*
 * Drives tweens through a real engine in fixed frames and checks values, callbacks and handle
 * states at exact moments. A tween made through the static functions does nothing until a
 * following engine.frame(), so the tests create it, set it up on the returned handle, step time
 * and then look at the node or local variable it writes. Most of them share a fixture with one
 * engine, one node and a log position; eases, paths and shake tracks are also tested directly,
 * without an engine. Callbacks and setters often capture locals by reference, so a tween has to be
 * finished, killed or no longer stepped before those locals go.
 */
#include "platform/engine/Tween.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/storage/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace mk;

namespace {

constexpr double kDt = 0.125; // exact in binary, so durations land on frame boundaries

// Each test gets a new fixture, and so its own engine and node. The silenced stderr output of Log
// is global instead, so TearDown has to switch it back on for the tests that follow.
class TweenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::setStderr(false);
        // Taken before the test does anything, so logged() sees only what this test wrote and not
        // a matching text from an earlier one.
        mark = Log::lastNumber();
        node = engine.createObject("node");
    }
    void TearDown() override { Log::setStderr(true); }

    // Steps whole frames and rounds a partial one up: run(0.5) makes 4 frames, run(0.3) makes 3,
    // and run(0) makes none. The small slack keeps a rounding error in the argument from adding a
    // frame.
    void run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kDt)
            engine.frame(kDt);
    }
    bool logged(const std::string& part) const {
        for (auto& l : Log::since(mark))
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }

    Engine engine;
    SceneObject* node = nullptr;
    int64_t mark = 0;
};

// Compares component by component, so angles are not wrapped: 359.99 and 0 count as far apart.
void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// ---------------------------------------------------------------- eases

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    // The names put into the trace tell which ease failed, since all of them go through the same
    // two checks.
    for (Ease e : kAllEases) {
        SCOPED_TRACE(easeName(e));
        EXPECT_NEAR(evaluateEase(e, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(evaluateEase(e, 1.0f), 1.0f, 1e-6f);
    }
}

TEST(EaseTest, DefaultIsOutQuad) {
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
    // Out-quad is 1 - (1 - t)^2, so half of the time gives 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(evaluateEase(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(evaluateEase(Ease::Linear, 0.3f), 0.3f);
    EXPECT_GT(evaluateEase(Ease::OutElastic, 0.2f), 1.0f); // overshoots
}

// ---------------------------------------------------------------- timing

struct DelayCase {
    const char* name;
    float delay;
    bool setAfterCreation;
    double expectStartAt; // seconds of frames until the start callback
};

// The start value must be read when the tween starts, not when it is created: the node is at 0 on
// creation and at 4 by the start. It must not matter whether the delay is set before or after that
// move.
TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    const DelayCase cases[] = {
        {"no delay", 0.0f, false, kDt},
        {"delay given at once", 0.5f, false, 0.5},
        {"delay set on the handle later", 0.5f, true, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        node->setPosition({0, 0, 0});
        std::vector<float> startX;
        Tween t = Tween::moveX(node, 10, 1).setEase(Ease::Linear);
        if (!c.setAfterCreation) t.setDelay(c.delay);
        // Records what the callback sees. It must be 4 even without a delay, where the same frame
        // also advances the tween, so the callback has to run before the first step is written.
        t.onStart([&] { startX.push_back(node->position().x); });
        node->setPosition({4, 0, 0}); // moved by someone else before the tween starts
        if (c.setAfterCreation) t.setDelay(c.delay);
        // Stops one frame short of the start: 3 frames for a delay of 0.5, none without a delay.
        // The next run(kDt) is then the very frame in which the start is due.
        run(c.expectStartAt - kDt);
        EXPECT_TRUE(startX.empty());
        EXPECT_FLOAT_EQ(node->position().x, 4);
        run(kDt);
        ASSERT_EQ(startX.size(), 1u);
        EXPECT_FLOAT_EQ(startX[0], 4);
        run(0.5);
        // 4 -> 10 from the start; without a delay the first frame already advanced it by kDt.
        const double into = 0.5 + (c.delay == 0 ? kDt : 0);
        // With a delay the start frame leaves x at 4, and 0.5 s later it is 4 + 6 * 0.5 = 7.
        // Without one the tween is 0.625 s in, which gives 7.75.
        EXPECT_NEAR(node->position().x, 4 + 6 * into, 1e-4);
        // Long enough to finish every case, so no tween is left holding a reference to startX when
        // the loop body ends.
        run(1);
        EXPECT_FALSE(t.isRunning());
        EXPECT_EQ(startX.size(), 1u);
    }
}

TEST_F(TweenTest, ADelayOnTheFirstTweenOfAChainPostponesTheChain) {
    // Rotate, then (on completion) scale: the delay set on the returned handle postpones both.
    auto chain = [&] {
        // Only the first tween is returned. The second does not exist until the completion
        // callback runs, which is why a delay on this handle moves both.
        Tween first = Tween::rotate(node, Vec3{0, 0, 90}, 0.25f);
        first.onComplete([&] { Tween::scale(node, 2.0f, 0.25f).setEase(Ease::Linear); });
        return first;
    };
    chain().setDelay(1);
    // 1 s of delay plus 0.25 s of rotation: the completion callback runs in the last of these
    // frames.
    run(1.25);
    expectNear(node->eulerAngles(), {0, 0, 90});
    EXPECT_FLOAT_EQ(node->localScale().x, 1); // created in this tween phase, first stepped next frame
    // One frame is half of the 0.25 s scale tween, so 1 -> 2 stands at 1.5.
    run(0.125);
    EXPECT_FLOAT_EQ(node->localScale().x, 1.5f);
}

TEST_F(TweenTest, ZeroLengthTweenAppliesItsEndAtTheNextTweenPhase) {
    for (float delay : {0.0f, 0.25f}) {
        SCOPED_TRACE(delay);
        node->setPosition({0, 0, 0});
        int completed = 0;
        Tween t = Tween::move(node, {3, 2, 1}, 0).setDelay(delay).onComplete([&] { ++completed; });
        EXPECT_EQ(node->position(), Vec3(0, 0, 0)); // nothing at creation
        EXPECT_TRUE(t.isRunning());
        // One frame more than the delay. Without a delay that is the first frame after creation,
        // the earliest moment at which the end value may appear.
        run(delay + kDt);
        EXPECT_EQ(node->position(), Vec3(3, 2, 1));
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(t.isRunning());
        // More frames after the end must neither run the completion callback again nor revive the
        // tween.
        run(0.5);
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(TweenTest, TwoTweensOnOnePropertyBothRunAndTheNewerIsAppliedLast) {
    Tween older = Tween::moveX(node, 10, 1).setEase(Ease::Linear);
    Tween newer = Tween::moveX(node, -10, 1).setEase(Ease::Linear);
    run(0.5);
    // Both start in the first frame; the newer reads its start value after the older has applied
    // its first step (x = 1.25) and, applied last, decides the value: 1.25 -> -10, half way.
    EXPECT_FLOAT_EQ(node->position().x, 1.25f + (-10 - 1.25f) * 0.5f);
    // Killing the newer tween restores nothing itself; x becomes right again because the older one
    // writes it in the next frame.
    newer.kill();
    run(0.25);
    // The older one kept running from its own start value (0): at 0.75 s of 0 -> 10.
    EXPECT_FLOAT_EQ(node->position().x, 7.5f);
    EXPECT_TRUE(older.isRunning());
}

// Frames of 1/60 s add up to a hair under 0.5 s after 30 frames: the last frame of a single pass
// must show the end (or close to it), never jump back to the start for a frame.
TEST_F(TweenTest, TheLastFrameOfAPassDoesNotFlashTheStart) {
    float value = 0;
    // The same check for a position, a plain float and a rotation, each going from 0 to its end in
    // 0.5 s.
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        node->setPosition({0, 0, 0});
        node->setLocalRotation({});
        value = 0;
        Tween t = kind == 0   ? Tween::moveX(node, 10, 0.5f)
                  : kind == 1 ? Tween::to(node, &value, 10.0f, 0.5f)
                              : Tween::rotateLocal(node, {0, 0, 90}, 0.5f);
        t.setEase(Ease::Linear);
        for (int i = 0; i < 30; ++i) {
            engine.frame(1.0 / 60);
            // The rotation ends at 90 degrees; dividing by 9 puts it on the same 0 to 10 scale as
            // the other two.
            const float got = kind == 0   ? node->position().x
                              : kind == 1 ? value
                                          : node->localEulerAngles().z / 9;
            // After frame i the value should be near 10 * (i + 1) / 30; the bound allows it to lag
            // by one frame. In the last frame, i = 29, it must exceed about 9.66, so a jump back
            // to 0 fails.
            EXPECT_GT(got, 10.0f * float(i) / 30 - 0.01f) << "frame " << i;
        }
        // One more frame carries the summed time clearly past 0.5 s, so the tween has ended
        // whichever way the rounding of the first 30 went.
        engine.frame(1.0 / 60);
        EXPECT_FALSE(t.isRunning());
    }
}

// ---------------------------------------------------------------- loops

struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    double at;
    float expectX;
    bool expectRunning;
    int expectCompletions;
};

// The whole part of `at` gives the pass and the fraction the place in it. At 11.25 s an endless
// yoyo is in pass 11, counted from 0; odd passes run backward, so x = 10 - 2.5 = 7.5. The
// completion callback belongs to the whole tween, not to a pass, so it is expected 0 times while
// loops remain.
TEST_F(TweenTest, Loops) {
    const LoopCase cases[] = {
        {"yoyo twice returns to its start", 2, LoopType::Yoyo, 2.0, 0, false, 1},
        {"yoyo on its way back", 2, LoopType::Yoyo, 1.25, 7.5f, true, 0},
        {"restart three times ends at the end", 3, LoopType::Restart, 3.0, 10, false, 1},
        {"restart begins again from the start", 3, LoopType::Restart, 1.25, 2.5f, true, 0},
        {"endless restart keeps going", -1, LoopType::Restart, 10.25, 2.5f, true, 0},
        {"endless yoyo keeps going", -1, LoopType::Yoyo, 11.25, 7.5f, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        node->setPosition({0, 0, 0});
        int completions = 0;
        Tween t = Tween::moveX(node, 10, 1).setEase(Ease::Linear).setLoops(c.loops, c.type).onComplete([&] {
            ++completions;
        });
        run(c.at);
        EXPECT_NEAR(node->position().x, c.expectX, 1e-3);
        EXPECT_EQ(t.isRunning(), c.expectRunning);
        EXPECT_EQ(completions, c.expectCompletions);
        // Endless cases would otherwise go on moving the node during the next case and keep a
        // reference to a counter that is gone.
        t.kill();
    }
}

// A full turn ends at the orientation it began with, so restarting shows no jump. 1.75 s of 7 s is
// a quarter turn; the fourth check falls on the seam between two passes and the fifth lies in the
// second pass.
TEST_F(TweenTest, RelativeFullTurnLoopsForever) {
    Tween t = Tween::rotateBy(node, {0, 0, 360}, 7).setEase(Ease::Linear).setLoops(-1);
    const std::pair<double, float> checks[] = {{1.75, 90}, {1.75, 180}, {1.75, 270}, {1.75, 0}, {1.75, 90}};
    for (auto [step, z] : checks) {
        run(step);
        EXPECT_NEAR(node->localEulerAngles().z, z, 1e-2);
    }
    EXPECT_TRUE(t.isRunning());
}

TEST_F(TweenTest, RelativeMoveAddsToTheValueAtStart) {
    node->setPosition({0, 2, 0});
    Tween::moveY(node, -0.5f, 0.25f).setRelative().setDelay(0.25f);
    run(0.125);
    // Moved while the delay is still running, so the offset applies to 3 and the end is 2.5.
    // Reading the start at creation would give 1.5, and treating the value as absolute would give
    // -0.5.
    node->setPosition({0, 3, 0});
    run(0.5);
    EXPECT_FLOAT_EQ(node->position().y, 2.5f);
}

// ---------------------------------------------------------------- rotations

TEST_F(TweenTest, RotationsReachTheirTargetsInWorldAndLocalSpace) {
    SceneObject* parent = engine.createObject("parent");
    parent->setEulerAngles({0, 0, 30});
    node->setParent(parent, false);
    Tween::rotate(node, Vec3{0, 0, 90}, 0.5f);
    run(0.5);
    expectNear(node->eulerAngles(), {0, 0, 90}, 1e-2f);
    // The target was given in world space: 90 degrees under a parent turned by 30 leaves 60 for
    // the node itself.
    expectNear(node->localEulerAngles(), {0, 0, 60}, 1e-2f);
    Tween::rotateLocal(node, Vec3{0, 180, 0}, 0.5f);
    run(0.5);
    // Compared as quaternions because half a turn about y can also be read back as other Euler
    // angles. The absolute dot product is 1 for equal rotations, also when the two quaternions
    // differ in sign.
    Quat want = Quat::euler({0, 180, 0});
    Quat got = node->localRotation();
    EXPECT_NEAR(std::abs(want.x * got.x + want.y * got.y + want.z * got.z + want.w * got.w), 1, 1e-4);
}

TEST_F(TweenTest, FastRotationTakesTheShortArc) {
    node->setEulerAngles({0, 0, 350});
    Tween::rotate(node, Vec3{0, 0, 10}, 1).setEase(Ease::Linear);
    // Half way is where the two directions differ most: 350 + 10 wraps to 0, while the long way
    // round would be at 180.
    run(0.5);
    EXPECT_NEAR(node->eulerAngles().z, 0, 1e-2); // through 0, not back through 180
}

// ---------------------------------------------------------------- paths

TEST_F(TweenTest, PathMoveReportsEachWaypointOnceAndEndsOnTheLastPoint) {
    for (PathType type : {PathType::Linear, PathType::Curved}) {
        SCOPED_TRACE(type == PathType::Linear ? "linear" : "curved");
        node->setPosition({0, 0, 0});
        const std::vector<Vec3> points{{1, 0, 0}, {1, 1, 0}, {0, 1, 1}};
        std::vector<int> seen;
        std::vector<Vec3> where;
        int completed = 0;
        Tween::path(node, points, 1.5f, type)
            .setEase(Ease::Linear)
            .onWaypoint([&](int i) {
                seen.push_back(i);
                where.push_back(node->position());
            })
            .onComplete([&] { ++completed; });
        run(1.5);
        // Index 0 is the point where the node stood at the start, so three given points report 0
        // to 3.
        EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
        EXPECT_EQ(completed, 1);
        expectNear(node->position(), points.back());
        run(0.5);
        EXPECT_EQ(seen.size(), 4u);
    }
}

// Each pass takes 1 s over two equal segments, so a waypoint is due every 0.5 s. By 2.625 s the
// third pass has gone by its middle point. In a yoyo the turning points 2 and 0 are reported once,
// not once per direction.
TEST_F(TweenTest, LoopingPathsReportWaypointsAgainEachPass) {
    struct Case {
        const char* name;
        LoopType type;
        std::vector<int> expect;
    };
    const Case cases[] = {
        {"restart: from 0 each pass", LoopType::Restart, {0, 1, 2, 0, 1, 2, 0, 1}},
        {"yoyo: back down, then up again", LoopType::Yoyo, {0, 1, 2, 1, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        node->setPosition({0, 0, 0});
        std::vector<int> seen;
        Tween t = Tween::path(node, {{1, 0, 0}, {2, 0, 0}}, 1, PathType::Linear)
                      .setEase(Ease::Linear)
                      .setLoops(-1, c.type)
                      .onWaypoint([&](int i) { seen.push_back(i); });
        run(2.625);
        EXPECT_EQ(seen, c.expect);
        t.kill();
    }
}

TEST(TweenPathTest, LengthsAndPositions) {
    // Segments of 3 and 4 make a length of 7. Fractions are measured by distance, so 5/7 is 5
    // units along: the whole first segment and 2 units up the second.
    TweenPath line({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}}, PathType::Linear);
    EXPECT_FLOAT_EQ(line.length(), 7);
    EXPECT_FLOAT_EQ(line.pointFraction(1), 3.0f / 7.0f);
    expectNear(line.at(5.0f / 7.0f), {3, 2, 0});

    TweenPath curve({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, PathType::Curved);
    // Each chord is the square root of 2 long, and a curve through the same points cannot be
    // shorter than its chords.
    EXPECT_GT(curve.length(), 2 * std::sqrt(2.0f) - 1e-3f);         // no shorter than its chords
    expectNear(curve.at(curve.pointFraction(1)), {1, 1, 0}, 1e-3f); // passes through its points
    expectNear(curve.at(1), {2, 0, 0});
}

// A walk with a cursor lands on exactly the points a fresh search gives: forward, backward, in small
// and large steps, across segments, with an empty segment (a repeated point) and an empty path.
TEST(TweenPathTest, CursorWalkEqualsSearch) {
    const TweenPath paths[] = {
        {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 0}, {0, 1, 0}, {0, 3, 0}}, PathType::Curved},
        {{{0, 0, 0}, {3, 0, 0}, {3, 4, 0}}, PathType::Linear},
        {{{2, 2, 0}, {2, 2, 0}}, PathType::Curved},
    };
    std::vector<float> walk;
    for (float f = -0.1f; f < 1.1f; f += 0.0037f)
        walk.push_back(f); // forward, beyond both ends
    for (float f = 1.0f; f > 0; f -= 0.0123f)
        walk.push_back(f); // backward
    for (float f : {0.9f, 0.1f, 0.5f, 0.5f, 1.0f, 0.0f, 0.33f})
        walk.push_back(f); // jumps
    for (const TweenPath& path : paths) {
        // One cursor per path, carried through the whole walk, so each lookup begins from whatever
        // place the previous one left behind.
        TweenPath::Cursor cursor;
        for (float f : walk) {
            const Vec3 a = path.at(f, cursor), b = path.at(f);
            // Exact equality is meant: the cursor may save searching but must not change a single
            // bit. NaN is unequal to itself, so a zero length that leads to a division by zero
            // fails here too.
            ASSERT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z) << "at " << f;
        }
    }
}

// ---------------------------------------------------------------- shakes and punches

TEST_F(TweenTest, ShakesAndPunchesComeBackToTheirStart) {
    // The tweens are made by functions so that each is created in its own turn, after the one
    // before has ended and the node is back at rest.
    struct Case {
        const char* name;
        std::function<Tween()> make;
        std::function<Vec3()> read;
    };
    // Position and rotation start away from zero, so a shake that ended at zero instead of at its
    // start value would be noticed.
    node->setLocalPosition({1, 2, 0});
    node->setLocalEulerAngles({0, 0, 20});
    node->setLocalScale({1, 1, 1});
    const Case cases[] = {
        {"position",
         [&] {
             return Tween::shakePosition(node, 1, {0.2f, 0.2f, 0}, {.vibrato = 2, .randomness = 30});
         },
         [&] { return node->localPosition(); }},
        {"rotation",
         [&] {
             return Tween::shakeRotation(node, 1, {0, 0, 45}, {.vibrato = 2, .randomness = 45});
         },
         [&] { return node->localEulerAngles(); }},
        {"rotation, full randomness, snapped",
         [&] {
             return Tween::shakeRotation(node, 1, {0, 0, 30},
                                         {.vibrato = 10, .snapping = true, .fullRandomness = true});
         },
         [&] { return node->localEulerAngles(); }},
        {"punch scale",
         [&] {
             return Tween::punchScale(node, {1, 1, 1}, 0.5f, 9, 0.1f);
         },
         [&] { return node->localScale(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Vec3 start = c.read();
        int completed = 0;
        Tween t = c.make().setEase(Ease::Linear).onComplete([&] { ++completed; });
        run(0.25);
        EXPECT_GT((c.read() - start).length(), 1e-3f); // it moved
        run(1);
        expectNear(c.read(), start, 1e-3f);
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(t.isRunning());
    }
}

TEST(ShakeTrackTest, FadeOutShrinksTheShakes) {
    // A fixed seed makes the random points the same in each run.
    Random random(7);
    auto track = ShakeTrack::shake({1, 1, 0}, 2, {.vibrato = 10}, random);
    const auto& p = track.points();
    // With at least 4 points, p[1] and p[size - 2] are different points, the first and the last
    // between the two resting ends.
    ASSERT_GE(p.size(), 4u);
    EXPECT_EQ(p.front(), Vec3{});
    EXPECT_EQ(p.back(), Vec3{});
    EXPECT_GT(p[1].length(), p[p.size() - 2].length());
    // The strength {1, 1, 0} is about 1.41 long as a vector, yet no offset may be longer than 1,
    // the strength of a single axis.
    for (const Vec3& v : p)
        EXPECT_LE(v.length(), 1.0f + 1e-4f);
}

// ---------------------------------------------------------------- kill and complete

TEST_F(TweenTest, KillWithoutCompletingRunsNoCallback) {
    int started = 0, completed = 0;
    Tween running =
        Tween::moveX(node, 10, 1).setEase(Ease::Linear).onStart([&] { ++started; }).onComplete([&] {
            ++completed;
        });
    Tween waiting =
        Tween::moveY(node, 10, 1).setDelay(5).onStart([&] { ++started; }).onComplete([&] { ++completed; });
    run(0.5);
    // Without an argument kill() behaves like kill(false): the value stays where it is and no
    // completion callback runs. At 0.5 s of a linear 0 -> 10 that place is 5.
    running.kill();
    waiting.kill(false);
    run(2);
    EXPECT_EQ(started, 1); // only the running one had started
    EXPECT_EQ(completed, 0);
    EXPECT_FLOAT_EQ(node->position().x, 5); // stopped where it was
    EXPECT_FLOAT_EQ(node->position().y, 0);
    EXPECT_FALSE(running.isRunning());
    // A dead handle is safe: every call is a no-op.
    running.kill(true);
    // Chaining on a dead handle still has to return something usable, and the callback attached
    // here must not run.
    running.setDelay(1).setLoops(3).onComplete([&] { ++completed; });
    running.complete();
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(Tween().isRunning());
}

// Covers a running tween, one still in its delay and a delayed call that is far from due. A
// completion callback also creates a new tween and calls completeAll() again, which must neither
// finish that new tween nor fire anything twice.
TEST_F(TweenTest, CompleteAllFiresEachPendingCompletionOnce) {
    int a = 0, b = 0, call = 0, chained = 0, bStarted = 0;
    // Declared outside the callback so that the handle can be inspected after the callback has
    // returned.
    Tween chainedTween;
    Tween::moveX(node, 10, 1).onComplete([&] {
        ++a;
        chainedTween = Tween::moveY(node, 5, 1).onComplete([&] { ++chained; });
        Tween::completeAll(); // nested: ignored
    });
    Tween::scale(node, 3.0f, 1).setDelay(2).onStart([&] { ++bStarted; }).onComplete([&] { ++b; });
    Tween::delayedCall(10, [&] { ++call; });
    run(0.25);
    Tween::completeAll();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(bStarted, 1); // it started in order to complete
    EXPECT_EQ(call, 1);
    EXPECT_EQ(chained, 0);
    EXPECT_FLOAT_EQ(node->position().x, 10);
    EXPECT_FLOAT_EQ(node->localScale().x, 3);
    EXPECT_TRUE(chainedTween.isRunning()); // created during it: keeps running
    EXPECT_EQ(Tween::runningCount(), 1u);
    // The chained tween now ends in its own time, and the last check shows that none of the three
    // earlier completions ran again.
    run(1);
    EXPECT_EQ(chained, 1);
    EXPECT_EQ(a + b + call, 3);
}

// ---------------------------------------------------------------- life and failures

TEST_F(TweenTest, TweenWhoseTargetIsDestroyedEndsQuietly) {
    enum Kind { Move, ComponentValue, LinkedCall };
    struct Case {
        const char* name;
        float delay;
        Kind kind;
    };
    const Case cases[] = {{"running move", 0, Move},
                          {"move in its delay", 1, Move},
                          {"value tween of a component", 0, ComponentValue},
                          {"delayed call linked to a component", 0, LinkedCall}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* victim = engine.createObject("victim");
        int callbacks = 0;
        Tween t;
        // The getter and setter hold a raw camera pointer. The Ref passed first is what ties the
        // tween to the camera's life, so they are not called after it is destroyed.
        if (c.kind == ComponentValue) {
            auto* cam = victim->addComponent<Camera>();
            t = Tween::to<float>(
                Ref<Component>(cam), [cam] { return cam->orthographicSize; },
                [cam](float v) { cam->orthographicSize = v; }, 8.0f, 1);
        } else if (c.kind == LinkedCall) {
            auto* cam = victim->addComponent<Camera>();
            // A delayed call has no target of its own; link() gives it one, so that it is dropped
            // together with the component.
            t = Tween::delayedCall(1, [cam] { cam->orthographicSize = 1; }).link(Ref<Component>(cam));
        } else {
            t = Tween::move(victim, {5, 5, 0}, 1);
        }
        t.setDelay(c.delay).onStart([&] { ++callbacks; }).onComplete([&] { ++callbacks; });
        if (c.delay == 0) run(0.25);
        // A start callback may already have run in the cases without a delay, so only calls after
        // this point count as wrong.
        int before = callbacks;
        engine.destroy(victim);
        run(0.125); // the destroy takes effect at the end of this frame
        EXPECT_FALSE(t.isRunning());
        // Together with the frame before, this outlasts the longest case, a 1 s delay plus a 1 s
        // move, so a tween that had survived would have completed by now.
        run(2);
        EXPECT_EQ(callbacks, before);
        t.complete(); // still safe
        EXPECT_EQ(callbacks, before);
    }
    EXPECT_EQ(Tween::runningCount(), 0u);
    // A null target gives a handle that is not running from the beginning.
    EXPECT_FALSE(Tween::move(Ref<SceneObject>(), {1, 1, 1}, 1).isRunning());
}

// Tweens without callbacks skip most checks while they run; a destroyed target still ends them
// before they write to it (the sanitizer build sees a write to a freed node or component).
TEST_F(TweenTest, PlainTweensStopWhenTheirTargetGoes) {
    std::vector<SceneObject*> victims;
    std::vector<Tween> tweens;
    for (int i = 0; i < 5; ++i)
        victims.push_back(engine.createObject("victim"));
    auto* cam = victims[1]->addComponent<Camera>();
    // The order matters below: tweens[i] acts on victims[i], and each loops endlessly, so one of
    // them can only end because its target went.
    tweens.push_back(Tween::move(victims[0], {5, 5, 0}, 1).setLoops(-1, LoopType::Yoyo));
    tweens.push_back(Tween::to(Ref<Object>(cam), &cam->orthographicSize, 9.0f, 1).setLoops(-1));
    tweens.push_back(Tween::rotateBy(victims[2], {0, 0, 360}, 1).setLoops(-1));
    tweens.push_back(Tween::path(victims[3], {{1, 0, 0}, {1, 1, 0}}, 1, PathType::Curved).setLoops(-1));
    tweens.push_back(Tween::scale(victims[4], 2.0f, 1).setLoops(-1, LoopType::Yoyo));
    Tween survivor = Tween::moveX(node, 3, 1);
    run(0.5);
    for (auto& t : tweens)
        EXPECT_TRUE(t.isRunning());
    // Removing victims 0, 2 and 4 leaves gaps between live tweens, so numbers 1 and 3 and the
    // survivor show that ending a tween does not disturb its neighbours.
    for (size_t i = 0; i < victims.size(); i += 2) // every other one first, then the rest
        engine.destroy(victims[i]);
    run(0.125);
    for (size_t i = 0; i < tweens.size(); ++i)
        EXPECT_EQ(tweens[i].isRunning(), i % 2 == 1) << i;
    engine.destroy(victims[1]);
    engine.destroy(victims[3]);
    // Brings the survivor to 1.125 s, past its 1 s length, while the last two victims disappear.
    run(0.5);
    for (auto& t : tweens)
        EXPECT_FALSE(t.isRunning());
    run(0.5);
    EXPECT_FLOAT_EQ(node->position().x, 3); // the others ran on
    EXPECT_FALSE(survivor.isRunning());
}

TEST_F(TweenTest, AThrowingCallbackIsLoggedAndTheOthersGoOn) {
    int others = 0;
    float value = 0;
    Tween::moveX(node, 1, 0.25f).onComplete([] { throw std::runtime_error("boom in complete"); });
    Tween::moveY(node, 1, 0.25f).onStart([] { throw std::runtime_error("boom in start"); }).onComplete([&] {
        ++others;
    });
    // Fails at its first write, in the same frame in which the other tweens are stepped; they must
    // still get their turn.
    Tween broken = Tween::value<float>([] { return 0.0f; },
                                       [](float) { throw std::runtime_error("bad setter"); }, 1.0f, 1);
    Tween::value<float>([&] { return value; }, [&](float v) { value = v; }, 2.0f, 0.5f).onComplete([&] {
        ++others;
    });
    run(0.5);
    EXPECT_TRUE(logged("boom in complete"));
    EXPECT_TRUE(logged("boom in start"));
    EXPECT_TRUE(logged("bad setter"));
    EXPECT_FALSE(broken.isRunning()); // a failing setter ends its own tween
    // One from the tween whose start callback threw and one from the plain value tween.
    EXPECT_EQ(others, 2);
    EXPECT_FLOAT_EQ(value, 2);
    EXPECT_FLOAT_EQ(node->position().y, 1); // started despite its start callback throwing
}

// ---------------------------------------------------------------- time

TEST_F(TweenTest, DelayedCallsRunOnRealTimeAndCanBeKilled) {
    // With a scale of 0 only real time advances. The first two calls use it by default; the last
    // passes false to follow game time and so must not come due.
    engine.time().timeScale = 0; // game time stopped
    int real = 0, killed = 0, scaled = 0;
    Tween::delayedCall(1, [&] { ++real; });
    Tween k = Tween::delayedCall(1, [&] { ++killed; });
    Tween::delayedCall(
        1, [&] { ++scaled; }, false);
    run(0.5);
    EXPECT_TRUE(k.isRunning());
    k.kill();
    run(0.5);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(killed, 0);
    EXPECT_EQ(scaled, 0);
    EXPECT_FALSE(k.isRunning());
    // Well past the due time: the finished call must not repeat and the killed one must not come
    // back.
    run(2);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(killed, 0);
}

TEST_F(TweenTest, ScaledAndUnscaledTweensUnderATimeScale) {
    engine.time().timeScale = 0.5;
    float a = 0, b = 0;
    Tween::value<float>([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1).setEase(Ease::Linear);
    Tween::value<float>([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1)
        .setEase(Ease::Linear)
        .setUnscaled();
    // 0.5 s of frames is 0.25 s of game time at half speed, so the scaled tween has done a quarter
    // and the unscaled one half.
    run(0.5);
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_FLOAT_EQ(b, 0.5f);
}

TEST_F(TweenTest, ColourValuesInterpolatePerChannel) {
    Color c{1, 1, 1, 0};
    Tween::to<Color>(
        node, [&] { return c; }, [&](Color v) { c = v; }, Color{0.9f, 0.9f, 0.9f, 0.5f}, 0.5f)
        .setEase(Ease::Linear);
    // Half way: red goes 1 -> 0.9 and stands at 0.95, while alpha goes 0 -> 0.5 and stands at
    // 0.25.
    run(0.25);
    EXPECT_FLOAT_EQ(c.r, 0.95f);
    EXPECT_FLOAT_EQ(c.a, 0.25f);
}

TEST(TweenEngineTest, EachEngineHasItsOwnTweens) {
    Log::setStderr(false);
    float v = 0;
    {
        Engine first;
        // Lasts 10 s, so it is still running when its engine is destroyed. The count is asked
        // without naming an engine, and the second engine must start from 0 instead of inheriting
        // this tween.
        Tween::value<float>([&] { return v; }, [&](float x) { v = x; }, 1.0f, 10);
        first.frame(0.125);
        EXPECT_EQ(Tween::runningCount(), 1u);
    }
    Engine second;
    EXPECT_EQ(Tween::runningCount(), 0u);
    second.frame(0.125);
    // There is no fixture here, so the log output is restored by hand.
    Log::setStderr(true);
}

} // namespace
