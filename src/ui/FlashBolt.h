#pragma once
// A lightning bolt inside the menu backdrop's flash: it shows only while its parent image is a light
// flash (a bright colour), as strong as the flash, at a place picked when the flash is made.
//
// Authored fields: "spread" (how far left or right of the centre the bolt may fall, reference units).
#include "platform/engine/Component.h"

namespace mk {

class FlashBolt : public Component {
  public:
    float spread = 300;
    void awake() override;
    void update() override;
};

} // namespace mk
