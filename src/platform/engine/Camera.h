#pragma once
// An orthographic camera: orthographicSize is half the view height in world units (5 = 10 units
// tall); the width follows the screen's aspect. Screen points are pixels with y down.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace mk {

class Camera : public Component {
  public:
    float orthographicSize = 5;
    Color background{0.2f, 0.2f, 0.25f, 1};

    Vec3 screenToWorld(Vec2 screen) const; // at depth 0
    Vec2 worldToScreen(Vec3 world) const;
    void describe(nlohmann::json& out) const override;

    // The main camera: the first active one tagged "MainCamera", else the first active camera.
    static Camera* main();
};

} // namespace mk
