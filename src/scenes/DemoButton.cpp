/*
 * Counts each click and schedules toggleLamp by name, which flips the lamp's own active flag when
 * it runs. The string passed to invoke must match the name registered as invokable. Without a
 * lamp, clicks are still counted.
 */
#include "scenes/DemoButton.h"

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "platform/storage/Log.h"

namespace mk {

MK_COMPONENT(DemoButton, .field("lamp", &DemoButton::lamp)
                             .field("delay", &DemoButton::delay)
                             .invokable("toggleLamp", &DemoButton::toggleLamp));

void DemoButton::onClick(const PointerEvent&) {
    ++clicks;
    Log::debug("Demo: button clicked " + std::to_string(clicks));
    invoke("toggleLamp", delay);
}

void DemoButton::toggleLamp() {
    if (!lamp) return;
    lamp->setActive(!lamp->activeSelf());
    Log::debug(std::string("Demo: lamp ") + (lamp->activeSelf() ? "on" : "off"));
}

void DemoButton::describe(nlohmann::json& out) const {
    out["demo"] = {{"clicks", clicks}};
}

} // namespace mk
