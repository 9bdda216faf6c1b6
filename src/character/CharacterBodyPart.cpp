#include "character/CharacterBodyPart.h"

#include "level/CallJournal.h"
#include "platform/engine/ComponentRegistry.h"

namespace mk {

MK_COMPONENT(CharacterBodyPart, );

Ref<CharacterBodyPart> CharacterBodyPart::instance;

void CharacterBodyPart::awake() {
    instance = Ref<CharacterBodyPart>(this);
}

void CharacterBodyPart::onDestroy() {
    if (instance.get() == this) instance.reset();
}

void CharacterBodyPart::OnOff() {
    CallJournal::add("CharacterBodyPart.OnOff");
}

} // namespace mk
