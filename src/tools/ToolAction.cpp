#include "tools/ToolAction.h"

#include "level/CallJournal.h"
#include "level/ExecutionOrder.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TextFormat.h"
#include "tools/ToolController.h"

namespace mk {

MK_COMPONENT(ToolAction, .order(ExecutionOrder::ToolAction).field("lastStep", &ToolAction::lastStep));

SingleInstance<ToolAction> ToolAction::instance;

void ToolAction::awake() {
    if (!instance.claim(this)) return; // a second one destroys its own object
}

void ToolAction::start() {
    readyPos = owner().position();
    box = Ref<HitBox>(owner().getComponent<HitBox>());
}

void ToolAction::turnOnScratchCardRestore(float sizePaint, std::optional<float> sizePoint) {
    std::string entry = "ToolAction.turnOnScratchCardRestore " + TextFormat::floatText(sizePaint);
    if (sizePoint) entry += " " + TextFormat::floatText(*sizePoint);
    CallJournal::add(entry);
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
