#include "platform/views/Button.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"

namespace mk {

MK_COMPONENT(Button, .field("interactable", &Button::interactable).field("onClick", &Button::onClickActions));

Button::Button(const Button& o)
    : Component(o), interactable(o.interactable), onClickActions(o.onClickActions) {}

int Button::addClickHandler(std::function<void()> fn) {
    int id = nextId_++;
    handlers_.push_back({id, std::move(fn)});
    return id;
}

void Button::removeClickHandler(int id) {
    std::erase_if(handlers_, [id](const Handler& h) { return h.id == id; });
}

void Button::removeAllClickHandlers() {
    handlers_.clear();
}

void Button::click() {
    if (!interactable || !isActiveAndEnabled()) return;
    Ref<Button> self(this);
    std::string source = node() ? "Button " + node()->path() : std::string("Button");
    for (const UiAction& a : std::vector<UiAction>(onClickActions)) {
        if (!self) return;
        a.invoke(source);
    }
    for (const Handler& h : std::vector<Handler>(handlers_)) {
        if (!self) return;
        if (h.fn) Engine::guard(source + " click", h.fn);
    }
}

void Button::describe(nlohmann::json& out) const {
    out["button"] = {{"interactable", interactable}};
}

} // namespace mk
