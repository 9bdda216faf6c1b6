#pragma once
// One node of the step line: child 0 is the icon image, which flips to `completedImage` once the
// step is done. The node's button only shows; it never takes presses.
//
// Authored fields: "completedImage".
#include "platform/engine/Component.h"
#include "platform/engine/ResourceStore.h"
#include "platform/engine/Tween.h"

namespace mk {

class StepNode : public Component {
  public:
    Tween tween;
    SpritePtr completedImage;
    bool isCompleted = false;

    void start() override;
    void onStep();
    // Flips the icon to the done picture over `duration`; returns the first turn (callers may delay it).
    Tween completed(float duration);

  private:
    Tween scaleTween_;
};

} // namespace mk
