#pragma once
// Tweens: values changed over time by the engine's tween phase (after updates, delayed
// calls and routines). A `Tween` is a handle; it stays safe to use after its tween has ended (then
// kill/complete do nothing and isRunning is false).
//
// Timing. A tween created before the tween phase of a frame gets its first update in that phase
// (advancing by that frame's delta); one created during the tween phase (from a tween callback) gets
// its first update in the next frame. Time is scaled game time unless setUnscaled() is asked for.
// The start delay counts from creation and may be set on the handle any time before the tween starts.
// When the delay is over the tween really starts: its start value is read at that moment, then the
// start callback runs. A zero-length tween applies its end value at its first update and completes.
//
// Order. Tweens of one hierarchy (the root of the target object, or of the owner's object, when the
// tween is made) are updated in creation order, so when two tweens drive one property both run and
// the newer one's value is applied last (it wins). Tweens of different hierarchies, delayed calls and
// value tweens bound to no object are updated in creation order within their kind: moves and scales,
// float values, rotations, paths, then the rest.
//
// Life. A tween is tied to its target (the object or component it changes, or the owner given to
// a value tween): once the target is destroyed the tween ends quietly, with no callback. link() ties
// it to one more object. A callback that throws is logged (Engine::guard) and the other tweens go on;
// a throw from a value setter or getter ends that tween (logged).
//
// Ease. Every tween eases with kDefaultEase (Ease::OutQuad) unless setEase() says otherwise; loops
// ease each pass. Rotations interpolate along the shortest arc (RotateMode::Fast) unless asked for
// RotateMode::Beyond360, which interpolates the Euler angles themselves (so 0 -> 360 is a full turn).
//
// Loops. setLoops(count, type): count passes (1 = once, -1 = endless); Restart begins every pass at
// the start value, Yoyo plays every other pass backwards. The completion callback runs once, after
// the last pass; an endless tween completes only through complete()/Tween::completeAll().
//
// Path waypoints. A path move begins where its target is when it starts (path point 0) and passes
// points[0..n-1] (path points 1..n). The waypoint callback gets the index k of each path point
// reached, once per pass, in order: 0 when the move starts, k when points[k-1] is reached, n at the
// end. (Backward yoyo passes report the points again in decreasing order.)
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/engine/Ease.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/ShakeTrack.h"
#include "platform/engine/TweenPath.h"

namespace mk {

class SceneObject;

enum class LoopType : uint8_t { Restart, Yoyo };
enum class RotateMode : uint8_t { Fast, Beyond360 };

namespace tween_detail {
struct State;

// What a tween changes. begin() reads the start value; apply() sets the value for an eased progress.
class Driver {
  public:
    virtual ~Driver() = default;
    virtual void begin(State& state) = 0;
    virtual void apply(State& state, float eased) = 0;
    // A new pass begins (loop > 0); backward for the reversed passes of a yoyo.
    virtual void passStarted(State&, bool /*backward*/) {}
};

bool isRelative(const State& state);

inline float tweenLerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vec2 tweenLerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}
inline Vec3 tweenLerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
inline Color tweenLerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
inline float tweenAdd(float a, float b) {
    return a + b;
}
inline Vec2 tweenAdd(Vec2 a, Vec2 b) {
    return a + b;
}
inline Vec3 tweenAdd(Vec3 a, Vec3 b) {
    return a + b;
}
inline Color tweenAdd(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}

template <class T> class ValueDriver : public Driver {
  public:
    ValueDriver(std::function<T()> get, std::function<void(T)> set, T end)
        : get_(std::move(get)), set_(std::move(set)), end_(end) {}
    void begin(State& s) override {
        from_ = get_();
        to_ = isRelative(s) ? tweenAdd(from_, end_) : end_;
    }
    void apply(State&, float e) override { set_(tweenLerp(from_, to_, e)); }

  private:
    std::function<T()> get_;
    std::function<void(T)> set_;
    T end_, from_{}, to_{};
};
} // namespace tween_detail

class Tween {
  public:
    Tween() = default; // a handle to nothing

    // ---- the handle ----
    // Alive, target alive, not yet completed or killed (waiting for its delay counts as running).
    bool isRunning() const;
    // Ends the tween. With complete: it first jumps to its end (starting now if it had not started),
    // then runs its completion callback. Without: it stops where it is and no callback runs.
    void kill(bool complete = false);
    void complete() { kill(true); }

