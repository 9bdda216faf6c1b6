#pragma once
// The tween scheduler of one engine: owned by the engine, which runs it as the first part of its
// late phase (before skeleton animations and the late hooks). Game code uses Tween (Tween.h); this
// is its machinery.
//
// Storage. Tweens live by value in one array per kind: transform moves (positions, axis moves,
// scale), float values written through a pointer, rotations, paths, and a general array for the
// rest (value tweens through functions, shakes, punches, delayed calls), which carry a Driver. A
// handle is the manager's id, a slot and the slot's generation, checked without a search; the slot
// knows the array and the position. The arrays are updated one after the other, each in creation
// order. So that tweens of one hierarchy still run in creation order, a tween whose hierarchy (the
// root of its target when it is made) already has an older tween in a later array joins the
// general array instead (wrapped in a driver). Only tweens with callbacks or links, and the general
// array, run inside the failure guard. Tweens created while the manager runs tween code (an update,
// a kill with completion, completeAll) wait in a side list of their array and join it when done.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Ease.h"
#include "platform/engine/Object.h"
#include "platform/engine/Tween.h"

namespace mk {

class Engine;

namespace tween_detail {

// Callbacks and links: rare, so kept out of line.
struct Extra {
    std::function<void()> onStart, onComplete;
    std::function<void(int)> onWaypoint;
    bool hasLink = false;
    uint32_t linkSlot = 0, linkGen = 0;
};

// The part every tween has; each kind's record begins with it. What a plain frame reads comes first.
struct State {
    double elapsed = 0; // time waited before the start, then time since the start
    // The time the pass in progress began, and one a little short of its end (0, 0: to be worked out).
    double passStart = 0, passEnd = 0;
    double inverse = 0; // 1 / duration (0 for a zero-length tween)
    uint32_t targetSlot = 0, targetGen = 0;
    bool done = false;
    // Started, with a target, a length and neither callbacks nor links, in a kind's own array: a
    // frame inside its pass needs nothing else (kept by the manager; cleared when callbacks come and
    // when the tween ends).
    bool plain = false;
    bool back = false; // the pass in progress runs backward (yoyo)
    bool unscaled = false;
    Ease ease = kDefaultEase;
    bool hasTarget = false;
    bool started = false;
    bool relative = false;
    LoopType loopType = LoopType::Restart;
    uint8_t pool = 0;
    int32_t loops = 1; // -1 endless
    int64_t pass = 0;
    float duration = 0;
    float delay = 0;
    std::unique_ptr<Extra> extra;
    uint32_t handleSlot = 0;
    uint32_t key = 0;   // the slot of the target's root (0: none)
    uint64_t order = 0; // creation order

    bool targetAlive() const {
        return (!hasTarget || Object::alive(targetSlot, targetGen)) &&
               (!extra || !extra->hasLink || Object::alive(extra->linkSlot, extra->linkGen));
    }
    bool backward(int64_t p) const { return loopType == LoopType::Yoyo && (p & 1) == 1; }
};

// What a transform move changes.
enum class MoveWhat : uint8_t { Position, LocalPosition, X, Y, LocalX, LocalY, Scale };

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

    // New tweens of each kind; the handle is set to the new tween.
    void addMove(Tween& handle, SceneObject* node, tween_detail::MoveWhat what, Vec3 end, float duration);
    void addFloat(Tween& handle, Object* owner, float* value, float end, float duration);
    void addRotate(Tween& handle, SceneObject* node, bool local, RotateMode mode, Vec3 euler,
                   const Quat* quat, bool by, float duration);
    void addPath(Tween& handle, SceneObject* node, std::vector<Vec3> points, PathType type, bool local,
                 float duration);
    void addDriven(Tween& handle, std::unique_ptr<tween_detail::Driver> driver, Object* target,
                   float duration);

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

    struct Pools; // the arrays (TweenManager.cpp)

  private:
    struct Slot {
        uint32_t generation = 1;
        uint8_t pool = 0;
        uint32_t pos = 0; // index in the pool's array, then in its side list (pos - array size)
    };
    template <class Rec> Rec& place(Tween& handle, int pool, Object* target, float duration, Rec&& rec);
    template <class Body>
    void addBody(Tween& handle, int wanted, Object* target, float duration, Body&& body);
    int poolFor(int wanted, uint32_t key) const;
    void release(tween_detail::State& s); // an ended tween leaves its array: frees its slot
    template <class P> size_t updatePool(P& pool, double scaled, double unscaled);
    template <class P> void compact(P& pool);
    template <class P> void settle(P& pool);
    void settleAll(); // lets the waiting tweens join, when no tween code runs

    Engine& engine_;
    uint32_t id_;
    std::unique_ptr<Pools> pools_;
    std::vector<Slot> slots_{Slot{}}; // slot 0 is never used
    std::vector<uint32_t> freeSlots_;
    std::vector<std::array<uint32_t, 5>> keyCounts_; // live tweens per pool, by hierarchy root slot
    uint64_t nextOrder_ = 1;
    int busy_ = 0; // >0 while tween code runs (the arrays must not move)
    bool completingAll_ = false;
};

} // namespace mk
