#include "ui/UIController.h"

#include "level/CallJournal.h"
#include "level/GameManager.h"
#include "level/LevelManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"

namespace mk {

// Starts after LevelManager.
MK_COMPONENT(UIController, .order(10));

SingleInstance<UIController> UIController::instance;

void UIController::awake() {
    if (!instance.claim(this)) return; // a second one destroys its own object
}

void UIController::start() {
    CallJournal::add("UIController.start");
    if (LevelManager::instance && GameManager::instance)
        LevelManager::instance->checkLevelDone(GameManager::instance->selectedLevelName);
}

void UIController::onDestroy() {
    instance.release(this);
}

void UIController::initLevelData() {
    CallJournal::add("UIController.initLevelData");
}
void UIController::nextStep() {
    CallJournal::add("UIController.nextStep");
}
void UIController::nextStage() {
    CallJournal::add("UIController.nextStage");
}
void UIController::showStageCompleteAnnouncement() {
    CallJournal::add("UIController.showStageCompleteAnnouncement");
}
void UIController::endGameUI() {
    CallJournal::add("UIController.endGameUI");
}

} // namespace mk
