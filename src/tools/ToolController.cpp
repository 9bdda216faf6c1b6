#include "tools/ToolController.h"

#include "level/CallJournal.h"
#include "level/DataManager.h"
#include "level/GameManager.h"
#include "level/LevelManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TextFormat.h"
#include "platform/storage/Log.h"
#include "platform/storage/PrefStore.h"
#include "tools/ToolAction.h"
#include "ui/AudioManager.h"

namespace mk {

MK_COMPONENT(ToolController, .order(-20)
                                 .field("startPos", &ToolController::startPos)
                                 .invokable("toolParked", &ToolController::toolParked)
                                 .invokable("toolArrived", &ToolController::toolArrived));

SingleInstance<ToolController> ToolController::instance;

void ToolController::awake() {
    if (!instance.claim(this)) return; // a second one destroys its own object
    // Cached here as well as at the start step: the level's start step changes tool before ours runs.
    box = Ref<HitBox>(owner().getComponent<HitBox>());
}

void ToolController::start() {
    box = Ref<HitBox>(owner().getComponent<HitBox>());
}

void ToolController::onDestroy() {
    instance.release(this);
}

void ToolController::update() {
    CheckStepComplete();
}

void ToolController::CheckStepComplete() {
    if (!ToolAction::instance || curStep >= ToolAction::instance->lastStep) return;
    if (AudioManager::instance) AudioManager::instance->setEffectLoop(false);
    curStep = ToolAction::instance->lastStep;
    if (LevelManager::instance) LevelManager::instance->onStepCompleted();
}

void ToolController::DelayChangeTool(const std::string& name) {
    if (owner().childCount() > 0) engine().destroyChildren(node());
    toolNameString = name;
    if (box) box->boxEnabled = false;
    Log::debug("Box enabled = " + std::string(TextFormat::boolText(box && box->boxEnabled)));
    CallJournal::add("ToolController.DelayChangeTool " + name);
    // A new request replaces a change still under way.
    cancelInvoke("toolParked");
    cancelInvoke("toolArrived");
    invoke("toolParked", 1.0f);
}

void ToolController::toolParked() {
    CallJournal::add("ToolController.ChangeTool " + toolNameString);
    if (LevelManager::instance) LevelManager::instance->addTargetToList();
    invoke("toolArrived", 1.0f);
}

void ToolController::toolArrived() {
    auto* lm = LevelManager::instance.get();
    if (!lm) return;
    if (lm->zoomType == ZoomType::zoomOut) {
        lm->zoomOut();
    } else {
        std::string level = GameManager::instance ? GameManager::instance->selectedLevelName : "";
        if (PrefStore::current().hasKey(level + "Done") && PrefStore::current().getInt(level + "Done") != 0)
            return;
        lm->zoomIn();
    }
    CallJournal::add("ToolController.arrived " + toolNameString);
}

} // namespace mk
