/*
 * Eases a UI node towards the pointer during a drag and, on release, looks for a world snap point
 * near it. The follow speed is kept in velocity between drag events, and start fills the list that
 * the release searches.
 */
#include "selection/DraggableUI.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Camera.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"

namespace mk {

MK_COMPONENT(DraggableUI,
             .field("dampSpeed", &DraggableUI::dampSpeed).field("snapRange", &DraggableUI::snapRange));

namespace {
// Critically damped follow (the usual smooth damp), one axis, no speed limit.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when dampSpeed is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x). With smoothTime 0.01 and dt 0.02, x is 4 and e about 0.036, so a gap
    // of 100 from rest shrinks to about 18 in one step.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // A step that would pass the target ends on it with velocity 0, so the node does not swing
    // past.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}
} // namespace

void DraggableUI::start() {
    setListSnapPoint("Tweezer");
}

void DraggableUI::setListSnapPoint(const std::string& toolName) {
    if (toolName != "Tweezer") return;
    listSnapPoint.clear();
    for (SceneObject* o : engine().findWithTag("Acne"))
        listSnapPoint.push_back(Ref<SceneObject>(o));
}

void DraggableUI::onDrag(const PointerEvent& e) {
    // UI world coordinates are UI pixels (y up): the pointer's place in the node's plane.
    Vec3 p = owner().position();
    const float dt = engine().time().deltaTime;
    p.x = smoothDamp(p.x, e.uiPosition.x, velocity.x, dampSpeed, dt);
    p.y = smoothDamp(p.y, e.uiPosition.y, velocity.y, dampSpeed, dt);
    owner().setPosition(p);
}

void DraggableUI::onPointerUp(const PointerEvent&) {
    const Camera* cam = Camera::main();
    if (!cam) return;
    const float h = float(engine().screenHeight());
    const Vec3 ui = owner().position();
    // Screen y runs down and UI y up, so y is flipped on the way into the camera and again on the
    // way back: at height 1920, UI y 500 is screen y 1420.
    const Vec3 here = cam->screenToWorld({ui.x, h - ui.y});
    for (const auto& s : listSnapPoint) {
        SceneObject* point = s.get();
        if (!point) continue;
        const Vec3 w = point->position();
        // Depth is left out of the distance. The first live point in range, by list order, ends
        // the search.
        if (Vec3::distance({here.x, here.y, 0}, {w.x, w.y, 0}) > snapRange) continue;
        const Vec2 screen = cam->worldToScreen(w);
        owner().setPosition({screen.x, h - screen.y, ui.z});
        return;
    }
}

} // namespace mk
