/*
 * Fits the canvas node to the screen. layout() centres the node, clears its rotation, scales it
 * and sizes its rect; it runs on awake and again on update, so a change of window size is picked
 * up.
 */
#include "platform/engine/Canvas.h"

#include <nlohmann/json.hpp>

#include "platform/engine/CanvasScaler.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"

namespace mk {

MK_COMPONENT(
    Canvas,
    .order(-1000).field("sortingOrder", &Canvas::sortingOrder).field("background", &Canvas::background));

float Canvas::scaleFactor() const {
    auto& e = engine();
    if (auto* scaler = node() ? node()->getComponent<CanvasScaler>() : nullptr)
        return scaler->scaleFor(e.screenWidth(), e.screenHeight());
    return float(e.screenWidth()) / kReferenceWidth;
}

void Canvas::layout() {
    if (!node()) return;
    auto& e = engine();
    float s = scaleFactor();
    node()->setLocalPosition({float(e.screenWidth()) * 0.5f, float(e.screenHeight()) * 0.5f, 0});
    node()->setLocalRotation({});
    node()->setLocalScale({s, s, 1});
    // Dividing by the scale cancels the node's own: a screen 540 pixels wide without a scaler has
    // s = 0.5, so the rect is 1080 wide.
    node()->setRect({float(e.screenWidth()) / s, float(e.screenHeight()) / s});
}

void Canvas::describe(nlohmann::json& out) const {
    out["canvas"] = {{"sortingOrder", sortingOrder}, {"background", background}};
}

} // namespace mk
