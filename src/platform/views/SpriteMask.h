#pragma once
// A sprite-shaped mask: renderers whose maskInteraction is VisibleInsideMask show only where a mask
// sprite covers them (pixels with alpha above alphaCutoff), VisibleOutsideMask only where none does.
// Data only; the drawing backend reads it. `enabled` switches the mask on and off.
//
// Authored fields: "sprite" (resource path), "alphaCutoff" (0..1).
#include "platform/engine/Component.h"
#include "platform/engine/ResourceStore.h"

namespace mk {

class SpriteMask : public Component {
  public:
    SpritePtr sprite;
    float alphaCutoff = 0.2f;

    // The mask's rectangle in world units around its node (sprite size and pivot, node transform).
    bool containsWorldPoint(Vec3 world) const;
    void describe(nlohmann::json& out) const override;
};

} // namespace mk
