/*
 * Advances a node's velocity and world position by one fixed step, and reports its gravity scale
 * and velocity as JSON.
 */
#include "platform/engine/RigidBody2D.h"

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Driver.h"
#include "platform/engine/Engine.h"

namespace mk {

MK_COMPONENT(RigidBody2D, .field("gravityScale", &RigidBody2D::gravityScale)
                              .field("velocity", &RigidBody2D::velocity)
                              .field("isKinematic", &RigidBody2D::isKinematic));

void RigidBody2D::fixedUpdate() {
    if (isKinematic || !node()) return;
    float dt = float(engine().time().fixedDeltaTime);
    // From rest, with gravityScale 1 and a 0.02 s step, velocity.y becomes -0.1962 and y drops by
    // 0.003924.
    velocity.y += kGravity * gravityScale * dt; // semi-implicit Euler: velocity first, then position
    Vec3 p = node()->position();
    // Written in world space, with z passed back as it was read.
    node()->setPosition({p.x + velocity.x * dt, p.y + velocity.y * dt, p.z});
}

void RigidBody2D::describe(nlohmann::json& out) const {
    out["rigidBody"] = {{"gravityScale", Driver::round4(gravityScale)},
                        {"velocity", {Driver::round4(velocity.x), Driver::round4(velocity.y)}}};
}

} // namespace mk
