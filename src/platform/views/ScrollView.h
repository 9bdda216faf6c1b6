#pragma once
// A vertical scroll list: its node is the viewport (a UI rect) and `content` a child that is taller
// than it. Dragging anywhere on the viewport, or on an element inside it that does not take drags
// itself (see PointerHandler::takesDrag), moves the content up and down; a fling keeps it going and
// slows it down. The content's top never goes below the viewport's top and its bottom never above
// the viewport's bottom (a content shorter than the viewport stays at the top).
//
// The content's local y is the scroll offset: 0 shows its top. Give the content the anchor (0.5, 1)
// and the pivot (0.5, 1) so that 0 puts its top at the viewport's top.
//
// Authored fields: "content" (object path), "inertia" (default true), "decelerationRate" (share of
// the speed left after one second, default 0.135), "wheelStep" (reference units per wheel notch).
#include "platform/engine/Component.h"
#include "platform/engine/Pointer.h"
#include "platform/engine/SceneObject.h"

namespace mk {

class ScrollView : public Component, public PointerHandler {
  public:
    Ref<SceneObject> content;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float wheelStep = 120;

    // Largest offset: content height minus viewport height (0 when the content fits).
    float maxOffset() const;
    float offset() const;
    // Sets the offset, clamped to 0..maxOffset(); stops a fling.
    void setOffset(float y);
    // Moves by notches of the mouse wheel (positive: towards the top).
    void scrollWheel(float notches);
    float velocity() const { return velocity_; }

    void update() override;
    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    bool takesDrag() const override { return true; }
    bool isRaycastTarget() const override { return true; }
    void describe(nlohmann::json& out) const override;

  private:
    float unitsPerPixel() const;
    bool dragging_ = false;
    float startPointer_ = 0; // UI pixels
    float startOffset_ = 0;
    float lastPointer_ = 0;
    double lastTime_ = 0;
    float velocity_ = 0; // reference units per second
};

} // namespace mk
