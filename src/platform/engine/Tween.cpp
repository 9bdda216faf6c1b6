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

class RotateDriver : public Driver {
  public:
    RotateDriver(SceneObject* n, bool local, RotateMode mode, Vec3 euler, std::optional<Quat> quat, bool by)
        : n_(n), local_(local), mode_(mode), euler_(euler), quat_(quat), by_(by) {}

    void begin(State& s) override {
        Quat cur = local_ ? n_->localRotation() : n_->rotation();
        bool relative = by_ || s.relative;
        eulerMode_ = mode_ == RotateMode::Beyond360 || relative;
        if (eulerMode_) {
            e0_ = cur.toEuler();
            e1_ = relative ? e0_ + euler_ : euler_;
            return;
        }
        q0_ = cur;
        q1_ = quat_ ? quat_->normalized() : Quat::euler(euler_);
        Quat d = (q1_ * q0_.inverse()).normalized();
        if (d.w < 0) d = {-d.x, -d.y, -d.z, -d.w};
        float sinHalf = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        angle_ = 2 * std::atan2(sinHalf, d.w) * kRad2Deg;
        axis_ = sinHalf > 1e-7f ? Vec3{d.x, d.y, d.z} / sinHalf : Vec3{0, 0, 1};
    }

    void apply(State&, float e) override {
        Quat q;
        if (eulerMode_)
            q = Quat::euler(Vec3::lerp(e0_, e1_, e));
        else if (e == 1.0f)
            q = q1_;
        else
            q = Quat::axisAngle(axis_, angle_ * e) * q0_;
        if (local_)
            n_->setLocalRotation(q);
        else
            n_->setRotation(q);
    }

  private:
    SceneObject* n_;
    bool local_;
    RotateMode mode_;
    Vec3 euler_;
    std::optional<Quat> quat_;
    bool by_;
    bool eulerMode_ = false;
    Vec3 e0_, e1_, axis_;
    Quat q0_, q1_;
    float angle_ = 0;
};

class PathDriver : public Driver {
  public:
    PathDriver(SceneObject* n, std::vector<Vec3> points, PathType type, bool local)
        : n_(n), points_(std::move(points)), type_(type), local_(local) {}

    void begin(State& s) override {
        Vec3 from = local_ ? n_->localPosition() : n_->position();
        std::vector<Vec3> all{from};
        for (Vec3 p : points_)
            all.push_back(s.relative ? from + p : p);
        path_ = TweenPath(std::move(all), type_);
        next_ = 0;
        backward_ = false;
    }

    void apply(State& s, float e) override {
        Vec3 p = path_.at(e);
        if (local_)
            n_->setLocalPosition(p);
        else
            n_->setPosition(p);
        const int count = int(path_.pointCount());
        constexpr float eps = 1e-6f;
        if (!backward_) {
            while (next_ >= 0 && next_ < count && path_.pointFraction(size_t(next_)) <= e + eps) {
                TweenManager::waypoint(s, next_++);
                if (s.done) return;
            }
        } else {
            while (next_ >= 0 && next_ < count && path_.pointFraction(size_t(next_)) >= e - eps) {
                TweenManager::waypoint(s, next_--);
                if (s.done) return;
            }
        }
    }

    void passStarted(State& s, bool backward) override {
        backward_ = backward;
        const int count = int(path_.pointCount());
        if (s.loopType == LoopType::Restart)
            next_ = 0;
        else
            next_ = backward ? count - 2 : 1; // the turning point was reported by the previous pass
    }

  private:
    SceneObject* n_;
    std::vector<Vec3> points_;
    PathType type_;
    bool local_;
    TweenPath path_;
    int next_ = 0;
    bool backward_ = false;
};

class ShakeDriver : public Driver {
  public:
    ShakeDriver(SceneObject* n, bool rotation, Vec3 strength, ShakeOptions o)
        : n_(n), rotation_(rotation), strength_(strength), options_(o) {}

    void begin(State& s) override {
        track_ = ShakeTrack::shake(strength_, s.duration, options_, Engine::current().random());
        p0_ = n_->localPosition();
        q0_ = n_->localRotation();
    }

