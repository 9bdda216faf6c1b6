/*
 * Creates tweens in the current engine's TweenManager and turns handles back into the manager's
 * records. A handle holds just a manager id, a slot and a generation, which live() looks up afresh
 * on use, so calls on an ended tween find nothing. Moves, rotations, paths and in-place floats
 * have their own add calls; shakes, punches, delayed calls and getter/setter values go through
 * make() as a Driver. Start values are not read here: the manager calls begin() when the tween
 * starts, which is why delay and relative mode can still change until then.
 */
#include "platform/engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TweenManager.h"

namespace mk {

using tween_detail::Driver;
using tween_detail::State;
using tween_detail::ValueDriver;

namespace {

// Writes the starting pose plus an offset each time, so offsets never add up from frame to frame.
// The raw pointer relies on make() getting the same object as target, because the manager checks
// that target before each step.
class ShakeDriver : public Driver {
  public:
    ShakeDriver(SceneObject* n, bool rotation, Vec3 strength, ShakeOptions o)
        : n_(n), rotation_(rotation), strength_(strength), options_(o) {}

    // Called once, at the start. The track needs the final duration from the state, and later loop
    // passes replay the same track.
    void begin(State& s) override {
        track_ = ShakeTrack::shake(strength_, s.duration, options_, Engine::current().random());
        p0_ = n_->localPosition();
        q0_ = n_->localRotation();
    }

    void apply(State&, float e) override {
        Vec3 off = track_.at(e);
        // A zero offset writes q0_ itself, keeping the rounding of a product out of the resting
        // rotation.
        if (rotation_)
            n_->setLocalRotation(off == Vec3{} ? q0_ : q0_ * Quat::euler(off));
        else
            n_->setLocalPosition(p0_ + off);
    }

  private:
    SceneObject* n_;
    bool rotation_;
    Vec3 strength_;
    ShakeOptions options_;
    ShakeTrack track_;
    Vec3 p0_;
    Quat q0_;
};

class PunchDriver : public Driver {
  public:
    PunchDriver(SceneObject* n, Vec3 punch, int vibrato, float elasticity)
        : n_(n), punch_(punch), vibrato_(vibrato), elasticity_(elasticity) {}

    void begin(State& s) override {
        track_ = ShakeTrack::punch(punch_, s.duration, vibrato_, elasticity_);
        // The scale the punch is added to; read at the start, so a scale change during the delay
        // is respected.
        s0_ = n_->localScale();
    }
    void apply(State&, float e) override { n_->setLocalScale(s0_ + track_.at(e)); }

