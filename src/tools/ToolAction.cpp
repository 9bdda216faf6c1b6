#include "tools/ToolAction.h"

#include "level/CallJournal.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "tools/ToolController.h"

namespace mk {

MK_COMPONENT(ToolAction, .order(-30).field("lastStep", &ToolAction::lastStep));

SingleInstance<ToolAction> ToolAction::instance;

void ToolAction::awake() {
    if (!instance.claim(this)) return; // a second one destroys its own object
    readyPos = owner().position();
}

void ToolAction::onDestroy() {
    instance.release(this);
}

void ToolAction::onCompletedAction(ToolName toolName, const std::vector<Ref<SceneObject>>& listTarget) {
    std::string entry = "ToolAction.onCompletedAction " + std::string(toolNameString(toolName));
    if (ToolController::instance)
        entry += " (toolName " + std::string(toolNameString(ToolController::instance->toolName)) + ")";
    entry += " [";
    for (size_t i = 0; i < listTarget.size(); ++i) {
        if (i) entry += ",";
        entry += listTarget[i] ? listTarget[i]->name() : std::string("null");
    }
    entry += "]";
    CallJournal::add(entry);
}

} // namespace mk
