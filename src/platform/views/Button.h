#pragma once
// A UI button. A click counts only when the press is released on the button itself (a press that
// ends elsewhere is no click). Clicking runs the authored bindings in order, then the callbacks
// connected to `clicked` at run time in order; each is guarded (a throw ends that callback only). A
// non-interactable or disabled button ignores clicks.
//
// Authored fields: "interactable", "onClick" [{"object": path, "operation": name}, ...].
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Pointer.h"
#include "platform/engine/Signal.h"
#include "platform/engine/UiAction.h"

namespace mk {

class Button : public Component, public PointerHandler {
  public:
    bool interactable = true;
    Button() = default;
    Button(const Button& o); // a copy keeps the authored bindings, not the run-time callbacks
    Button& operator=(const Button&) = delete;

    std::vector<UiAction> onClickActions;
    Signal<> clicked{"Button click"};

    // Runs the click as a released tap would (when interactable).
    void click();

    void onClick(const PointerEvent&) override { click(); }
    bool isRaycastTarget() const override { return true; }
    void describe(nlohmann::json& out) const override;
};

} // namespace mk
