#pragma once
// Demo: an object the pointer drags; dropped near its target it jumps onto it.
#include "platform/engine/Component.h"
#include "platform/engine/Pointer.h"
#include "platform/engine/SceneObject.h"

namespace mk {

class DemoDraggable : public Component, public PointerHandler {
  public:
    Ref<SceneObject> target;
    float snapDistance = 1.0f;
    int drops = 0;

    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void describe(nlohmann::json& out) const override;

  private:
    Vec3 grabOffset_{};
    bool onTarget_ = false;
};

} // namespace mk
