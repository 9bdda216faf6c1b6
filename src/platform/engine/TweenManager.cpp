#include "platform/engine/TweenManager.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace mk {

using tween_detail::State;

bool tween_detail::isRelative(const State& s) {
    return s.relative;
}

TweenManager::TweenManager(Engine& engine) : engine_(engine) {}

TweenManager* TweenManager::currentOrNull() {
    Engine* e = Engine::currentOrNull();
    return e ? &e->tweens() : nullptr;
}

TweenManager& TweenManager::current() {
    return Engine::current().tweens();
}

std::shared_ptr<State> TweenManager::add(std::unique_ptr<tween_detail::Driver> driver, Ref<Object> target,
                                         float duration) {
    auto s = std::make_shared<State>();
    s->driver = std::move(driver);
    s->hasTarget = bool(target);
    s->target = target;
    s->duration = std::max(0.0f, duration);
    tweens_.push_back(s);
    return s;
}

void TweenManager::update() {
    const Time& t = engine_.time();
    const double scaled = t.deltaTime, unscaled = t.unscaledDeltaTime;
    // Tweens created by callbacks during this pass wait for the next frame.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        std::shared_ptr<State> s = tweens_[i]; // kept alive through its callbacks
        if (!s->done) step(*s, s->unscaled ? unscaled : scaled);
    }
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const auto& s) { return s->done; }),
                  tweens_.end());
}

void TweenManager::step(State& s, double dt) {
    if (!s.targetAlive()) {
        s.done = true;
        return;
    }
    bool ok = Engine::guard("tween", [&] {
        if (!s.started) {
            s.waited += dt;
            if (s.waited < s.delay) return;
            double over = s.waited - s.delay;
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
            pass = int64_t(s.elapsed / d);
            t = float((s.elapsed - double(pass) * d) / d);
        }
        if (pass != s.pass) {
            applyPass(s, s.pass, 1.0f); // the end of the pass it was in
            if (s.done) return;
            s.pass = pass;
            s.driver->passStarted(s, s.backward(pass));
            if (s.done) return;
        }
        applyPass(s, pass, t);
        if (!s.done && s.loops > 0 && s.elapsed >= d * s.loops) finish(s);
    });
    if (!ok) s.done = true; // its driver failed: logged, the tween ends
}

void TweenManager::start(State& s) {
    s.started = true;
    s.driver->begin(s);
    if (s.onStart) {
        auto fn = s.onStart;
        Engine::guard("tween start callback", fn);
    }
}

void TweenManager::applyPass(State& s, int64_t pass, float t) {
    float u = s.backward(pass) ? 1.0f - t : t;
    s.driver->apply(s, evaluateEase(s.ease, u));
}

void TweenManager::finish(State& s) {
    s.done = true;
    if (s.onComplete) {
        auto fn = std::move(s.onComplete);
        s.onComplete = nullptr;
        Engine::guard("tween complete callback", fn);
    }
}

void TweenManager::kill(State& s, bool complete) {
    if (s.done) return;
    if (!complete || !s.targetAlive()) {
        s.done = true;
        return;
    }
    bool ok = Engine::guard("tween", [&] {
        if (!s.started) {
            start(s);
            if (s.done) return;
        }
        int64_t last = s.loops > 0 ? s.loops - 1 : s.pass;
        if (last != s.pass) {
            s.pass = last;
            s.driver->passStarted(s, s.backward(last));
            if (s.done) return;
        }
        applyPass(s, last, 1.0f);
        if (!s.done) finish(s);
    });
    if (!ok) s.done = true;
}

void TweenManager::waypoint(State& s, int index) {
    if (s.done || !s.onWaypoint) return;
    auto fn = s.onWaypoint;
    Engine::guard("tween waypoint callback", [&] { fn(index); });
}

void TweenManager::completeAll() {
    if (completingAll_) return;
    completingAll_ = true;
    auto snapshot = tweens_;
    for (auto& s : snapshot)
        if (!s->done) kill(*s, true);
    completingAll_ = false;
}

size_t TweenManager::runningCount() const {
    return size_t(std::count_if(tweens_.begin(), tweens_.end(),
                                [](const auto& s) { return !s->done && s->targetAlive(); }));
}

} // namespace mk
