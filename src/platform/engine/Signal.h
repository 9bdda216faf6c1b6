#pragma once
// Signals: a list of callbacks that a sender calls with its arguments. connect() returns a Connection
// that disconnects its callback when it is destroyed (or on disconnect()), so a listener that keeps its
// connections as members is unsubscribed with it; release() lets a callback live as long as the signal.
// Either side may go first: a connection outliving its signal is a no-op.
//
// emit() calls the connected callbacks in connection order. Each is guarded (a throw ends that callback
// only and is logged with the signal's label); a callback connected during an emission runs from the
// next one; one disconnected during an emission (by an earlier callback) does not run. A copied signal
// starts without callbacks (a copied button keeps its authored bindings, not who listens to it).
// Signals belong to the main thread.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace mk {

namespace detail {
struct SlotState {
    bool connected = true;
};
// Runs fn; a throw is logged with the label and ends fn only.
void guardedCall(const std::string& label, const std::function<void()>& fn);
} // namespace detail

class Connection {
  public:
    Connection() = default;
    explicit Connection(std::weak_ptr<detail::SlotState> slot) : slot_(std::move(slot)) {}
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& o) noexcept : slot_(std::move(o.slot_)) { o.slot_.reset(); }
    Connection& operator=(Connection&& o) noexcept {
        if (this != &o) {
            disconnect();
            slot_ = std::move(o.slot_);
            o.slot_.reset();
        }
        return *this;
    }
    ~Connection() { disconnect(); }

    void disconnect() {
        if (auto s = slot_.lock()) s->connected = false;
        slot_.reset();
    }
    // Keeps the callback connected for the signal's life; this connection no longer controls it.
    void release() { slot_.reset(); }
    bool connected() const {
        auto s = slot_.lock();
        return s && s->connected;
    }

  private:
    std::weak_ptr<detail::SlotState> slot_;
};

template <class... Args> class Signal {
  public:
    using Callback = std::function<void(Args...)>;

    explicit Signal(std::string label = "signal") : label_(std::move(label)) {}
    Signal(const Signal& o) : label_(o.label_) {}
    Signal& operator=(const Signal&) = delete;
    ~Signal() { clear(); }

    [[nodiscard]] Connection connect(Callback fn) {
        prune();
        auto slot = std::make_shared<Slot>();
        slot->fn = std::move(fn);
        slots_.push_back(slot);
        return Connection(std::weak_ptr<detail::SlotState>(slot));
    }

    void emit(Args... args) const { emitFrom(label_, args...); }
    // The same, naming the sender in the log line of a throw (e.g. "Button Canvas/Play click").
    void emitFrom(const std::string& label, Args... args) const {
        std::vector<std::shared_ptr<Slot>> now;
        now.reserve(slots_.size());
        for (const auto& s : slots_)
            if (s->connected) now.push_back(s);
        for (const auto& s : now) {
            if (!s->connected || !s->fn) continue;
            detail::guardedCall(label, [&] { s->fn(args...); });
        }
    }
    void operator()(Args... args) const { emit(args...); }

    // Connected callbacks.
    size_t size() const {
        size_t n = 0;
        for (const auto& s : slots_)
            if (s->connected) ++n;
        return n;
    }
    bool empty() const { return size() == 0; }
    // Disconnects every callback (their connections read as disconnected).
    void clear() {
        for (auto& s : slots_)
            s->connected = false;
        slots_.clear();
    }
    const std::string& label() const { return label_; }

  private:
    struct Slot : detail::SlotState {
        Callback fn;
    };
    void prune() {
        std::erase_if(slots_, [](const std::shared_ptr<Slot>& s) { return !s->connected; });
    }
    std::string label_;
    std::vector<std::shared_ptr<Slot>> slots_;
};

} // namespace mk
