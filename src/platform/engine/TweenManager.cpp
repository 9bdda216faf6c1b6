#include "platform/engine/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/storage/Log.h"

namespace mk {

using tween_detail::Driver;
using tween_detail::Extra;
using tween_detail::MoveWhat;
using tween_detail::State;

namespace {
// The constructor adds each manager and the destructor removes it, so byId() finds only live ones.
// Ids count upward from 1, so a handle that names a destroyed manager gets null instead of a
// dangling pointer.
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

// evaluateEase for 0 <= t <= 1, with the two common eases inline.
[[gnu::always_inline]] inline float easeInPass(Ease e, float t) {
    if (e == Ease::OutQuad) return t * (2 - t); // 1 - (1 - t)^2 in two steps
    if (e == Ease::Linear) return t;
    return evaluateEase(e, t);
}

[[gnu::always_inline]] inline float ease(Ease e, float t) {
    if (e == Ease::OutQuad || e == Ease::Linear) return easeInPass(e, clamp01(t));
    return evaluateEase(e, t);
}

// Not clamped: an eased progress outside 0..1 extrapolates, so from 0 to 10 at 1.1 gives 11.
inline Vec3 lerp3(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}

// Marks a tween ended (it leaves its array at the end of the phase).
inline void endTween(State& s) {
    s.done = true;
    s.plain = false;
}

// ---- what each kind changes: begin() reads the start value, apply() sets an eased progress ----

struct MoveBody {
    SceneObject* node = nullptr;
    Vec3 from, to; // to holds the end until the start
    MoveWhat what = MoveWhat::Position;

    Vec3 read() const {
        switch (what) {
        case MoveWhat::Position:
        case MoveWhat::X:
        case MoveWhat::Y:
            return node->position();
        case MoveWhat::LocalPosition:
        case MoveWhat::LocalX:
        case MoveWhat::LocalY:
            return node->localPosition();
        case MoveWhat::Scale:
            return node->localScale();
        }
        return {};
    }
    void begin(State& s) {
        Vec3 cur = read();
        switch (what) {
        case MoveWhat::X:
        case MoveWhat::LocalX:
            from.x = cur.x;
            to.x = s.relative ? from.x + to.x : to.x;
            break;
        case MoveWhat::Y:
        case MoveWhat::LocalY:
            from.x = cur.y;
            to.x = s.relative ? from.x + to.x : to.x;
            break;
        default:
            from = cur;
            to = s.relative ? from + to : to;
            break;
        }
    }
    [[gnu::always_inline]] void apply(State&, float e) {
        if (what == MoveWhat::Position && !node->parent()) [[likely]]
            node->setLocalPosition(lerp3(from, to, e));
        else
            applyOther(e);
    }
    [[gnu::noinline]] void applyOther(float e) {
        switch (what) {
        case MoveWhat::Position:
            node->setPosition(lerp3(from, to, e));
            break;
        case MoveWhat::LocalPosition:
            node->setLocalPosition(lerp3(from, to, e));
            break;
        case MoveWhat::Scale:
            node->setLocalScale(lerp3(from, to, e));
            break;
        default: {
            const float v = from.x + (to.x - from.x) * e;
            const bool local = what == MoveWhat::LocalX || what == MoveWhat::LocalY;
            Vec3 p = local ? node->localPosition() : node->position();
            (what == MoveWhat::X || what == MoveWhat::LocalX ? p.x : p.y) = v;
            if (local)
                node->setLocalPosition(p);
            else
                node->setPosition(p);
            break;
        }
        }
    }
    void passStarted(State&, bool) {}
};

struct FloatBody {
    // Written through on each step, so the memory must outlive the tween. When an owner was given,
    // its liveness check in updatePool() stops the writes once the owner is gone.
    float* value = nullptr;
    float from = 0, to = 0; // to holds the end until the start

