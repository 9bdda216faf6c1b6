#include "ui/UIController.h"

#include "level/CallJournal.h"
#include "level/ExecutionOrder.h"
#include "level/GameManager.h"
#include "level/LevelManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TextFormat.h"

namespace mk {

// Starts after LevelManager.
MK_COMPONENT(UIController, .order(ExecutionOrder::UIController));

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

void UIController::setToolProgressMaxValue(float maxValue) {
    CallJournal::add("UIController.setToolProgressMaxValue " + TextFormat::floatText(maxValue));
    progressMax = maxValue;
    progressValue = 0;
    updateToolProgressUI(0);
}

void UIController::updateToolProgressUI(float value) {
    CallJournal::add("UIController.updateToolProgressUI " + TextFormat::floatText(value));
    const Step* s = LevelManager::instance ? LevelManager::instance->currentStep() : nullptr;
    if (s && s->progressBarType != Step::ProgressBar::None) progressValue = value;
}

} // namespace mk
