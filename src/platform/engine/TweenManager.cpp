#include "platform/engine/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/storage/Log.h"

namespace mk {

using tween_detail::Kind;
using tween_detail::State;

namespace {
std::vector<TweenManager*>& managers() {
    static std::vector<TweenManager*> m;
    return m;
}
uint32_t g_nextId = 1;

// Runs fn; a throw is logged with the label. False when it threw.
template <class F> bool contained(const char* label, F&& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        Log::error(std::string(label) + ": " + e.what());
    } catch (...) {
        Log::error(std::string(label) + ": unknown exception");
    }
    return false;
}

inline float ease(Ease e, float t) {
    if (e == Ease::OutQuad) {
        t = clamp01(t);
        return 1 - (1 - t) * (1 - t);
    }
    if (e == Ease::Linear) return clamp01(t);
    return evaluateEase(e, t);
}

inline Vec3 lerp3(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}

// The start of a built-in tween: its start value is read now.
void begin(State& s) {
    SceneObject* n = s.node;
    switch (s.kind) {
    case Kind::Position:
        s.from = n->position();
        s.to = s.relative ? s.from + s.end : s.end;
        break;
    case Kind::LocalPosition:
        s.from = n->localPosition();
        s.to = s.relative ? s.from + s.end : s.end;
        break;
    case Kind::Axis: {
        Vec3 p = s.local ? n->localPosition() : n->position();
        s.from.x = s.axis == 0 ? p.x : p.y;
        s.to.x = s.relative ? s.from.x + s.end.x : s.end.x;
        break;
    }
    case Kind::Scale:
        s.from = n->localScale();
        s.to = s.relative ? s.from + s.end : s.end;
        break;
    case Kind::Rotate: {
        Quat cur = s.local ? n->localRotation() : n->rotation();
        bool relative = s.rotateBy || s.relative;
        s.eulerMode = s.rotateMode == RotateMode::Beyond360 || relative;
        if (s.eulerMode) {
            s.from = cur.toEuler();
            s.to = relative ? s.from + s.end : s.end;
            break;
        }
        s.q0 = cur;
        s.q1 = s.hasQuat ? s.q1.normalized() : Quat::euler(s.end);
        Quat d = (s.q1 * s.q0.inverse()).normalized();
        if (d.w < 0) d = {-d.x, -d.y, -d.z, -d.w};
        float sinHalf = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        s.angle = 2 * std::atan2(sinHalf, d.w) * kRad2Deg;
        s.to = sinHalf > 1e-7f ? Vec3{d.x, d.y, d.z} / sinHalf : Vec3{0, 0, 1}; // the arc's axis
        break;
    }
    case Kind::Driven:
        s.driver->begin(s);
        break;
    }
}

inline void apply(State& s, float e) {
    SceneObject* n = s.node;
    switch (s.kind) {
    case Kind::Position:
        n->setPosition(lerp3(s.from, s.to, e));
        break;
    case Kind::LocalPosition:
        n->setLocalPosition(lerp3(s.from, s.to, e));
        break;
    case Kind::Axis: {
        float v = s.from.x + (s.to.x - s.from.x) * e;
        Vec3 p = s.local ? n->localPosition() : n->position();
        (s.axis == 0 ? p.x : p.y) = v;
        if (s.local)
            n->setLocalPosition(p);
        else
            n->setPosition(p);
        break;
    }
    case Kind::Scale:
        n->setLocalScale(lerp3(s.from, s.to, e));
        break;
    case Kind::Rotate: {
        Quat q;
        if (s.eulerMode)
            q = Quat::euler(Vec3::lerp(s.from, s.to, e));
        else if (e == 1.0f)
            q = s.q1;
        else
            q = Quat::axisAngle(s.to, s.angle * e) * s.q0;
        if (s.local)
            n->setLocalRotation(q);
        else
            n->setRotation(q);
        break;
    }
    case Kind::Driven:
        s.driver->apply(s, e);
        break;
    }
}

inline void applyPass(State& s, int64_t pass, float t) {
    apply(s, ease(s.ease, s.backward(pass) ? 1.0f - t : t));
}

void passStarted(State& s) {
    if (s.driver) s.driver->passStarted(s, s.backward(s.pass));
}

void start(State& s) {
    s.started = true;
    begin(s);
    if (s.callbacks && s.callbacks->onStart) {
        auto fn = s.callbacks->onStart;
        Engine::guard("tween start callback", fn);
    }
}

void finish(State& s) {
    s.done = true;
    if (s.callbacks && s.callbacks->onComplete) {
        auto fn = std::move(s.callbacks->onComplete);
        s.callbacks->onComplete = nullptr;
        Engine::guard("tween complete callback", fn);
    }
}
} // namespace