    void begin(State& s) {
        from = *value;
        to = s.relative ? from + to : to;
    }
    void apply(State&, float e) { *value = from + (to - from) * e; }
    void passStarted(State&, bool) {}
};

// Quat::euler of a turn about z alone, for |degrees| < kInlineSinCosDegrees (no range check). There
// |s^2 + c^2 - 1| stays below 2e-7, so the quaternion is of unit length as far as
// Quat::normalized() is concerned.
[[gnu::always_inline]] inline Quat zQuat(float degrees) {
    float s, c;
    sinCosHalfDegreesInline(degrees, s, c);
    return {0, 0, s, c};
}

struct RotateBody {
    SceneObject* node = nullptr;
    Vec3 from, to, end; // Euler angles, or `to` is the axis of the fast arc
    float angle = 0;
    Quat q0, q1;
    bool local = false;
    bool eulerMode = false; // interpolate Euler angles (beyond 360 or relative)
    bool zOnly = false;     // ... of which only the turn about z moves, within the inline sine's range
    bool rotateBy = false;  // relative turn
    bool hasQuat = false;   // the end is a quaternion
    RotateMode mode = RotateMode::Fast;

    void begin(State& s) {
        Quat cur = local ? node->localRotation() : node->rotation();
        bool relative = rotateBy || s.relative;
        eulerMode = mode == RotateMode::Beyond360 || relative;
        if (eulerMode) {
            from = cur.toEuler();
            to = relative ? from + end : end;
            zOnly = from.x == 0 && from.y == 0 && to.x == 0 && to.y == 0 &&
                    std::fabs(from.z) < kInlineSinCosDegrees && std::fabs(to.z) < kInlineSinCosDegrees;
            return;
        }
        q0 = cur;
        q1 = hasQuat ? q1.normalized() : Quat::euler(end);
        Quat d = (q1 * q0.inverse()).normalized();
        if (d.w < 0) d = {-d.x, -d.y, -d.z, -d.w};
        float sinHalf = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        angle = 2 * std::atan2(sinHalf, d.w) * kRad2Deg;
        to = sinHalf > 1e-7f ? Vec3{d.x, d.y, d.z} / sinHalf : Vec3{0, 0, 1}; // the arc's axis
    }
    [[gnu::always_inline]] void apply(State&, float e) {
        if (zOnly && (local || !node->parent())) [[likely]]
            node->setLocalRotationUnchecked(zQuat(from.z + (to.z - from.z) * e));
        else
            applyOther(e);
    }
    [[gnu::noinline]] void applyOther(float e) {
        Quat q;
        if (eulerMode)
            q = Quat::euler(Vec3::lerp(from, to, e)).normalized();
        else if (e == 1.0f)
            q = q1;
        else
            q = (Quat::axisAngle(to, angle * e) * q0).normalized();
        if (local || !node->parent())
            node->setLocalRotationUnchecked(q);
        else
            node->setRotation(q);
    }
    void passStarted(State&, bool) {}
};

struct PathBody {
    SceneObject* node = nullptr;
    std::vector<Vec3> points;
    std::unique_ptr<TweenPath> path; // made at the start
    TweenPath::Cursor cursor;        // where the last frame was on the path
    float total = 0;                 // the path's length
    float nextFraction = 0;          // where the next waypoint lies
    float trigger = 0;               // the same, or beyond every progress when none is next
    int count = 0;                   // path points
    int next = 0;                    // the next waypoint to report
    PathType type = PathType::Linear;
    bool local = false;
    bool backward = false;

    void aim() {
        const bool some = next >= 0 && next < count;
        nextFraction = some ? path->pointFraction(size_t(next)) : 0.0f;
        constexpr float inf = std::numeric_limits<float>::infinity();
        trigger = some ? nextFraction : backward ? -inf : inf;
    }
    void begin(State& s) {
        Vec3 from = local ? node->localPosition() : node->position();
        std::vector<Vec3> all;
        all.reserve(points.size() + 1);
        all.push_back(from);
        for (Vec3 p : points)
            all.push_back(s.relative ? from + p : p);
        path = std::make_unique<TweenPath>(std::move(all), type);
        points = {};
        total = path->length();
        count = int(path->pointCount());
        cursor = {};
        next = 0;
        backward = false;
        aim();
    }
    [[gnu::always_inline]] void apply(State& s, float e) {
        constexpr float eps = 1e-6f;
        Vec3 p;
        if (total > 0 && cursor.at(clamp01(e) * total, p) && (local || !node->parent()) &&
            (backward ? trigger < e - eps : trigger > e + eps)) [[likely]]
            node->setLocalPosition(p); // in the span of the last frame, no waypoint reached
        else
            applyOther(s, e);
    }
    [[gnu::noinline]] void applyOther(State& s, float e) {
        const Vec3 p = path->at(e, cursor);
        if (local)
            node->setLocalPosition(p);
        else
            node->setPosition(p);
        constexpr float eps = 1e-6f;
        if (!backward) {
            while (next >= 0 && next < count && nextFraction <= e + eps) {
                TweenManager::waypoint(s, next++);
                aim();
                if (s.done) return;
            }
        } else {
            while (next >= 0 && next < count && nextFraction >= e - eps) {
                TweenManager::waypoint(s, next--);
                aim();
                if (s.done) return;
            }
        }
    }
    void passStarted(State& s, bool back) {
        backward = back;
        if (s.loopType == LoopType::Restart)
            next = 0;
        else
            next = back ? count - 2 : 1; // the turning point was reported by the previous pass
        aim();
    }
};

struct DrivenBody {
    std::unique_ptr<Driver> driver;

