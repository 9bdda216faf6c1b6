#pragma once
// Routines: C++20 coroutines that wait seconds of game time or one frame, run by the engine's
// routine phase. A routine belongs to a component and ends when that component's object is
// destroyed or deactivated, or when the component stops all its routines.
//
//   Routine blink() { co_await WaitSeconds{0.5f}; hide(); co_await WaitFrame{}; show(); }
//   startRoutine(blink());
#include <coroutine>
#include <exception>
#include <utility>

namespace mk {

struct RoutineWait {
    enum class Kind { None, Seconds, Frame } kind = Kind::None;
    float seconds = 0;
    bool unscaled = false;
};

class Routine {
  public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { destroy(); }

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.done(); }
    // Runs until the next wait; returns that wait. Rethrows what the body threw.
    RoutineWait resume() {
        h_.promise().wait = {};
        h_.resume();
        if (auto e = h_.promise().error) {
            h_.promise().error = nullptr;
            std::rethrow_exception(e);
        }
        return h_.promise().wait;
    }

  private:
    void destroy() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_{};
};

struct WaitSeconds {
    float seconds = 0;
    bool unscaled = false;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {RoutineWait::Kind::Seconds, seconds, unscaled};
    }
    void await_resume() const noexcept {}
};

struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {RoutineWait::Kind::Frame, 0, false};
    }
    void await_resume() const noexcept {}
};

} // namespace mk