bool tween_detail::isRelative(const State& s) {
    return s.relative;
}

TweenManager::TweenManager(Engine& engine) : engine_(engine), id_(g_nextId++) {
    managers().push_back(this);
}

TweenManager::~TweenManager() {
    std::erase(managers(), this);
}

TweenManager* TweenManager::byId(uint32_t id) {
    for (TweenManager* m : managers())
        if (m->id_ == id) return m;
    return nullptr;
}

TweenManager* TweenManager::currentOrNull() {
    Engine* e = Engine::currentOrNull();
    return e ? &e->tweens() : nullptr;
}

TweenManager& TweenManager::current() {
    return Engine::current().tweens();
}

State& TweenManager::at(uint32_t pos) {
    return pos < tweens_.size() ? tweens_[pos] : incoming_[pos - tweens_.size()];
}

State& TweenManager::add(Tween& handle, Ref<Object> target, float duration) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = uint32_t(slots_.size());
        slots_.push_back(Slot{});
    }
    State s;
    s.handleSlot = slot;
    if (Object* o = target.get()) {
        s.hasTarget = true;
        s.targetSlot = o->slot();
        s.targetGen = o->generation();
    }
    s.duration = std::max(0.0f, duration);
    s.inverse = s.duration > 0 ? 1.0 / double(s.duration) : 0.0;
    handle = Tween(id_, slot, slots_[slot].generation);
    if (busy_ > 0) {
        incoming_.push_back(std::move(s));
        slots_[slot].pos = uint32_t(tweens_.size() + incoming_.size() - 1);
        return incoming_.back();
    }
    tweens_.push_back(std::move(s));
    slots_[slot].pos = uint32_t(tweens_.size() - 1);
    return tweens_.back();
}

State* TweenManager::live(uint32_t slot, uint32_t generation) {
    if (slot == 0 || slot >= slots_.size() || slots_[slot].generation != generation) return nullptr;
    State& s = at(slots_[slot].pos);
    return s.done ? nullptr : &s;
}

void TweenManager::settle() {
    if (busy_ > 0 || incoming_.empty()) return;
    for (State& s : incoming_) {
        slots_[s.handleSlot].pos = uint32_t(tweens_.size());
        tweens_.push_back(std::move(s));
    }
    incoming_.clear();
}

void TweenManager::update() {
    const Time& t = engine_.time();
    const double scaled = t.deltaTime, unscaled = t.unscaledDeltaTime;
    ++busy_;
    // Tweens created by callbacks during this pass wait (in incoming_) for the next frame.
    const size_t n = tweens_.size();
    size_t ended = 0;
    for (size_t i = 0; i < n; ++i) {
        State& s = tweens_[i];
        if (!s.done) {
            const double dt = s.unscaled ? unscaled : scaled;
            if (!s.targetAlive()) {
                s.done = true;
            } else if (s.guarded() || !s.started || s.duration <= 0) {
                step(s, dt);
            } else {
                stepPlain(s, dt);
            }
        }
        ended += s.done;
    }
    --busy_;
    if (ended > 0) compact();
    settle();
}

// Ended tweens leave the array; their slots are freed (their handles read as ended).
void TweenManager::compact() {
    size_t w = 0;
    for (size_t r = 0; r < tweens_.size(); ++r) {
        State& s = tweens_[r];
        if (s.done) {
            Slot& slot = slots_[s.handleSlot];
            if (++slot.generation == 0) slot.generation = 1;
            freeSlots_.push_back(s.handleSlot);
            continue;
        }
        if (w != r) {
            tweens_[w] = std::move(s);
            slots_[tweens_[w].handleSlot].pos = uint32_t(w);
        }
        ++w;
    }
    tweens_.erase(tweens_.begin() + long(w), tweens_.end());
}

