#pragma once
// The character's body-part objects and their looks. Placeholder until the body-part effects are
// built: it publishes itself and records the calls it cannot serve yet.
#include "platform/engine/Component.h"

namespace mk {

class CharacterBodyPart : public Component {
  public:
    static Ref<CharacterBodyPart> instance;
    void awake() override;
    void onDestroy() override;
    // Puts the body parts into their initial visibility. Not built yet: recorded only.
    void OnOff();
};

} // namespace mk
