#pragma once
// Base of every behaviour attached to a scene object. The engine calls the lifecycle steps:
//   awake      creation step: inside instantiate (or when the object first becomes active);
//   onEnable   after awake, and whenever the component becomes active and enabled again;
//   start      before the component's first update, never inside instantiate, in execution order;
//   fixedUpdate, update   every fixed step / frame while active and enabled (the empty base versions
//              mark the component, so that the engine stops calling a step it does not override:
//              an override must not call them);
//   onDisable, onDestroy  when it stops being active and enabled / when its destruction takes effect.
// A throw from any of these ends that call only; the engine logs it and goes on.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace mk {

class SceneObject;
class Engine;
struct ComponentType;
class Routine;

class Component : public Object {
  public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    SceneObject* node() const { return node_; }
    // Checked access to the owning object (throws NullReference when detached).
    SceneObject& owner() const;
    const std::string& typeName() const;
    const ComponentType* type() const { return type_; }

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() { noFixedUpdate_ = true; }
    virtual void update() { noUpdate_ = true; }
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onApplicationFocus(bool /*focused*/) {}
    virtual void onApplicationQuit() {}

    // What the driver's find/tree report for this component (views add their own object).
    virtual void describe(nlohmann::json& out) const;
    // True when a UI press on this object's rectangle lands here (images, buttons).
    virtual bool isRaycastTarget() const { return false; }
    // Sorting order used to pick the topmost world hit box on this object, if this is a renderer.
    virtual bool sortingOrderForHits(int& /*order*/) const { return false; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }
    bool awoken() const { return awoken_; }
    bool isDestroyPending() const { return destroyPending_; }

    template <class T> T* getComponent() const;

    // Delayed calls of an operation of this component by its registered name.
    void invoke(const std::string& name, float delay);
    void invokeRepeating(const std::string& name, float delay, float interval);
    void cancelInvoke(const std::string& name);
    void cancelInvoke();
    bool isInvoking(const std::string& name) const;

    // Routines run on the engine's routine phase and stop with this component's object.
    void startRoutine(Routine routine);
    void stopAllRoutines();

    Engine& engine() const; // the running engine (inline, in Engine.h)

  private:
    friend class SceneObject;
    friend class Engine;
    SceneObject* node_ = nullptr;
    const ComponentType* type_ = nullptr;
    uint64_t seq_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyPending_ = false;
    bool enabledCalled_ = false; // onEnable delivered and not yet matched by onDisable
    bool noUpdate_ = false;      // update() is the base one
    bool noFixedUpdate_ = false;
};

} // namespace mk