// A started tween of a built-in kind without callbacks, between its start and its end.
void TweenManager::stepPlain(State& s, double dt) {
    s.elapsed += dt;
    const double d = s.duration;
    int64_t pass;
    float t;
    const bool over = s.loops > 0 && s.elapsed >= d * s.loops;
    if (over) {
        pass = s.loops - 1;
        t = 1.0f;
    } else {
        pass = int64_t(s.elapsed * s.inverse);
        t = float((s.elapsed - double(pass) * d) * s.inverse);
        if (t >= 1.0f) { // the reciprocal rounded below a pass boundary
            ++pass;
            t = 0.0f;
        }
    }
    if (pass != s.pass) {
        applyPass(s, s.pass, 1.0f); // the end of the pass it was in
        s.pass = pass;
    }
    applyPass(s, pass, t);
    if (over) s.done = true;
}

void TweenManager::step(State& s, double dt) {
    bool ok = contained("tween", [&] {
        if (!s.started) {
            s.elapsed += dt;
            if (s.elapsed < s.delay) return;
            double over = s.elapsed - s.delay;
            start(s);
            if (s.done) return;
            s.elapsed = over;
        } else {
            s.elapsed += dt;
        }
        if (s.duration <= 0) {
            applyPass(s, s.loops > 0 ? s.loops - 1 : 0, 1.0f);
            if (!s.done) finish(s);
            return;
        }
        const double d = s.duration;
        int64_t pass;
        float t;
        if (s.loops > 0 && s.elapsed >= d * s.loops) {
            pass = s.loops - 1;
            t = 1.0f;
        } else {
            pass = int64_t(s.elapsed * s.inverse);
            t = float((s.elapsed - double(pass) * d) * s.inverse);
            if (t >= 1.0f) {
                ++pass;
                t = 0.0f;
            }
        }
        if (pass != s.pass) {
            applyPass(s, s.pass, 1.0f); // the end of the pass it was in
            if (s.done) return;
            s.pass = pass;
            passStarted(s);
            if (s.done) return;
        }
        applyPass(s, pass, t);
        if (!s.done && s.loops > 0 && s.elapsed >= d * s.loops) finish(s);
    });
    if (!ok) s.done = true; // its driver failed: logged, the tween ends
}

void TweenManager::kill(State& s, bool complete) {
    if (s.done) return;
    if (!complete || !s.targetAlive()) {
        s.done = true;
        return;
    }
    ++busy_;
    bool ok = contained("tween", [&] {
        if (!s.started) {
            start(s);
            if (s.done) return;
        }
        int64_t last = s.loops > 0 ? s.loops - 1 : s.pass;
        if (last != s.pass) {
            s.pass = last;
            passStarted(s);
            if (s.done) return;
        }
        applyPass(s, last, 1.0f);
        if (!s.done) finish(s);
    });
    if (!ok) s.done = true;
    --busy_;
    settle();
}

void TweenManager::waypoint(State& s, int index) {
    if (s.done || !s.callbacks || !s.callbacks->onWaypoint) return;
    auto fn = s.callbacks->onWaypoint;
    Engine::guard("tween waypoint callback", [&] { fn(index); });
}

void TweenManager::completeAll() {
    if (completingAll_) return;
    completingAll_ = true;
    ++busy_;
    const size_t n = tweens_.size(), m = incoming_.size();
    for (size_t i = 0; i < n; ++i)
        if (!tweens_[i].done) kill(tweens_[i], true);
    for (size_t j = 0; j < m; ++j)
        if (!incoming_[j].done) kill(incoming_[j], true);
    --busy_;
    completingAll_ = false;
    settle();
}

size_t TweenManager::runningCount() const {
    auto running = [](const State& s) { return !s.done && s.targetAlive(); };
    return size_t(std::count_if(tweens_.begin(), tweens_.end(), running) +
                  std::count_if(incoming_.begin(), incoming_.end(), running));
}

} // namespace mk
