/*
 * Stores an image's sprite, colour and fill, and derives sizes from the sprite's pixels. Both
 * authored and run-time fill amounts can pass through setFillAmount, which holds them to 0..1.
 * setNativeSize writes to the node's rect, while sizeToFit only returns a size for the caller to
 * apply.
 */
#include "platform/views/UiImage.h"

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Driver.h"
#include "platform/engine/SceneObject.h"

namespace mk {

MK_COMPONENT(UiImage, .field("sprite", &UiImage::sprite)
                          .field("color", &UiImage::color)
                          .custom("fillAmount",
                                  [](UiImage& v, const nlohmann::json& j, FieldContext& ctx) {
                                      float f = 1;
                                      FieldIO<float>::read(j, f, ctx);
                                      v.setFillAmount(f);
                                  })
                          .field("raycastTarget", &UiImage::raycastTarget)
                          .field("preserveAspect", &UiImage::preserveAspect));

std::string UiImage::spriteName() const {
    return sprite ? sprite->name : std::string();
}

void UiImage::setFillAmount(float f) {
    fillAmount = clamp01(f);
}

Vec2 UiImage::nativeSize() const {
    return sprite ? Vec2{float(sprite->width), float(sprite->height)} : Vec2{0, 0};
}

void UiImage::setNativeSize() {
    // Without a sprite the rect keeps its size instead of collapsing to zero.
    if (!sprite || !node()) return;
    node()->setRectSize(nativeSize());
}

Vec2 UiImage::sizeToFit(Vec2 box) const {
    Vec2 n = nativeSize();
    if (n.x <= 0 || n.y <= 0) return box;
    // The smaller ratio keeps both sides inside the box: 200x100 in a 175 square gives 0.875, so
    // 175x87.5. Small sprites are scaled up the same way.
    float s = std::min(box.x / n.x, box.y / n.y);
    return {n.x * s, n.y * s};
}

void UiImage::describe(nlohmann::json& out) const {
    out["image"] = {{"sprite", sprite ? nlohmann::json(sprite->name) : nlohmann::json(nullptr)},
                    {"color",
                     {Driver::round4(color.r), Driver::round4(color.g), Driver::round4(color.b),
                      Driver::round4(color.a)}},
                    {"fill", Driver::round4(fillAmount)}};
}

} // namespace mk
