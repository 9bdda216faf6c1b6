#pragma once
// A scene object that the pointer drags (keeping where it was grabbed) and that jumps onto its snap
// point when dropped within snapRange of it. Acts only where a scene or template carries it.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Pointer.h"
#include "platform/engine/SceneObject.h"

namespace mk {

class DraggableObj : public Component, public PointerHandler {
  public:
    float dampSpeed = 0.01f; // kept for authored scenes; the drag follows the pointer directly
    float snapRange = 1;
    Ref<SceneObject> snapPoint;
    Vec3 mouseOffsetPos{};

    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    bool takesDrag() const override { return true; }
};

} // namespace mk