    void begin(State& s) { driver->begin(s); }
    void apply(State& s, float e) { driver->apply(s, e); }
    void passStarted(State& s, bool back) { driver->passStarted(s, back); }
};

// A kind's body in the general array (its hierarchy has older tweens there or in a later array).
template <class Body> class BodyDriver : public Driver {
  public:
    explicit BodyDriver(Body body) : body_(std::move(body)) {}
    void begin(State& s) override { body_.begin(s); }
    void apply(State& s, float e) override { body_.apply(s, e); }
    void passStarted(State& s, bool back) override { body_.passStarted(s, back); }

  private:
    Body body_;
};

// Deriving from State lets live(), kill() and completeAll() handle a record of any kind through a
// State reference.
template <class Body> struct Rec : State { Body body; };

// The order must match Pools::each(): update() numbers its flags by it, and poolFor() takes a
// higher index to mean a later update. The count must fit the arrays in keyCounts_.
enum PoolIndex : uint8_t { kMove, kFloat, kRotate, kPath, kGeneral, kPoolCount };

template <class R> struct Pool {
    std::vector<R> items;           // creation order
    uint64_t destroyedSeen = ~0ull; // Object::destroyedCount() when the last update began
    std::deque<R> incoming;         // made while tween code ran
    R& at(uint32_t pos) { return pos < items.size() ? items[pos] : incoming[pos - items.size()]; }
};

// ---- stepping, the same for every kind ----

template <class R> [[gnu::always_inline]] inline void applyPass(R& r, int64_t pass, float t) {
    // A backward pass mirrors the time before easing, so it retraces the forward curve: OutQuad at
    // t = 0.25 going back gives the forward value at 0.75, which is 0.9375.
    r.body.apply(r, ease(r.ease, r.backward(pass) ? 1.0f - t : t));
}

template <class R> void start(R& r) {
    r.started = true;
    // The start value is read before the start callback runs, so what the callback changes on the
    // target does not alter it. The callback may end the tween, so callers test done afterwards.
    r.body.begin(r);
    if (r.extra && r.extra->onStart) {
        auto fn = r.extra->onStart;
        Engine::guard("tween start callback", fn);
    }
}

void finish(State& s) {
    endTween(s);
    if (s.extra && s.extra->onComplete) {
        auto fn = std::move(s.extra->onComplete);
        s.extra->onComplete = nullptr;
        Engine::guard("tween complete callback", fn);
    }
}

// A plain tween (State::plain) whose time (already advanced) left the pass of its last frame, or
// whose pass is still to be worked out. Its body cannot throw.
template <class R> [[gnu::noinline]] void stepPlainPass(R& r) {
    const double d = r.duration;
    int64_t pass;
    float t;
    const bool over = r.loops > 0 && r.elapsed >= d * r.loops;
    if (over) {
        pass = r.loops - 1;
        t = 1.0f;
    } else {
        pass = int64_t(r.elapsed * r.inverse);
        t = float((r.elapsed - double(pass) * d) * r.inverse);
        if (t >= 1.0f) { // the reciprocal rounded below a pass boundary
            if (r.loops > 0 && pass + 1 >= r.loops) {
                t = 1.0f; // the end of the last pass, not the start of one more
            } else {
                ++pass;
                t = 0.0f;
            }
        }
    }
    if (pass != r.pass) {
        applyPass(r, r.pass, 1.0f); // the end of the pass it was in
        r.pass = pass;
        r.body.passStarted(r, r.backward(pass));
    }
    applyPass(r, pass, t);
    if (over) {
        endTween(r);
        return;
    }
    r.back = r.backward(pass);
    r.passStart = double(pass) * d;
    // Short of the pass's end by a little more than a float step of progress, so that every time
    // before it gives a progress below 1 (the last sliver of the pass comes back here).
    r.passEnd = r.passStart + d * (1.0 - 0x1p-22);
}

template <class R> void stepGuarded(R& r, double dt) {
    bool ok = contained("tween", [&] {
        if (!r.started) {
            r.elapsed += dt;
            if (r.elapsed < r.delay) return;
            double over = r.elapsed - r.delay;
            start(r);
            if (r.done) return;
            r.elapsed = over;
        } else {
            r.elapsed += dt;
        }
        if (r.duration <= 0) {
            applyPass(r, r.loops > 0 ? r.loops - 1 : 0, 1.0f);
            if (!r.done) finish(r);
            return;
        }
        const double d = r.duration;
        int64_t pass;
        float t;
        if (r.loops > 0 && r.elapsed >= d * r.loops) {
            pass = r.loops - 1;
            t = 1.0f;
        } else {
            pass = int64_t(r.elapsed * r.inverse);
            t = float((r.elapsed - double(pass) * d) * r.inverse);
            if (t >= 1.0f) {
                if (r.loops > 0 && pass + 1 >= r.loops) {
                    t = 1.0f;
                } else {
                    ++pass;
                    t = 0.0f;
                }
            }
        }
        if (pass != r.pass) {
            applyPass(r, r.pass, 1.0f); // the end of the pass it was in
            if (r.done) return;
            r.pass = pass;
            r.body.passStarted(r, r.backward(r.pass));
            if (r.done) return;
        }
        applyPass(r, pass, t);
        if (!r.done && r.loops > 0 && r.elapsed >= d * r.loops) finish(r);
    });
    if (!ok) endTween(r); // its body failed: logged, the tween ends
}

template <class R> void killNow(R& r) {
    bool ok = contained("tween", [&] {
        if (!r.started) {
            start(r);
            if (r.done) return;
        }
        int64_t last = r.loops > 0 ? r.loops - 1 : r.pass;
        if (last != r.pass) {
            r.pass = last;
            r.body.passStarted(r, r.backward(r.pass));
            if (r.done) return;
        }
        applyPass(r, last, 1.0f);
        if (!r.done) finish(r);
    });
    if (!ok) endTween(r);
}

// The slot of the root of the hierarchy a target belongs to (its own slot if it has none).
uint32_t rootKey(Object* target) {
    // 0 means no hierarchy; poolFor(), place() and release() then leave the counts alone.
    if (!target) return 0;
    SceneObject* n = dynamic_cast<SceneObject*>(target);
    if (!n)
        if (auto* c = dynamic_cast<Component*>(target)) n = c->node();
    if (!n) return target->slot();
    // The root is looked up when the tween is made and kept in its record. A later change of
    // parent does not alter it, so release() lowers the same count that place() raised.
    while (n->parent())
        n = n->parent();
    return n->slot();
}

} // namespace

struct TweenManager::Pools {
    Pool<Rec<MoveBody>> move;
    Pool<Rec<FloatBody>> floats;
    Pool<Rec<RotateBody>> rotate;
    Pool<Rec<PathBody>> path;
    Pool<Rec<DrivenBody>> general;

