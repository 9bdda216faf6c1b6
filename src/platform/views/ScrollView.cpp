/*
 * Moves the content's local y in response to presses, drags, the wheel and a leftover fling
 * velocity. Pressing records the pointer and offset, dragging positions the content from that
 * record and measures speed, and releasing decides whether the speed survives for update() to use.
 * Offsets are clamped to 0..maxOffset() before they are written, and timing uses the engine's
 * unscaled clock.
 */
#include "platform/views/ScrollView.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Driver.h"
#include "platform/engine/Engine.h"

namespace mk {

MK_COMPONENT(ScrollView, .field("content", &ScrollView::content)
                             .field("inertia", &ScrollView::inertia)
                             .field("decelerationRate", &ScrollView::decelerationRate)
                             .field("wheelStep", &ScrollView::wheelStep));

float ScrollView::maxOffset() const {
    SceneObject* c = content.get();
    if (!c || !node()) return 0;
    return std::max(0.0f, c->rectSize().y - node()->rectSize().y);
}

float ScrollView::offset() const {
    SceneObject* c = content.get();
    return c ? c->localPosition().y : 0;
}

void ScrollView::setOffset(float y) {
    velocity_ = 0;
    SceneObject* c = content.get();
    if (!c) return;
    Vec3 p = c->localPosition();
    p.y = std::clamp(y, 0.0f, maxOffset());
    c->setLocalPosition(p);
}

void ScrollView::scrollWheel(float notches) {
    setOffset(offset() - notches * wheelStep);
}

float ScrollView::unitsPerPixel() const {
    float s = node() ? node()->lossyScale().y : 1;
    return std::fabs(s) > 1e-6f ? 1.0f / std::fabs(s) : 1.0f;
}

void ScrollView::onPointerDown(const PointerEvent& e) {
    dragging_ = true;
    velocity_ = 0;
    startPointer_ = lastPointer_ = e.uiPosition.y;
    startOffset_ = offset();
    lastTime_ = engine().time().unscaledTime;
}

void ScrollView::onDrag(const PointerEvent& e) {
    if (!dragging_) return;
    float before = offset();
    SceneObject* c = content.get();
    if (!c) return;
    Vec3 p = c->localPosition();
    // Measured from the press, not added up per move, so a pointer that overshoots a limit must
    // come back before the content moves.
    p.y = std::clamp(startOffset_ + (e.uiPosition.y - startPointer_) * unitsPerPixel(), 0.0f, maxOffset());
    c->setLocalPosition(p);
    double now = engine().time().unscaledTime;
    double dt = now - lastTime_;
    // Avoids dividing by a time step near zero. Speed comes from the clamped movement, so pushing
    // against a limit measures 0. At a steady 1000 units/s the smoothed value goes 800, then 960.
    if (dt > 1e-4) {
        float v = float((p.y - before) / dt);
        velocity_ = velocity_ * 0.2f + v * 0.8f; // smoothed over the last moves
    }
    lastPointer_ = e.uiPosition.y;
    lastTime_ = now;
}

void ScrollView::onPointerUp(const PointerEvent&) {
    dragging_ = false;
    // A finger that stopped before lifting does not fling.
    if (engine().time().unscaledTime - lastTime_ > 0.1) velocity_ = 0;
    if (!inertia) velocity_ = 0;
}

void ScrollView::update() {
    SceneObject* c = content.get();
    if (!c) return;
    Vec3 p = c->localPosition();
    float clamped = std::clamp(p.y, 0.0f, maxOffset());
    // Without a fling it still clamps, so content that shrinks is pulled back into range.
    if (dragging_ || std::fabs(velocity_) < 1.0f) {
        if (!dragging_) velocity_ = 0;
        if (clamped != p.y) {
            p.y = clamped;
            c->setLocalPosition(p);
        }
        return;
    }
    float dt = float(engine().time().unscaledDeltaTime);
    p.y = std::clamp(p.y + velocity_ * dt, 0.0f, maxOffset());
    if (p.y == 0 || p.y == maxOffset()) velocity_ = 0;
    // The dt exponent makes the decay independent of frame rate: at 0.135, 1000 units/s drops to
    // about 367 after half a second, in one frame or many.
    velocity_ *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
    c->setLocalPosition(p);
}

void ScrollView::describe(nlohmann::json& out) const {
    out["scroll"] = {{"offset", Driver::round4(offset())},
                     {"max", Driver::round4(maxOffset())},
                     {"velocity", Driver::round4(velocity_)}};
}

} // namespace mk
