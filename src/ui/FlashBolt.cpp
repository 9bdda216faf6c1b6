/*
 * Picks a random sideways offset and mirroring once in awake, then derives the bolt's alpha from
 * the parent image each frame. awake calls update() directly so that the alpha is already right
 * when the bolt is made.
 */
#include "ui/FlashBolt.h"

#include <algorithm>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/views/UiImage.h"

namespace mk {

MK_COMPONENT(FlashBolt, .field("spread", &FlashBolt::spread));

void FlashBolt::awake() {
    SceneObject& n = owner();
    Vec3 p = n.localPosition();
    p.x = engine().random().range(-spread, spread);
    n.setLocalPosition(p);
    Vec3 s = n.localScale();
    s.x = engine().random().value() < 0.5f ? -std::abs(s.x) : std::abs(s.x);
    n.setLocalScale(s);
    update();
}

void FlashBolt::update() {
    auto* img = getComponent<UiImage>();
    SceneObject* parent = node() ? node()->parent() : nullptr;
    auto* flash = parent ? parent->getComponent<UiImage>() : nullptr;
    if (!img) return;
    // The bolt reaches full strength at half the flash's alpha: 0.3 gives 0.6, and 0.5 or more
    // gives 1. A red value of 0.5 or less hides it.
    float a = flash && flash->color.r > 0.5f ? std::clamp(flash->color.a * 2.0f, 0.0f, 1.0f) : 0.0f;
    img->color.a = a;
}

} // namespace mk
