#pragma once
// The character's behaviour for the current step (eyes, framing, progress bar, item chooser, opening
// sound, shaking). Placeholder until it is built: it publishes itself into the level, sets the step's
// framing and records the calls it cannot serve yet.
#include "platform/engine/Component.h"

namespace mk {

class CharacterBehavior : public Component {
  public:
    bool isShake = false;
    void awake() override;
    void check();
    void checkSelectable();
    void voiceStartGame();
};

} // namespace mk