  private:
    SceneObject* n_;
    Vec3 punch_;
    int vibrato_;
    float elasticity_;
    ShakeTrack track_;
    Vec3 s0_;
};

// Changes nothing: a delayed call is a tween whose duration is the wait and whose completion
// callback is the work.
class CallDriver : public Driver {
  public:
    void begin(State&) override {}
    void apply(State&, float) override {}
};

} // namespace

// ---- the handle ----

State* Tween::live() const {
    // Manager ids are handed out from 1, so 0 marks a handle to nothing.
    if (manager_ == 0) return nullptr;
    // Looked up by id rather than kept as a pointer, so a handle may outlive its manager. A slot
    // that has been reused has another generation and also gives null.
    TweenManager* m = TweenManager::byId(manager_);
    return m ? m->live(slot_, gen_) : nullptr;
}

bool Tween::isRunning() const {
    State* s = live();
    // A tween whose target was destroyed stays in the manager until its next update, so the target
    // is checked here too.
    return s && s->targetAlive();
}

void Tween::kill(bool complete) {
    // byId() cannot be null here, since live() has just found the record through it.
    if (State* s = live()) TweenManager::byId(manager_)->kill(*s, complete);
}

Tween& Tween::setDelay(float seconds) {
    if (State* s = live(); s && !s->started) s->delay = std::max(0.0f, seconds);
    return *this;
}

// Also works in mid-run: the next update eases the same progress with the new curve, so the value
// may jump.
Tween& Tween::setEase(Ease ease) {
    if (State* s = live()) s->ease = ease;
    return *this;
}

Tween& Tween::setLoops(int count, LoopType type) {
    if (State* s = live()) {
        // -5 becomes -1 (endless), 0 becomes 1, and 3 stays 3.
        s->loops = count < 0 ? -1 : std::max(1, count);
        s->loopType = type;
        // Empties the cached time span of the current pass. Without this a plain tween would stay
        // on its fast path and keep the old loop direction until that span ran out; now its next
        // update works the pass out again.
        s->passStart = s->passEnd = 0;
    }
    return *this;
}

Tween& Tween::setUnscaled(bool unscaled) {
    if (State* s = live()) s->unscaled = unscaled;
    return *this;
}

Tween& Tween::setRelative(bool relative) {
    if (State* s = live(); s && !s->started) s->relative = relative;
    return *this;
}

namespace {
// Creates the callback block on first use. While a tween has one, the manager keeps it off the
// plain path.
tween_detail::Extra& callbacksOf(State& s) {
    if (!s.extra) s.extra = std::make_unique<tween_detail::Extra>();
    s.plain = false; // callbacks run inside the failure guard
    return *s.extra;
}
} // namespace

// Holds one function: a second call replaces the first, and one set after the start never runs.
Tween& Tween::onStart(std::function<void()> fn) {
    if (State* s = live()) callbacksOf(*s).onStart = std::move(fn);
    return *this;
}

Tween& Tween::onComplete(std::function<void()> fn) {
    if (State* s = live()) callbacksOf(*s).onComplete = std::move(fn);
    return *this;
}

Tween& Tween::onWaypoint(std::function<void(int)> fn) {
    if (State* s = live()) callbacksOf(*s).onWaypoint = std::move(fn);
    return *this;
}

// Keeps one link, so a later call replaces the earlier owner. Slot and generation are stored
// together so that a new object in the same slot does not pass for the owner.
Tween& Tween::link(Ref<Object> owner) {
    if (State* s = live()) {
        auto& x = callbacksOf(*s);
        x.hasLink = true; // a none owner ends the tween at its next update
        Object* o = owner.get();
        x.linkSlot = o ? o->slot() : 0;
        x.linkGen = o ? o->generation() : 0;
    }
    return *this;
}

// Length of one pass in seconds, without delay or loops; 0 for an ended tween.
float Tween::duration() const {
    State* s = live();
    return s ? s->duration : 0;
}

// The manager takes over the driver and fills in the handle. A none target means the tween is
// bound to nothing and runs on its own.
Tween Tween::make(std::unique_ptr<Driver> driver, Ref<Object> target, float duration) {
    Tween t;
    TweenManager::current().addDriven(t, std::move(driver), target.get(), duration);
    return t;
}

Tween Tween::to(Ref<Object> owner, float* value, float end, float duration) {
    Tween t;
    if (Object* o = owner.get(); o && value) TweenManager::current().addFloat(t, o, value, end, duration);
    return t;
}

// ---- transform tweens ----

using tween_detail::MoveWhat;

namespace {
Tween moveTween(Ref<SceneObject> target, MoveWhat what, Vec3 to, float duration) {
    Tween t;
    if (SceneObject* n = target.get()) TweenManager::current().addMove(t, n, what, to, duration);
    return t;
}
} // namespace

Tween Tween::move(Ref<SceneObject> target, Vec3 to, float duration) {
    return moveTween(target, MoveWhat::Position, to, duration);
}
Tween Tween::moveLocal(Ref<SceneObject> target, Vec3 to, float duration) {
    return moveTween(target, MoveWhat::LocalPosition, to, duration);
}
Tween Tween::moveX(Ref<SceneObject> t, float x, float d) {
    return moveTween(t, MoveWhat::X, {x, 0, 0}, d);
}
Tween Tween::moveY(Ref<SceneObject> t, float y, float d) {
    // Single-axis moves carry their end in the x component whatever the axis: moveY to 5 passes
    // {5, 0, 0}, and the manager writes 5 to y.
    return moveTween(t, MoveWhat::Y, {y, 0, 0}, d);
}
Tween Tween::moveLocalX(Ref<SceneObject> t, float x, float d) {
    return moveTween(t, MoveWhat::LocalX, {x, 0, 0}, d);
}
Tween Tween::moveLocalY(Ref<SceneObject> t, float y, float d) {
    return moveTween(t, MoveWhat::LocalY, {y, 0, 0}, d);
}

namespace {
// A non-null quat is the end in place of euler; it is copied before addRotate returns, so it may
// point to a caller's parameter. With by, euler is added to the starting angles.
Tween rotation(Ref<SceneObject> target, bool local, RotateMode mode, Vec3 euler, const Quat* quat, bool by,
               float duration) {
    SceneObject* n = target.get();
    if (!n) return {};
    Tween t;
    TweenManager::current().addRotate(t, n, local, mode, euler, quat, by, duration);
    return t;
}
} // namespace

Tween Tween::rotate(Ref<SceneObject> target, Vec3 euler, float duration, RotateMode mode) {
    return rotation(target, false, mode, euler, nullptr, false, duration);
}

Tween Tween::rotate(Ref<SceneObject> target, Quat to, float duration) {
    return rotation(target, false, RotateMode::Fast, Vec3{}, &to, false, duration);
}

Tween Tween::rotateLocal(Ref<SceneObject> target, Vec3 euler, float duration, RotateMode mode) {
    return rotation(target, true, mode, euler, nullptr, false, duration);
}

Tween Tween::rotateBy(Ref<SceneObject> target, Vec3 by, float duration, bool local) {
    // Beyond360 keeps whole turns: from z = 30, by 360 runs from 30 to 390, where the shortest arc
    // would not move at all.
    return rotation(target, local, RotateMode::Beyond360, by, nullptr, true, duration);
}

Tween Tween::scale(Ref<SceneObject> target, Vec3 to, float duration) {
    return moveTween(target, MoveWhat::Scale, to, duration);
}

Tween Tween::scale(Ref<SceneObject> target, float to, float duration) {
    return scale(target, Vec3{to, to, to}, duration);
}

Tween Tween::path(Ref<SceneObject> target, std::vector<Vec3> points, float duration, PathType type,
                  bool local) {
    SceneObject* n = target.get();
    if (!n) return {};
    Tween t;
    TweenManager::current().addPath(t, n, std::move(points), type, local, duration);
    return t;
}

Tween Tween::shakePosition(Ref<SceneObject> target, float duration, Vec3 strength, ShakeOptions options) {
    SceneObject* n = target.get();
    // make() would accept none as "bound to nothing" and the driver would then run on a null
    // pointer, so none has to stop here.
    if (!n) return {};
    return make(std::make_unique<ShakeDriver>(n, false, strength, options), target, duration);
}

Tween Tween::shakeRotation(Ref<SceneObject> target, float duration, Vec3 strength, ShakeOptions options) {
    SceneObject* n = target.get();
    if (!n) return {};
    return make(std::make_unique<ShakeDriver>(n, true, strength, options), target, duration);
}

Tween Tween::punchScale(Ref<SceneObject> target, Vec3 punch, float duration, int vibrato, float elasticity) {
    SceneObject* n = target.get();
    if (!n) return {};
    return make(std::make_unique<PunchDriver>(n, punch, vibrato, elasticity), target, duration);
}

// ---- delayed calls and the manager ----

Tween Tween::delayedCall(float seconds, std::function<void()> fn, bool unscaled) {
    // With no target, only kill() or a link ends the wait early. Zero or negative seconds run fn
    // at the first update.
    Tween t = make(std::make_unique<CallDriver>(), nullptr, seconds);
    t.setUnscaled(unscaled).setEase(Ease::Linear).onComplete(std::move(fn));
    return t;
}

// Does nothing when there is no current engine.
void Tween::completeAll() {
    if (auto* m = TweenManager::currentOrNull()) m->completeAll();
}

// Counts by walking all records, including tweens still in their delay and pending delayed calls.
size_t Tween::runningCount() {
    auto* m = TweenManager::currentOrNull();
    return m ? m->runningCount() : 0;
}

} // namespace mk