    template <class R> Pool<R>& of() {
        if constexpr (std::is_same_v<R, Rec<MoveBody>>)
            return move;
        else if constexpr (std::is_same_v<R, Rec<FloatBody>>)
            return floats;
        else if constexpr (std::is_same_v<R, Rec<RotateBody>>)
            return rotate;
        else if constexpr (std::is_same_v<R, Rec<PathBody>>)
            return path;
        else
            return general;
    }
    // fn(pool) for each array, in update order.
    template <class F> void each(F&& fn) {
        fn(move);
        fn(floats);
        fn(rotate);
        fn(path);
        fn(general);
    }
    // Reuses the version above by casting const away, so a const caller should take the pools by
    // const reference, as runningCount() does.
    template <class F> void each(F&& fn) const { const_cast<Pools*>(this)->each(std::forward<F>(fn)); }
    // fn(record) for the record at (pool, pos), typed.
    template <class F> decltype(auto) visit(uint8_t pool, uint32_t pos, F&& fn) {
        switch (pool) {
        case kMove:
            return fn(move.at(pos));
        case kFloat:
            return fn(floats.at(pos));
        case kRotate:
            return fn(rotate.at(pos));
        case kPath:
            return fn(path.at(pos));
        default:
            return fn(general.at(pos));
        }
    }
};

namespace {
template <class R> constexpr uint8_t poolIndexOf() {
    if constexpr (std::is_same_v<R, Rec<MoveBody>>)
        return kMove;
    else if constexpr (std::is_same_v<R, Rec<FloatBody>>)
        return kFloat;
    else if constexpr (std::is_same_v<R, Rec<RotateBody>>)
        return kRotate;
    else if constexpr (std::is_same_v<R, Rec<PathBody>>)
        return kPath;
    else
        return kGeneral;
}
} // namespace

bool tween_detail::isRelative(const State& s) {
    return s.relative;
}

TweenManager::TweenManager(Engine& engine)
    : engine_(engine), id_(g_nextId++), pools_(std::make_unique<Pools>()) {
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

int TweenManager::poolFor(int wanted, uint32_t key) const {
    if (key == 0 || key >= keyCounts_.size()) return wanted;
    const auto& counts = keyCounts_[key];
    // Example: a hierarchy has a float tween and now gets a move. The move array runs before the
    // float array, so the newer tween would run first; it goes to the general array instead. An
    // older tween in an earlier array needs no such change.
    for (int p = wanted + 1; p < kPoolCount; ++p)
        if (counts[size_t(p)] > 0) return kGeneral;
    return wanted;
}

template <class Rec>
Rec& TweenManager::place(Tween& handle, int pool, Object* target, float duration, Rec&& rec) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = uint32_t(slots_.size());
        slots_.push_back(Slot{});
    }
    rec.handleSlot = slot;
    if (target) {
        rec.hasTarget = true;
        rec.targetSlot = target->slot();
        rec.targetGen = target->generation();
    }
    rec.duration = std::max(0.0f, duration);
    // A negative duration was raised to 0 above, and 0 gets inverse 0 instead of a division by
    // zero; the guarded step handles that case before it uses inverse.
    rec.inverse = rec.duration > 0 ? 1.0 / double(rec.duration) : 0.0;
    rec.order = nextOrder_++;
    rec.key = rootKey(target);
    rec.pool = uint8_t(pool);
    if (rec.key != 0) {
        if (rec.key >= keyCounts_.size()) keyCounts_.resize(size_t(rec.key) + 1, {});
        ++keyCounts_[rec.key][size_t(pool)];
    }
    handle = Tween(id_, slot, slots_[slot].generation);
    slots_[slot].pool = uint8_t(pool);
    auto& p = pools_->of<Rec>();
    // An update may be holding a pointer into items, so a new record must not make that vector
    // grow. Its position counts on past the items: with 3 items and 1 already waiting, the new one
    // gets 4.
    if (busy_ > 0) {
        p.incoming.push_back(std::move(rec));
        slots_[slot].pos = uint32_t(p.items.size() + p.incoming.size() - 1);
        return p.incoming.back();
    }
    p.items.push_back(std::move(rec));
    slots_[slot].pos = uint32_t(p.items.size() - 1);
    return p.items.back();
}