    // Setters return the handle for chaining; on an ended tween they do nothing.
    Tween& setDelay(float seconds); // ignored once the tween has started
    Tween& setEase(Ease ease);
    Tween& setLoops(int count, LoopType type = LoopType::Restart);
    Tween& setUnscaled(bool unscaled = true); // real time, not affected by the time scale
    // The end value is an offset from the start value read when the tween starts.
    Tween& setRelative(bool relative = true);
    Tween& onStart(std::function<void()> fn);
    Tween& onComplete(std::function<void()> fn);
    Tween& onWaypoint(std::function<void(int)> fn); // path moves only
    Tween& link(Ref<Object> owner);                 // also ends quietly when owner is destroyed
    float duration() const;

    // ---- transform tweens ----
    static Tween move(Ref<SceneObject> target, Vec3 to, float duration);
    static Tween moveLocal(Ref<SceneObject> target, Vec3 to, float duration);
    static Tween moveX(Ref<SceneObject> target, float x, float duration);
    static Tween moveY(Ref<SceneObject> target, float y, float duration);
    static Tween moveLocalX(Ref<SceneObject> target, float x, float duration);
    static Tween moveLocalY(Ref<SceneObject> target, float y, float duration);
    // World or local rotation to Euler degrees (z, then x, then y), or to a quaternion.
    static Tween rotate(Ref<SceneObject> target, Vec3 euler, float duration,
                        RotateMode mode = RotateMode::Fast);
    static Tween rotate(Ref<SceneObject> target, Quat to, float duration);
    static Tween rotateLocal(Ref<SceneObject> target, Vec3 euler, float duration,
                             RotateMode mode = RotateMode::Fast);
    // Relative turn of the Euler angles by `by` in beyond-360 mode: (0, 0, 360) is one full turn.
    static Tween rotateBy(Ref<SceneObject> target, Vec3 by, float duration, bool local = true);
    static Tween scale(Ref<SceneObject> target, Vec3 to, float duration); // local scale
    static Tween scale(Ref<SceneObject> target, float to, float duration);
    // Moves through points (world, or local positions) at constant speed over the sampled length.
    static Tween path(Ref<SceneObject> target, std::vector<Vec3> points, float duration,
                      PathType type = PathType::Linear, bool local = false);
    // Shakes of the local position (units) and local rotation (degrees per axis), back to the start.
    static Tween shakePosition(Ref<SceneObject> target, float duration, Vec3 strength,
                               ShakeOptions options = {});
    static Tween shakeRotation(Ref<SceneObject> target, float duration, Vec3 strength,
                               ShakeOptions options = {});
    // Local scale pushed by punch and sprung back to the start: vibrato swings per second (at least 2),
    // each smaller; elasticity 0..1 is how far a swing goes back past the start.
    static Tween punchScale(Ref<SceneObject> target, Vec3 punch, float duration, int vibrato = 10,
                            float elasticity = 1);

    // ---- value tweens: anything with a getter and a setter ----
    // T is float, Vec2, Vec3 or Color. The tween ends quietly when owner (a scene object or a
    // component, the one that get/set touch) is destroyed; a none owner gives a handle to nothing.
    template <class T>
    static Tween to(Ref<Object> owner, std::type_identity_t<std::function<T()>> get,
                    std::type_identity_t<std::function<void(T)>> set, T end, float duration) {
        if (!owner) return {};
        return make(std::make_unique<tween_detail::ValueDriver<T>>(std::move(get), std::move(set), end),
                    owner, duration);
    }
    // A float written in place: value belongs to owner and stays valid while owner lives (no
    // function calls per frame). A none owner or a null value gives a handle to nothing.
    static Tween to(Ref<Object> owner, float* value, float end, float duration);
    // A value tween bound to no object (its getter and setter must stay valid).
    template <class T>
    static Tween value(std::type_identity_t<std::function<T()>> get,
                       std::type_identity_t<std::function<void(T)>> set, T end, float duration) {
        return make(std::make_unique<tween_detail::ValueDriver<T>>(std::move(get), std::move(set), end),
                    nullptr, duration);
    }

    // ---- delayed calls and the whole manager ----
    // fn after seconds; real (unscaled) time unless unscaled is false. complete() runs it at once.
    static Tween delayedCall(float seconds, std::function<void()> fn, bool unscaled = true);
    // Completes and kills every running tween and delayed call of the current engine, each once.
    // Tweens created by the completion callbacks meanwhile keep running; a nested call does nothing.
    static void completeAll();
    static size_t runningCount();

    // Internal: a tween of a custom driver, tied to target (none: bound to nothing).
    static Tween make(std::unique_ptr<tween_detail::Driver> driver, Ref<Object> target, float duration);

  private:
    friend class TweenManager;
    Tween(uint32_t manager, uint32_t slot, uint32_t generation)
        : manager_(manager), slot_(slot), gen_(generation) {}
    tween_detail::State* live() const;
    uint32_t manager_ = 0, slot_ = 0, gen_ = 0;
};

} // namespace mk
