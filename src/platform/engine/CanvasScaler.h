#pragma once
// How a canvas scales its reference units to the screen. Without a scaler a canvas is 1080 units
// wide. With one, the scale compares the screen with the reference resolution:
//   MatchWidthOrHeight: between the width ratio (match 0) and the height ratio (match 1), blended in
//                       log space so a match of 0.5 treats the two alike;
//   Expand:             the smaller ratio, so the whole reference area is on screen and the canvas
//                       grows along the longer side (a portrait layout stays whole in a wide window);
//   Shrink:             the larger ratio, so the reference area covers the screen.
// Anchored nodes then follow the canvas edges.
//
// Authored fields: "referenceResolution" [w, h], "screenMatchMode" (0 match, 1 expand, 2 shrink),
// "matchWidthOrHeight" (0..1).
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace mk {

enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

class CanvasScaler : public Component {
  public:
    Vec2 referenceResolution{1080, 1920};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    float matchWidthOrHeight = 0;

    // Screen pixels per reference unit for a screen of w x h pixels (never 0).
    float scaleFor(int w, int h) const;
    void describe(nlohmann::json& out) const override;
};

} // namespace mk