// A body goes to its own array unless its hierarchy needs the general one to keep creation order.
template <class Body>
void TweenManager::addBody(Tween& handle, int wanted, Object* target, float duration, Body&& body) {
    const int pool = poolFor(wanted, rootKey(target));
    if (pool == wanted) {
        Rec<std::decay_t<Body>> r;
        r.body = std::move(body);
        place(handle, pool, target, duration, std::move(r));
    } else {
        Rec<DrivenBody> r;
        r.body.driver = std::make_unique<BodyDriver<std::decay_t<Body>>>(std::move(body));
        place(handle, kGeneral, target, duration, std::move(r));
    }
}

void TweenManager::addMove(Tween& handle, SceneObject* node, MoveWhat what, Vec3 end, float duration) {
    MoveBody b;
    b.node = node;
    b.what = what;
    b.to = end;
    addBody(handle, kMove, node, duration, std::move(b));
}

void TweenManager::addFloat(Tween& handle, Object* owner, float* value, float end, float duration) {
    FloatBody b;
    b.value = value;
    b.to = end;
    addBody(handle, kFloat, owner, duration, std::move(b));
}

void TweenManager::addRotate(Tween& handle, SceneObject* node, bool local, RotateMode mode, Vec3 euler,
                             const Quat* quat, bool by, float duration) {
    RotateBody b;
    b.node = node;
    b.local = local;
    b.mode = mode;
    b.rotateBy = by;
    b.end = euler;
    if (quat) {
        b.hasQuat = true;
        // Holds the end as it was given; begin() normalizes it before use.
        b.q1 = *quat;
    }
    addBody(handle, kRotate, node, duration, std::move(b));
}

