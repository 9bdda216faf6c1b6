#pragma once
// A UI button. A click counts only when the press is released on the button itself (a press that
// ends elsewhere is no click). Clicking runs the authored bindings in order, then the handlers added
// at run time in order; each is guarded (a throw ends that handler only). A non-interactable or
// disabled button ignores clicks.
//
// Authored fields: "interactable", "onClick" [{"object": path, "operation": name}, ...].
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Pointer.h"
#include "platform/engine/UiAction.h"

namespace mk {

class Button : public Component, public PointerHandler {
  public:
    bool interactable = true;
    Button() = default;
    Button(const Button& o); // a copy keeps the authored bindings, not the run-time handlers
    Button& operator=(const Button&) = delete;

    std::vector<UiAction> onClickActions;

    // Returns an id for removeClickHandler.
    int addClickHandler(std::function<void()> fn);
    void removeClickHandler(int id);
    void removeAllClickHandlers();
    size_t clickHandlerCount() const { return handlers_.size(); }
    // Runs the click as a released tap would (when interactable).
    void click();

    void onClick(const PointerEvent&) override { click(); }
    bool isRaycastTarget() const override { return true; }
    void describe(nlohmann::json& out) const override;

  private:
    struct Handler {
        int id;
        std::function<void()> fn;
    };
    std::vector<Handler> handlers_;
    int nextId_ = 1;
};

} // namespace mk
