#pragma once
// Identity of engine objects (scene objects and components) and the generation-checked handles
// that refer to them. A handle to an object whose destruction has taken effect reads as none; using
// a none handle through -> raises NullReference, which the dispatcher of the running callback logs.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace mk {

class NullReference : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Object {
  public:
    Object();
    Object(const Object&); // a copy is a new object with its own identity
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    uint32_t slot() const { return slot_; }
    uint32_t generation() const { return generation_; }

    static Object* lookup(uint32_t slot, uint32_t generation) {
        const auto& t = table();
        if (slot == 0 || slot >= t.slots.size()) return nullptr;
        const Slot& s = t.slots[slot];
        return s.generation == generation ? s.object : nullptr;
    }
    // True while the object that had (slot, generation) lives; cheap enough for inner loops.
    [[gnu::always_inline]] static bool alive(uint32_t slot, uint32_t generation) {
        const auto& t = table();
        return slot != 0 && slot < t.slots.size() && t.slots[slot].generation == generation;
    }
    static size_t liveCount();
    // How many objects have been destroyed so far: while it stays the same, every object that was
    // alive still is.
    static uint64_t destroyedCount() { return table_.destroyed; }

    // alive() over the table as it is now, for loops that check many handles and make or destroy no
    // object meanwhile (make a new one after anything that might).
    class AliveCheck;

  private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    struct Table {
        std::vector<Slot> slots; // slot 0 is never used (made with the first object)
        std::vector<uint32_t> free;
        size_t live = 0;
        uint64_t destroyed = 0;
    };
    static Table table_; // constant-initialised (below): reading it needs no guard
    static Table& table() { return table_; }

    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

constinit inline Object::Table Object::table_{};

class Object::AliveCheck {
  public:
    AliveCheck()
        : slots_(table_.slots.data()), last_(table_.slots.empty() ? 0 : uint32_t(table_.slots.size() - 1)) {}
    [[gnu::always_inline]] bool operator()(uint32_t slot, uint32_t generation) const {
        return slot - 1 < last_ && slots_[slot].generation == generation; // slot 0 wraps round
    }

  private:
    const Slot* slots_;
    uint32_t last_;
};

template <class T> class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p) {
            slot_ = p->slot();
            gen_ = p->generation();
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

    T* get() const {
        if (gen_ == 0) return nullptr;
        return dynamic_cast<T*>(Object::lookup(slot_, gen_));
    }
    T* operator->() const {
        T* p = get();
        if (!p) throw NullReference("reference to a missing or destroyed object");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { slot_ = gen_ = 0; }

  private:
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
};

} // namespace mk
