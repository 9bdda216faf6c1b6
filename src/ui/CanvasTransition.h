#pragma once
// Slides the panels of a layer (its direct children) sideways together. Positions are menu world x:
// 0 is the canvas centre and the canvas is `screenWidthUnits` wide (the width a size-5 camera sees on
// a 9:16 screen), so 10 is well clear of the right edge on any screen shape. A panel left at a
// position stays there when the screen changes size.
//
// Authored fields: "screenWidthUnits" (default 5.625).
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace mk {

class CanvasTransition : public Component {
  public:
    std::vector<Ref<SceneObject>> items;
    float screenWidthUnits = 5.625f;
    float duration = 0.3f;

    // Collects the direct children.
    void awake() override;
    void update() override;
    // Tweens each item's x to positionX over 0.3 s.
    void moveTransition(int positionX);
    // Puts each item at positionX at once.
    void moveTransitionImmidiately(int positionX);
    // The last position asked for.
    int position() const { return position_; }

  private:
    // Screen pixels (UI world x) of a menu world x.
    float pixelX(float positionX) const;
    int position_ = 0;
    bool placed_ = false;
    int placedW_ = 0, placedH_ = 0;
    double moveEnds_ = -1;
};

} // namespace mk
