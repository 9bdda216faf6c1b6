/*
 * Moves the owner in world space with the pointer: the press stores the offset from pointer to
 * owner, each drag adds it back, and the release may put the owner exactly on snapPoint.
 */
#include "selection/DraggableObj.h"

#include "platform/engine/ComponentRegistry.h"

namespace mk {

MK_COMPONENT(DraggableObj, .field("dampSpeed", &DraggableObj::dampSpeed)
                               .field("snapRange", &DraggableObj::snapRange)
                               .field("snapPoint", &DraggableObj::snapPoint));

void DraggableObj::onPointerDown(const PointerEvent& e) {
    // Holds the owner's z as well, since the pointer's is taken as 0.
    mouseOffsetPos = owner().position() - Vec3{e.world.x, e.world.y, 0};
}

void DraggableObj::onDrag(const PointerEvent& e) {
    owner().setPosition(Vec3{e.world.x, e.world.y, 0} + mouseOffsetPos);
}

void DraggableObj::onPointerUp(const PointerEvent&) {
    SceneObject* snap = snapPoint.get();
    if (snap && Vec3::distance(owner().position(), snap->position()) <= snapRange)
        owner().setPosition(snap->position());
}

} // namespace mk
