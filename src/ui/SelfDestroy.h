#pragma once
// Removes its object `time` seconds after the component is first enabled (targets that fall off the
// character are enabled this way).
//
// Authored fields: "time", "enabled" (usually false until a tool behaviour switches it on).
#include "platform/engine/Component.h"

namespace mk {

class SelfDestroy : public Component {
  public:
    float time = 0;
    void onEnable() override;

  private:
    bool armed_ = false;
};

} // namespace mk
