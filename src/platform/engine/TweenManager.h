#pragma once
// The tween scheduler of one engine: owned by the engine, which runs it as the first part of its
// late phase (before skeleton animations and the late hooks). Game code uses Tween (Tween.h); this
// is its machinery.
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
struct State {
    std::unique_ptr<Driver> driver;
    Ref<Object> target;
    bool hasTarget = false;
    Ref<Object> linked;
    bool hasLink = false;
    float duration = 0;
    float delay = 0;
    Ease ease = kDefaultEase;
    int loops = 1; // -1 endless
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool relative = false;
    bool started = false;
    bool done = false;
    double waited = 0;  // time spent before starting
    double elapsed = 0; // time since the start
    int64_t pass = 0;
    std::function<void()> onStart, onComplete;
    std::function<void(int)> onWaypoint;

    bool targetAlive() const { return (!hasTarget || target.get()) && (!hasLink || linked.get()); }
    bool backward(int64_t p) const { return loopType == LoopType::Yoyo && p % 2 == 1; }
};
} // namespace tween_detail

class TweenManager {
  public:
    explicit TweenManager(Engine& engine);
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager of the current engine; throws without an engine.
    static TweenManager& current();
    // The current engine's manager if it has one.
    static TweenManager* currentOrNull();

    std::shared_ptr<tween_detail::State> add(std::unique_ptr<tween_detail::Driver> driver, Ref<Object> target,
                                             float duration);
    // One tween phase: every tween created before it advances by the frame's delta.
    void update();
    void completeAll();
    size_t runningCount() const;

    // Ends a tween; with complete it jumps to the end and runs its completion callback.
    static void kill(tween_detail::State& s, bool complete);
    // Raises the waypoint callback (drivers call this).
    static void waypoint(tween_detail::State& s, int index);

  private:
    static void start(tween_detail::State& s);
    static void applyPass(tween_detail::State& s, int64_t pass, float t);
    static void finish(tween_detail::State& s);
    void step(tween_detail::State& s, double dt);

    Engine& engine_;
    std::vector<std::shared_ptr<tween_detail::State>> tweens_; // creation order
    bool updating_ = false;
    bool completingAll_ = false;
};

} // namespace mk
