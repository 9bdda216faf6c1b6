/*
 * Turns a screen size into a single scale factor. scaleFor() computes the width and height ratios
 * against the reference resolution, lets the match mode combine them, and replaces an unusable
 * result by 1, because Canvas::layout() divides by the scale.
 */
#include "platform/engine/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Driver.h"

namespace mk {

MK_COMPONENT(CanvasScaler, .order(-1001)
                               .field("referenceResolution", &CanvasScaler::referenceResolution)
                               .field("screenMatchMode", &CanvasScaler::screenMatchMode)
                               .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight));

float CanvasScaler::scaleFor(int w, int h) const {
    // A reference side that is zero or negative falls back to its default, which avoids a division
    // by zero.
    float rw = referenceResolution.x > 0 ? referenceResolution.x : 1080;
    float rh = referenceResolution.y > 0 ? referenceResolution.y : 1920;
    // A side below 1 pixel counts as 1, so an empty window does not send log2 to minus infinity.
    float sx = float(std::max(w, 1)) / rw, sy = float(std::max(h, 1)) / rh;
    float s = sx;
    switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
        s = std::min(sx, sy);
        break;
    case ScreenMatchMode::Shrink:
        s = std::max(sx, sy);
        break;
    case ScreenMatchMode::MatchWidthOrHeight:
    // Also catches numbers outside the enumeration, which the document reader stores unchecked.
    default: {
        float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
        // Equals sx^(1-m) * sy^m: ratios 2 and 0.5 with m = 0.5 give 1, where a plain average
        // would give 1.25.
        s = std::exp2(std::log2(sx) * (1 - m) + std::log2(sy) * m);
        break;
    }
    }
    return s > 0 && std::isfinite(s) ? s : 1;
}

void CanvasScaler::describe(nlohmann::json& out) const {
    out["canvasScaler"] = {{"referenceResolution", {referenceResolution.x, referenceResolution.y}},
                           {"screenMatchMode", int(screenMatchMode)},
                           {"matchWidthOrHeight", Driver::round4(matchWidthOrHeight)}};
}

} // namespace mk
