/*
 * Ties a behaviour to its scene object and to the running engine. Delayed calls and routines are
 * not kept here: each request goes to the engine with this component as its owner. Activity
 * combines the component's own flag with the state of the object's hierarchy.
 */
#include "platform/engine/Component.h"

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace mk {

// Only the enabled flag is carried over; node, type and lifecycle flags start at their defaults,
// so a copy is detached and not yet awoken.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

SceneObject& Component::owner() const {
    if (!node_) throw NullReference("component is not attached to an object");
    return *node_;
}

const std::string& Component::typeName() const {
    static const std::string unknown = "Component";
    return type_ ? type_->name : unknown;
}

void Component::describe(nlohmann::json&) const {}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    // Sampled before the flag flips, since isActiveAndEnabled() reads it; the engine needs the
    // earlier state.
    bool was = isActiveAndEnabled();
    enabled_ = on;
    if (auto* e = Engine::currentOrNull()) e->enabledChanged(this, was);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && node_ && node_->activeInHierarchy();
}

void Component::invoke(const std::string& name, float delay) {
    engine().invoke(this, name, delay);
}
void Component::invokeRepeating(const std::string& name, float delay, float interval) {
    engine().invoke(this, name, delay, interval);
}
void Component::cancelInvoke(const std::string& name) {
    engine().cancelInvoke(this, name);
}
void Component::cancelInvoke() {
    engine().cancelInvoke(this);
}
bool Component::isInvoking(const std::string& name) const {
    return engine().isInvoking(this, name);
}
void Component::startRoutine(Routine routine) {
    engine().startRoutine(this, std::move(routine));
}
void Component::stopAllRoutines() {
    engine().stopRoutines(this);
}

} // namespace mk
