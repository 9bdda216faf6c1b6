#pragma once
// A UI canvas: its node stands at the screen centre, scaled so that 1080 reference units span the
// screen width, or as a CanvasScaler on the same node says; its rect is the whole screen in reference
// units. UI world positions are therefore screen pixels (y up) and UI local positions are reference
// units. Background canvases draw behind the world, the others above it, by sortingOrder.
#include "platform/engine/Component.h"

namespace mk {

class Canvas : public Component {
  public:
    static constexpr float kReferenceWidth = 1080;
    int sortingOrder = 0;
    bool background = false;

    void awake() override { layout(); }
    void update() override { layout(); }
    void layout();
    float scaleFactor() const;
    void describe(nlohmann::json& out) const override;
};

} // namespace mk
