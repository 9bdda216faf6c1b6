#include "character/CharacterBehavior.h"

#include "level/CallJournal.h"
#include "level/LevelManager.h"
#include "platform/engine/ComponentRegistry.h"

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
}
void CharacterBehavior::voiceStartGame() {
    CallJournal::add("CharacterBehavior.voiceStartGame");
}

} // namespace mk
