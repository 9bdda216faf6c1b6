#pragma once
// A UI image on a rect node under a canvas: sprite, colour, fill amount (0..1, drawn left to right),
// raycastTarget (presses on its rect land here). Native size = the sprite's pixel size in reference
// units.
//
// Authored fields: "sprite", "color" [r,g,b,a], "fillAmount", "raycastTarget", "preserveAspect".
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/ResourceStore.h"

namespace mk {

class UiImage : public Component {
  public:
    SpritePtr sprite;
    Color color{1, 1, 1, 1};
    float fillAmount = 1;
    bool raycastTarget = true;
    bool preserveAspect = false;

    void setSprite(SpritePtr s) { sprite = std::move(s); }
    std::string spriteName() const;
    // Clamped to 0..1.
    void setFillAmount(float f);
    // The sprite's size in pixels (= reference units); (0,0) without a sprite.
    Vec2 nativeSize() const;
    // Sets the node's rect to the native size.
    void setNativeSize();
    // The largest size with the sprite's aspect that fits a box (e.g. a 175-unit square).
    Vec2 sizeToFit(Vec2 box) const;

    bool isRaycastTarget() const override { return raycastTarget; }
    void describe(nlohmann::json& out) const override;
};

} // namespace mk
