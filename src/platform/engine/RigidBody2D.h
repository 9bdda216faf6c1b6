#pragma once
// A 2D body that falls under gravity (kGravity * gravityScale, world units/s^2) on the engine's fixed
// steps, moving its node's world position by its velocity. No collisions. Kinematic bodies are moved
// by code only.
//
// Authored fields: "gravityScale", "velocity" [x,y], "isKinematic".
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace mk {

class RigidBody2D : public Component {
  public:
    static constexpr float kGravity = -9.81f;
    float gravityScale = 1;
    Vec2 velocity{0, 0};
    bool isKinematic = false;

    void fixedUpdate() override;
    void describe(nlohmann::json& out) const override;
};

} // namespace mk