    void apply(State&, float e) override {
        Vec3 off = track_.at(e);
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

class CallDriver : public Driver {
  public:
    void begin(State&) override {}
    void apply(State&, float) override {}
};

template <class T>
Tween valueOf(SceneObject* n, std::function<T()> get, std::function<void(T)> set, T end, float duration) {
    return Tween::make(std::make_unique<ValueDriver<T>>(std::move(get), std::move(set), end), Ref<Object>(n),
                       duration);
}

} // namespace

// ---- the handle ----

std::shared_ptr<State> Tween::live() const {
    auto s = state_.lock();
    return s && !s->done ? s : nullptr;
}

bool Tween::isRunning() const {
    auto s = live();
    return s && s->targetAlive();
}

void Tween::kill(bool complete) {
    if (auto s = live()) TweenManager::kill(*s, complete);
}

Tween& Tween::setDelay(float seconds) {
    if (auto s = live(); s && !s->started) s->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::setEase(Ease ease) {
    if (auto s = live()) s->ease = ease;
    return *this;
}

Tween& Tween::setLoops(int count, LoopType type) {
    if (auto s = live()) {
        s->loops = count < 0 ? -1 : std::max(1, count);
        s->loopType = type;
    }
    return *this;
}

Tween& Tween::setUnscaled(bool unscaled) {
    if (auto s = live()) s->unscaled = unscaled;
    return *this;
}

Tween& Tween::setRelative(bool relative) {
    if (auto s = live(); s && !s->started) s->relative = relative;
    return *this;
}

Tween& Tween::onStart(std::function<void()> fn) {
    if (auto s = live()) s->onStart = std::move(fn);
    return *this;
}

Tween& Tween::onComplete(std::function<void()> fn) {
    if (auto s = live()) s->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::onWaypoint(std::function<void(int)> fn) {
    if (auto s = live()) s->onWaypoint = std::move(fn);
    return *this;
}

Tween& Tween::link(Ref<Object> owner) {
    if (auto s = live()) {
        s->linked = owner;
        s->hasLink = true; // a none owner ends the tween at its next update
    }
    return *this;
}

float Tween::duration() const {
    auto s = live();
    return s ? s->duration : 0;
}

Tween Tween::make(std::unique_ptr<Driver> driver, Ref<Object> target, float duration) {
    return Tween(TweenManager::current().add(std::move(driver), target, duration));
}

// ---- transform tweens ----

Tween Tween::move(Ref<SceneObject> target, Vec3 to, float duration) {
    SceneObject* n = target.get();
    if (!n) return {};
    return valueOf<Vec3>(
        n, [n] { return n->position(); }, [n](Vec3 p) { n->setPosition(p); }, to, duration);
}

Tween Tween::moveLocal(Ref<SceneObject> target, Vec3 to, float duration) {
    SceneObject* n = target.get();
    if (!n) return {};
    return valueOf<Vec3>(
        n, [n] { return n->localPosition(); }, [n](Vec3 p) { n->setLocalPosition(p); }, to, duration);
}

namespace {
template <bool Local> Tween moveAxis(Ref<SceneObject> target, int axis, float to, float duration) {
    SceneObject* n = target.get();
    if (!n) return {};
    auto get = [n, axis] {
        Vec3 p = Local ? n->localPosition() : n->position();
        return axis == 0 ? p.x : p.y;
    };
    auto set = [n, axis](float v) {
        Vec3 p = Local ? n->localPosition() : n->position();
        (axis == 0 ? p.x : p.y) = v;
        if (Local)
            n->setLocalPosition(p);
        else
            n->setPosition(p);
    };
    return valueOf<float>(n, get, set, to, duration);
}
} // namespace

Tween Tween::moveX(Ref<SceneObject> t, float x, float d) {
    return moveAxis<false>(t, 0, x, d);
}
Tween Tween::moveY(Ref<SceneObject> t, float y, float d) {
    return moveAxis<false>(t, 1, y, d);
}
Tween Tween::moveLocalX(Ref<SceneObject> t, float x, float d) {
    return moveAxis<true>(t, 0, x, d);
}
Tween Tween::moveLocalY(Ref<SceneObject> t, float y, float d) {
    return moveAxis<true>(t, 1, y, d);
}

Tween Tween::rotate(Ref<SceneObject> target, Vec3 euler, float duration, RotateMode mode) {
    SceneObject* n = target.get();
    if (!n) return {};
    return make(std::make_unique<RotateDriver>(n, false, mode, euler, std::nullopt, false), target, duration);
}

Tween Tween::rotate(Ref<SceneObject> target, Quat to, float duration) {
    SceneObject* n = target.get();
    if (!n) return {};
    return make(std::make_unique<RotateDriver>(n, false, RotateMode::Fast, Vec3{}, to, false), target,
                duration);
}

Tween Tween::rotateLocal(Ref<SceneObject> target, Vec3 euler, float duration, RotateMode mode) {
    SceneObject* n = target.get();
    if (!n) return {};
    return make(std::make_unique<RotateDriver>(n, true, mode, euler, std::nullopt, false), target, duration);
}

Tween Tween::rotateBy(Ref<SceneObject> target, Vec3 by, float duration, bool local) {
    SceneObject* n = target.get();
    if (!n) return {};
    return make(std::make_unique<RotateDriver>(n, local, RotateMode::Beyond360, by, std::nullopt, true),
                target, duration);
}

Tween Tween::scale(Ref<SceneObject> target, Vec3 to, float duration) {
    SceneObject* n = target.get();
    if (!n) return {};
    return valueOf<Vec3>(
        n, [n] { return n->localScale(); }, [n](Vec3 s) { n->setLocalScale(s); }, to, duration);
}

Tween Tween::scale(Ref<SceneObject> target, float to, float duration) {
    return scale(target, Vec3{to, to, to}, duration);
}

Tween Tween::path(Ref<SceneObject> target, std::vector<Vec3> points, float duration, PathType type,
                  bool local) {
    SceneObject* n = target.get();
    if (!n) return {};
    return make(std::make_unique<PathDriver>(n, std::move(points), type, local), target, duration);
}

Tween Tween::shakePosition(Ref<SceneObject> target, float duration, Vec3 strength, ShakeOptions options) {
    SceneObject* n = target.get();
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
    Tween t = make(std::make_unique<CallDriver>(), nullptr, seconds);
    t.setUnscaled(unscaled).setEase(Ease::Linear).onComplete(std::move(fn));
    return t;
}

void Tween::completeAll() {
    if (auto* m = TweenManager::currentOrNull()) m->completeAll();
}

size_t Tween::runningCount() {
    auto* m = TweenManager::currentOrNull();
    return m ? m->runningCount() : 0;
}

} // namespace mk
