/*
 * Converts points between screen pixels and world units for an orthographic view, and picks the
 * main camera. Both conversions derive the same half extents from orthographicSize and the
 * screen's aspect, and each undoes the other on x and y, so they must change together.
 */
#include "platform/engine/Camera.h"

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"

namespace mk {

MK_COMPONENT(Camera, .order(-1000)
                         .field("orthographicSize", &Camera::orthographicSize)
                         .field("background", &Camera::background));

// On an 800 x 400 screen with size 5 and the camera at the origin, halfW is 10, so pixel (600,
// 100) gives x = 0.5 * 10 = 5 and y = 0.5 * 5 = 2.5.
Vec3 Camera::screenToWorld(Vec2 s) const {
    auto& e = engine();
    float w = float(e.screenWidth()), h = float(e.screenHeight());
    Vec3 c = node() ? node()->position() : Vec3{};
    float halfH = orthographicSize, halfW = orthographicSize * (w / h);
    return {c.x + (s.x / w * 2 - 1) * halfW, c.y + (1 - s.y / h * 2) * halfH, 0};
}

Vec2 Camera::worldToScreen(Vec3 p) const {
    auto& e = engine();
    float w = float(e.screenWidth()), h = float(e.screenHeight());
    Vec3 c = node() ? node()->position() : Vec3{};
    float halfH = orthographicSize, halfW = orthographicSize * (w / h);
    return {((p.x - c.x) / halfW + 1) * 0.5f * w, (1 - (p.y - c.y) / halfH) * 0.5f * h};
}

void Camera::describe(nlohmann::json& out) const {
    out["camera"] = {{"orthographicSize", orthographicSize}};
}

Camera* Camera::main() {
    auto* e = Engine::currentOrNull();
    if (!e) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : e->findComponents<Camera>()) {
        if (c->node()->tag() == "MainCamera") return c;
        // Only remembered as the fallback: the search goes on, since a tagged camera may still
        // follow.
        if (!first) first = c;
    }
    return first;
}

} // namespace mk