void TweenManager::addPath(Tween& handle, SceneObject* node, std::vector<Vec3> points, PathType type,
                           bool local, float duration) {
    PathBody b;
    b.node = node;
    b.points = std::move(points);
    b.type = type;
    b.local = local;
    addBody(handle, kPath, node, duration, std::move(b));
}

// Needs no poolFor() check: the general array is updated last, so no older tween can be in a later
// one.
void TweenManager::addDriven(Tween& handle, std::unique_ptr<Driver> driver, Object* target, float duration) {
    Rec<DrivenBody> r;
    r.body.driver = std::move(driver);
    place(handle, kGeneral, target, duration, std::move(r));
}

// Slot 0 and outdated generations give null, and so does a tween that has ended but not yet been
// removed. The pointer leads into the arrays, so do not keep it across the creation of a tween or
// an update.
State* TweenManager::live(uint32_t slot, uint32_t generation) {
    if (slot == 0 || slot >= slots_.size() || slots_[slot].generation != generation) return nullptr;
    State& s = pools_->visit(slots_[slot].pool, slots_[slot].pos, [](auto& r) -> State& { return r; });
    return s.done ? nullptr : &s;
}

template <class P> void TweenManager::settle(P& pool) {
    for (auto& r : pool.incoming) {
        // The position is written again because compact() may have shortened the array since: a
        // record waiting at 5 behind five items lands at 3 when two of them have left.
        slots_[r.handleSlot].pos = uint32_t(pool.items.size());
        pool.items.push_back(std::move(r));
    }
    pool.incoming.clear();
}

void TweenManager::settleAll() {
    // A kill made inside an update also gets here, but the outer call is still stepping through
    // the arrays; the outermost caller does the joining.
    if (busy_ > 0) return;
    pools_->each([this](auto& p) {
        if (!p.incoming.empty()) settle(p);
    });
}

namespace {
// Every tween that is not plain, or whose target has gone, or that has ended. Returns whether it
// has ended.
template <class R> [[gnu::noinline]] bool stepOther(R& r, double dt, bool general) {
    if (r.done) return true;
    if (!r.targetAlive()) {
        endTween(r);
        return true;
    }
    if (general || r.extra || !r.started || r.duration <= 0) {
        stepGuarded(r, dt);
        r.plain = !general && !r.done && r.started && !r.extra && r.duration > 0 && r.hasTarget;
    } else { // started, without callbacks, but with no target (plain needs one to check)
        r.plain = r.hasTarget;
        r.elapsed += dt;
        stepPlainPass(r);
    }
    return r.done;
}
} // namespace

template <class P> size_t TweenManager::updatePool(P& pool, double scaled, double unscaled) {
    constexpr bool general = std::is_same_v<P, Pool<Rec<DrivenBody>>>;
    // Tweens created by callbacks during this pass wait (in incoming) for the next frame.
    const size_t n = pool.items.size();
    auto* items = pool.items.data();
    const double dts[2] = {scaled, unscaled};
    size_t ended = 0;
    Object::AliveCheck alive; // made again after tween code that may make or destroy objects
    // A plain tween's target was alive at its last update; when no object has been destroyed since
    // this array's last update began, it still is.
    const uint64_t destroyed = Object::destroyedCount();
    bool noneDestroyed = destroyed == pool.destroyedSeen;
    pool.destroyedSeen = destroyed;
    for (size_t i = 0; i < n; ++i) {
        auto& r = items[i];
        const double dt = dts[r.unscaled];
        if (!general && r.plain && (noneDestroyed || alive(r.targetSlot, r.targetGen))) [[likely]] {
            // plain: not ended
            r.elapsed += dt;
            if (r.elapsed < r.passEnd) [[likely]] { // still in the pass of the last frame
                const float t = float((r.elapsed - r.passStart) * r.inverse); // 0 <= t < 1
                r.body.apply(r, easeInPass(r.ease, r.back ? 1.0f - t : t));
                continue;
            }
            stepPlainPass(r);
            ended += r.done;
            continue; // a plain tween calls no other code
        }
        ended += stepOther(r, dt, general);
        alive = {};
        noneDestroyed = noneDestroyed && Object::destroyedCount() == destroyed;
    }
    return ended;
}

