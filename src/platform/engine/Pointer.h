#pragma once
// One pointer stream (mouse or touch). A press goes to the topmost hit area under it (UI above the
// world); drag events go to the pressed object until its drag is ended; the release always reaches
// the pressed object; a click counts only when the release lands on the element that was pressed.
// A UI press whose own handlers do not take drags hands its gesture to the nearest ancestor whose
// handler does (a scroll list) once the pointer has moved more than kDragThreshold pixels: the
// pressed element gets its release then (and no click), the ancestor gets the press and the rest.
#include <deque>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace mk {

class Camera;
class SceneObject;

struct PointerEvent {
    Vec2 screen;     // pixels, y down
    Vec3 world;      // the camera's world point at depth 0 (for UI: the same screen point in world units)
    Vec2 uiPosition; // UI pixels, y up (UI world coordinates)
};

// Components that take pointer events implement this (on the object with the hit area; UI events
// also bubble up to the nearest ancestor that has a handler).
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    virtual void onClick(const PointerEvent&) {}
    // Every frame while this element stays selected after being pressed (until another press).
    virtual void onUpdateSelected() {}
    // True for handlers that use drags themselves (sliders, scroll lists, draggable items).
    virtual bool takesDrag() const { return false; }
};

// A box hit area in the object's local units (world objects and UI alike).
class HitBox : public Component {
  public:
    bool boxEnabled = true; // the box's own enabled flag, logged as "True"/"False"
    Vec2 offset{0, 0};
    Vec2 size{1, 1};
    void describe(nlohmann::json& out) const override;
    bool active() const { return boxEnabled && enabled() && size.x != 0 && size.y != 0; }
    bool contains(Vec3 worldPoint) const;
    Vec3 worldCenter() const;
};

class PointerInput {
  public:
    static constexpr float kDragThreshold = 10; // pixels
    enum class Action { Down, Move, Up };
    struct Queued {
        Action action;
        Vec2 screen;
    };

    void push(Action action, Vec2 screen) { queue_.push_back({action, screen}); }
    // Delivers the queued events (the engine's pointer phase).
    void dispatch();
    // Stops drag events to the object until its next press; its release still arrives.
    void endDrag();
    bool isPressed() const { return pressed_; }
    SceneObject* pressedObject() const { return pressedNode_.get(); }
    Vec2 lastScreen() const { return last_; }
    // The receiver of the last delivered press/move/release (for the driver), path or empty.
    std::optional<std::string> lastReceiver() const { return lastReceiver_; }
    // Object whose hit area is topmost at this screen point, or null.
    SceneObject* hitTest(Vec2 screen, bool& isUi) const;
    PointerEvent makeEvent(Vec2 screen) const;
    void reset();

  private:
    void deliverSelected();
    // Hands the gesture to an ancestor that takes drags, when the press's own handlers do not.
    void passDragUp(const PointerEvent& ev);
    std::deque<Queued> queue_;
    bool pressed_ = false;
    bool dragEnded_ = false;
    bool pressedUi_ = false;
    bool clickCancelled_ = false;
    Vec2 pressScreen_{};
    Ref<SceneObject> pressedNode_; // object that got the press (hit area owner)
    Ref<SceneObject> handlerNode_; // object whose handlers take the gesture
    Ref<SceneObject> selected_;
    Vec2 last_{};
    std::optional<std::string> lastReceiver_;
    friend class Engine;
};

} // namespace mk
