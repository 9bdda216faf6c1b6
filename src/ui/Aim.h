#pragma once
// A target marker that spins one full turn every 7 s, for as long as it lives.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Tween.h"

namespace mk {

class Aim : public Component {
  public:
    Tween tween;
    Vec3 rotation{0, 0, 360};
    void start() override;
};

} // namespace mk
