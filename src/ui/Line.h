#pragma once
// The line of step nodes of the current stage: the nodes in step order (index 0 = step 1) and the
// connecting line graphic (on the line's own node; the nodes are its children).
//
// Authored fields: "image".
#include <vector>

#include "platform/engine/Component.h"

namespace mk {

class StepNode;
class UiImage;

class Line : public Component {
  public:
    std::vector<Ref<StepNode>> listStepNode;
    Ref<UiImage> image;
};

} // namespace mk
