#include "character/CharacterBehavior.h"

#include "level/CallJournal.h"
#include "level/LevelManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/storage/Log.h"
#include "platform/views/SkeletonView.h"
#include "selection/ToolSelectable.h"
#include "ui/UIController.h"

namespace mk {

MK_COMPONENT(CharacterBehavior, .field("isShake", &CharacterBehavior::isShake));

void CharacterBehavior::awake() {
    if (LevelManager::instance) LevelManager::instance->characterBehavior = Ref<CharacterBehavior>(this);
}

void CharacterBehavior::check() {
    CallJournal::add("CharacterBehavior.check");
    // The step's framing, which the tool change applies when the tool arrives.
    auto* lm = LevelManager::instance.get();
    if (const Step* s = lm ? lm->currentStep() : nullptr)
        lm->zoomType = s->zoomType == Step::ZoomType::ZoomIn ? ZoomType::zoomIn : ZoomType::zoomOut;
}
void CharacterBehavior::checkSelectable() {
    CallJournal::add("CharacterBehavior.checkSelectable");
    // The item chooser of item steps: opened for Drag and Draw steps, closed for the others.
    auto* lm = LevelManager::instance.get();
    const Step* s = lm ? lm->currentStep() : nullptr;
    auto* ui = UIController::instance.get();
    if (!s || !ui) return;
    ToolSelectable* selectable = lm->toolSelectable.get();
    std::string_view name;
    if (s->selectionType == Step::SelectionType::Drag) name = enumName(s->dragItem);
    if (s->selectionType == Step::SelectionType::Draw) name = enumName(s->drawItem);
    if (selectable) selectable->selectionType = std::string(enumName(s->selectionType));
    if (s->selectionType == Step::SelectionType::Drag || s->selectionType == Step::SelectionType::Draw) {
        if (name.empty())
            Log::debug("Check case is missing!");
        else
            ui->openSelectionPanel(std::string(name));
        if (s->selectionType == Step::SelectionType::Drag && lm->tool)
            if (auto* sk = lm->tool->getComponent<SkeletonView>()) sk->visible = false;
    } else {
        ui->closeSelectionPanel();
    }
}
void CharacterBehavior::voiceStartGame() {
    CallJournal::add("CharacterBehavior.voiceStartGame");
}

} // namespace mk
