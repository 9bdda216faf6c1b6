/*
 * Enters each object in a shared slot table on construction and retires the slot on destruction,
 * so old handles fail their generation check.
 */
#include "platform/engine/Object.h"

#include <vector>

namespace mk {

Object::Object() {
    auto& t = table();
    if (!t.free.empty()) {
        slot_ = t.free.back();
        t.free.pop_back();
    } else {
        if (t.slots.empty()) t.slots.push_back(Slot{}); // slot 0
        slot_ = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    t.slots[slot_].object = this;
    // A reused slot keeps the number its last destructor left: first 1, then 2.
    generation_ = t.slots[slot_].generation;
    ++t.live;
}

Object::Object(const Object&) : Object() {}

Object::~Object() {
    auto& t = table();
    auto& s = t.slots[slot_];
    s.object = nullptr;
    ++s.generation;
    // Ref treats generation 0 as none, so wraparound skips it.
    if (s.generation == 0) s.generation = 1;
    t.free.push_back(slot_);
    --t.live;
    ++t.destroyed;
}

size_t Object::liveCount() {
    return table().live;
}

} // namespace mk