void TweenManager::update() {
    const Time& t = engine_.time();
    const double scaled = t.deltaTime, unscaled = t.unscaledDeltaTime;
    ++busy_;
    bool ended[kPoolCount] = {};
    int i = 0;
    pools_->each([&](auto& p) { ended[i++] = updatePool(p, scaled, unscaled) > 0; });
    --busy_;
    i = 0;
    // Removal waits until every pool has been stepped, since callbacks may reach into any of them.
    // A tween killed in a pool that was already stepped may stay, marked done, until the next
    // update.
    pools_->each([&](auto& p) {
        if (ended[i++]) compact(p);
    });
    settleAll();
}

void TweenManager::release(State& s) {
    Slot& slot = slots_[s.handleSlot];
    // The new generation makes old handles to this slot fail in live(). After wrapping around it
    // skips 0, so generation 0 never names a tween.
    if (++slot.generation == 0) slot.generation = 1;
    freeSlots_.push_back(s.handleSlot);
    if (s.key != 0 && s.key < keyCounts_.size()) --keyCounts_[s.key][s.pool];
}

// Ended tweens leave the array; their slots are freed (their handles read as ended).
template <class P> void TweenManager::compact(P& pool) {
    auto& v = pool.items;
    size_t w = 0;
    for (size_t r = 0; r < v.size(); ++r) {
        auto& s = v[r];
        if (s.done) {
            release(s);
            continue;
        }
        // Live records close up in place without changing order: in [A, ended, C], C moves to
        // index 1 and its slot is told so. Order matters because the array is updated front to
        // back.
        if (w != r) {
            v[w] = std::move(s);
            slots_[v[w].handleSlot].pos = uint32_t(w);
        }
        ++w;
    }
    if (w != v.size()) v.erase(v.begin() + long(w), v.end());
}

void TweenManager::kill(State& s, bool complete) {
    if (s.done) return;
    if (!complete || !s.targetAlive()) {
        endTween(s);
        return;
    }
    ++busy_;
    const Slot& slot = slots_[s.handleSlot];
    pools_->visit(slot.pool, slot.pos, [](auto& r) { killNow(r); });
    --busy_;
    settleAll();
}

void TweenManager::waypoint(State& s, int index) {
    if (s.done || !s.extra || !s.extra->onWaypoint) return;
    // Calls a copy, so the function being run survives if the callback replaces or clears the
    // tween's own.
    auto fn = s.extra->onWaypoint;
    Engine::guard("tween waypoint callback", [&] { fn(index); });
}

void TweenManager::completeAll() {
    // A completion callback may call this again; the inner call returns at once and leaves the
    // work to the outer one.
    if (completingAll_) return;
    completingAll_ = true;
    ++busy_;
    // Every tween present now, in creation order (the arrays and side lists do not move meanwhile).
    std::vector<State*> all;
    pools_->each([&](auto& p) {
        for (auto& r : p.items)
            if (!r.done) all.push_back(&r);
        for (auto& r : p.incoming)
            if (!r.done) all.push_back(&r);
    });
    // The list was gathered array by array, so only sorting by order puts tweens of different
    // kinds back into the sequence they were made in.
    std::sort(all.begin(), all.end(), [](const State* a, const State* b) { return a->order < b->order; });
    // An earlier completion may have ended a later tween in the list, hence the test. Tweens that
    // the callbacks create are not in the list and keep running.
    for (State* s : all)
        if (!s->done) kill(*s, true);
    --busy_;
    completingAll_ = false;
    settleAll();
}

// Counts tweens still in their delay and those waiting in incoming. A tween whose target has died
// is left out even before an update has marked it done.
size_t TweenManager::runningCount() const {
    size_t n = 0;
    pools_->each([&](const auto& p) {
        for (const auto& r : p.items)
            n += !r.done && r.targetAlive();
        for (const auto& r : p.incoming)
            n += !r.done && r.targetAlive();
    });
    return n;
}

} // namespace mk
