#pragma once
// Sits on the parent of a scratch mask object and scales the mask (its first two children) to the
// screen's shape and the level's authored framing. At start: x = 0.5625 (the 9:16 reference),
// y = screen width / height, z = y / x.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace mk {

class ScratchCardScaler : public Component {
  public:
    float x = 0.5625f;
    float y = 0.5625f;
    float z = 1.0f;

    void start() override;
    // The level's scale: z, z x 1.25, or for "Annabelle" z x 0.955 x 1.25.
    void setupScratchScale();
    void setupScratchScale(Vec3 scale);
    // The scale setupScratchScale() gives on that level.
    float scaleFor(const std::string& levelName) const;
};

} // namespace mk
