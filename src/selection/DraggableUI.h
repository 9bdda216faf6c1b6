#pragma once
// A UI node that the pointer drags with a smooth follow, and that jumps onto the nearest of its snap
// points (scene objects in the world) when dropped within snapRange world units of it. The node lives
// in the canvas (UI pixels) and the snap points in the world: the drop compares both in world units
// through the main camera and places the node at the snap point's screen place. When its scene
// starts it takes the objects tagged "Acne" as snap points (the tweezers' targets).
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Pointer.h"
#include "platform/engine/SceneObject.h"

namespace mk {

class Camera;

class DraggableUI : public Component, public PointerHandler {
  public:
    float dampSpeed = 0.01f;
    float snapRange = 1;
    std::vector<Ref<SceneObject>> listSnapPoint;
    Vec3 velocity{};

    void start() override;
    void setListSnapPoint(const std::string& toolName);
    void onDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    bool takesDrag() const override { return true; }
};

} // namespace mk
