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
}
void CharacterBehavior::checkSelectable() {
    CallJournal::add("CharacterBehavior.checkSelectable");
}
void CharacterBehavior::voiceStartGame() {
    CallJournal::add("CharacterBehavior.voiceStartGame");
}

} // namespace mk
