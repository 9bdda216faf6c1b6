/*
 * Describes a mask sprite and tests whether a world point falls in its rectangle, working in the
 * node's local space so that rotation and scale are covered by the inverse matrix.
 */
#include "platform/views/SpriteMask.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneObject.h"

namespace mk {

MK_COMPONENT(SpriteMask,
             .field("sprite", &SpriteMask::sprite).field("alphaCutoff", &SpriteMask::alphaCutoff));

bool SpriteMask::containsWorldPoint(Vec3 world) const {
    if (!sprite || !node()) return false;
    Mat4 m = node()->worldMatrix();
    // The point takes the mask's own depth, so its original z has no effect on the result.
    Vec3 local = m.inverse().transformPoint({world.x, world.y, m.translation().z});
    Vec2 size = sprite->worldSize();
    float left = -sprite->pivot.x * size.x, bottom = -sprite->pivot.y * size.y;
    return local.x >= left && local.x <= left + size.x && local.y >= bottom && local.y <= bottom + size.y;
}

void SpriteMask::describe(nlohmann::json& out) const {
    out["spriteMask"] = {{"sprite", sprite ? nlohmann::json(sprite->name) : nlohmann::json(nullptr)},
                         {"enabled", enabled()}};
}

} // namespace mk
