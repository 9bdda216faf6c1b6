#pragma once
// Demo: a UI button that counts its clicks and, half a second after each, switches its lamp by a
// delayed call by name.
#include "platform/engine/Component.h"
#include "platform/engine/Pointer.h"
#include "platform/engine/SceneObject.h"

namespace mk {

class DemoButton : public Component, public PointerHandler {
  public:
    Ref<SceneObject> lamp;
    float delay = 0.5f;
    int clicks = 0;

    void onClick(const PointerEvent& e) override;
    void toggleLamp();
    void describe(nlohmann::json& out) const override;
};

} // namespace mk
