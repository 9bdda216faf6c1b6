#pragma once
// The tween scheduler of one engine: owned by the engine, which runs it as the first part of its
// late phase (before skeleton animations and the late hooks). Game code uses Tween (Tween.h); this
// is its machinery.
//
// Storage. Tweens live by value in one array in creation order. The common transform tweens (moves,
// axis moves, scale, rotations) are written out here against the object they change; the others
// (value tweens, paths, shakes, punches, delayed calls) carry a Driver. A handle is the manager's id,
// a slot and the slot's generation, checked without a search. Only tweens with callbacks or a driver
// run inside the failure guard; a throw from the others' setters (none throw) would be caught by the
// phase and end that tween alone. Tweens created while the manager runs tween code (an update, a
// kill with completion, completeAll) wait in a side list and join the array when it is done.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Ease.h"
#include "platform/engine/Object.h"
#include "platform/engine/Tween.h"

namespace mk {

class Engine;

namespace tween_detail {

enum class Kind : uint8_t { Position, LocalPosition, Axis, Scale, Rotate, Driven };

struct Callbacks {
    std::function<void()> onStart, onComplete;
    std::function<void(int)> onWaypoint;
};

struct State {
    // What every frame reads, in the first cache line.
    double elapsed = 0; // time waited before the start, then time since the start
    double inverse = 0; // 1 / duration (0 for a zero-length tween)
    int64_t pass = 0;
    std::unique_ptr<Driver> driver;
    std::unique_ptr<Callbacks> callbacks;
    SceneObject* node = nullptr; // the object of a built-in kind
    float duration = 0;
    int32_t loops = 1; // -1 endless
    uint32_t targetSlot = 0, targetGen = 0;
    // flags
    bool hasTarget = false;
    bool hasLink = false;
    bool started = false;
    bool done = false;
    bool unscaled = false;
    bool relative = false;
    bool local = false;     // Axis, Rotate: local space
    bool eulerMode = false; // Rotate: interpolate Euler angles (beyond 360 or relative)
    bool rotateBy = false;  // Rotate: relative turn
    bool hasQuat = false;   // Rotate: the end is a quaternion
    uint8_t axis = 0;       // Axis: 0 x, 1 y
    Kind kind = Kind::Driven;
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    RotateMode rotateMode = RotateMode::Fast;
    Vec3 from, to; // Rotate: Euler angles, or `to` is the axis of the fast arc
    float angle = 0;
    Quat q0, q1;
    Vec3 end;
    float delay = 0;
    uint32_t linkSlot = 0, linkGen = 0;
    uint32_t handleSlot = 0;

    bool targetAlive() const {
        return (!hasTarget || Object::alive(targetSlot, targetGen)) &&
               (!hasLink || Object::alive(linkSlot, linkGen));
    }
    bool backward(int64_t p) const { return loopType == LoopType::Yoyo && (p & 1) == 1; }
    // Runs inside the failure guard (has a driver or callbacks).
    bool guarded() const { return driver || callbacks; }
};
} // namespace tween_detail

class TweenManager {
  public:
    explicit TweenManager(Engine& engine);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager of the current engine; throws without an engine.
    static TweenManager& current();
    // The current engine's manager if there is an engine.
    static TweenManager* currentOrNull();
    // A live manager by id (handles name their manager by id, so they outlive it safely).
    static TweenManager* byId(uint32_t id);
    uint32_t id() const { return id_; }

    // A new tween; fill it through the returned state before anything else runs.
    tween_detail::State& add(Tween& handle, Ref<Object> target, float duration);
    // The state a handle names, while it has not ended.
    tween_detail::State* live(uint32_t slot, uint32_t generation);

    // One tween phase: every tween created before it advances by the frame's delta.
    void update();
    void completeAll();
    size_t runningCount() const;

    // Ends a tween; with complete it jumps to the end and runs its completion callback.
    void kill(tween_detail::State& s, bool complete);
    // Raises the waypoint callback (drivers call this).
    static void waypoint(tween_detail::State& s, int index);

  private:
    struct Slot {
        uint32_t generation = 1;
        uint32_t pos = 0; // index in tweens_, then in incoming_ (pos - tweens_.size())
    };
    tween_detail::State& at(uint32_t pos);
    void step(tween_detail::State& s, double dt);
    void stepPlain(tween_detail::State& s, double dt);
    void compact(); // drops ended tweens
    void settle();  // lets the waiting tweens join, when no tween code runs

    Engine& engine_;
    uint32_t id_;
    std::vector<tween_detail::State> tweens_; // creation order
    std::deque<tween_detail::State> incoming_;
    std::vector<Slot> slots_{Slot{}}; // slot 0 is never used
    std::vector<uint32_t> freeSlots_;
    int busy_ = 0; // >0 while tween code runs (tweens_ must not move)
    bool completingAll_ = false;
};

} // namespace mk
