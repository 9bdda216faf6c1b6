/*
 * Moves its owner with the pointer and snaps it to a target on release. The press records the
 * offset from pointer to owner, and each drag adds it back, so the object does not jump to the
 * pointer.
 */
#include "scenes/DemoDraggable.h"

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "platform/storage/Log.h"

namespace mk {

MK_COMPONENT(DemoDraggable,
             .field("target", &DemoDraggable::target).field("snapDistance", &DemoDraggable::snapDistance));

void DemoDraggable::onPointerDown(const PointerEvent& e) {
    Vec3 p = owner().position();
    grabOffset_ = {p.x - e.world.x, p.y - e.world.y, 0};
}

void DemoDraggable::onDrag(const PointerEvent& e) {
    Vec3 p = owner().position();
    owner().setPosition({e.world.x + grabOffset_.x, e.world.y + grabOffset_.y, p.z});
}

void DemoDraggable::onPointerUp(const PointerEvent&) {
    ++drops;
    if (!target) return;
    Vec3 p = owner().position(), t = target->position();
    // Depth is left out of the distance, and a drop exactly at snapDistance still snaps. The owner
    // keeps its own z.
    if (Vec3::distance({p.x, p.y, 0}, {t.x, t.y, 0}) <= snapDistance) {
        owner().setPosition({t.x, t.y, p.z});
        onTarget_ = true;
        Log::debug("Demo: dropped on " + target->name());
    } else {
        onTarget_ = false;
        Log::debug("Demo: dropped away from " + target->name());
    }
}

void DemoDraggable::describe(nlohmann::json& out) const {
    out["demo"] = {{"drops", drops}, {"onTarget", onTarget_}};
}

} // namespace mk
