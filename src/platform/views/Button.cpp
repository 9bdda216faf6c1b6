/*
 * Guards a click, walks the authored actions under a source label built from the node's path, then
 * emits `clicked` under that same label.
 */
#include "platform/views/Button.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"

namespace mk {

MK_COMPONENT(Button, .field("interactable", &Button::interactable).field("onClick", &Button::onClickActions));

Button::Button(const Button& o)
    : Component(o), interactable(o.interactable), onClickActions(o.onClickActions) {}

void Button::click() {
    if (!interactable || !isActiveAndEnabled()) return;
    Ref<Button> self(this);
    std::string source = node() ? "Button " + node()->path() : std::string("Button");
    // Iterates over a copy, since an action may change onClickActions, and checks self before each
    // action because an earlier one may destroy the button.
    for (const UiAction& a : std::vector<UiAction>(onClickActions)) {
        if (!self) return;
        a.invoke(source);
    }
    clicked.emitFrom(source + " click");
}

void Button::describe(nlohmann::json& out) const {
    out["button"] = {{"interactable", interactable}};
}

} // namespace mk
