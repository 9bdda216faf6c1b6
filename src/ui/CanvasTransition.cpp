/*
 * Converts menu positions to screen pixels and applies them to the children that awake collected;
 * children without a rect, or added later, are not moved. Both move calls record the target and
 * the screen size, which update compares with the present size to decide whether the panels must
 * be placed again.
 */
#include "ui/CanvasTransition.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Tween.h"

namespace mk {

MK_COMPONENT(CanvasTransition, .field("screenWidthUnits", &CanvasTransition::screenWidthUnits));

void CanvasTransition::awake() {
    items.clear();
    for (const auto& ch : owner().children())
        if (ch->hasRect()) items.emplace_back(ch.get());
}

// Uses the parent canvas for centre and width, or the whole screen without one. On a canvas 1080
// pixels wide centred at 540, with 5.625 units, position 10 gives 540 + 10 * 1080 / 5.625 = 2460.
float CanvasTransition::pixelX(float positionX) const {
    Canvas* canvas = node() ? node()->getComponentInParent<Canvas>() : nullptr;
    auto& e = engine();
    float centre = float(e.screenWidth()) * 0.5f;
    float width = float(e.screenWidth());
    if (canvas && canvas->node()) {
        centre = canvas->node()->position().x;
        width = canvas->node()->rectSize().x * canvas->scaleFactor();
    }
    float units = screenWidthUnits > 0 ? screenWidthUnits : 5.625f;
    return centre + positionX * width / units;
}

void CanvasTransition::moveTransition(int positionX) {
    position_ = positionX;
    placed_ = true;
    placedW_ = engine().screenWidth();
    placedH_ = engine().screenHeight();
    float x = pixelX(float(positionX));
    for (auto& item : items)
        if (item) Tween::moveX(item, x, duration);
    // Until this time update() leaves the panels alone, so it does not place them while the tweens
    // still move them.
    moveEnds_ = engine().time().time + duration;
}

void CanvasTransition::moveTransitionImmidiately(int positionX) {
    position_ = positionX;
    placed_ = true;
    placedW_ = engine().screenWidth();
    placedH_ = engine().screenHeight();
    float x = pixelX(float(positionX));
    for (auto& item : items)
        if (SceneObject* n = item.get()) {
            Vec3 p = n->position();
            p.x = x;
            n->setPosition(p);
        }
}

void CanvasTransition::update() {
    // After a resize the panels go back to where they were asked to be (once no slide is running).
    auto& e = engine();
    if (!placed_ || e.time().time < moveEnds_) return;
    if (placedW_ == e.screenWidth() && placedH_ == e.screenHeight()) return;
    moveTransitionImmidiately(position_);
}

} // namespace mk
