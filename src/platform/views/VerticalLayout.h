#pragma once
// Stacks the active children of its node from the top of its rect downwards: `paddingTop` above the
// first, `spacing` between two, each centred across (its anchors are cleared). Children keep their
// own sizes; the layout runs every frame before the children's
// positions are read by drawing and hit tests. With `fitHeight` the node's rect grows to hold them
// (paddingTop + heights + spacings + paddingBottom).
//
// Authored fields: "paddingTop", "paddingBottom", "spacing", "fitHeight".
#include "platform/engine/Component.h"

namespace mk {

class VerticalLayout : public Component {
  public:
    float paddingTop = 0;
    float paddingBottom = 0;
    float spacing = 0;
    bool fitHeight = false;

    void awake() override { layout(); }
    void update() override { layout(); }
    void layout();
};

} // namespace mk
