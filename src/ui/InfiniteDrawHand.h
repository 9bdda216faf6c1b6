#pragma once
// A hint hand that draws a looping figure: hidden when it starts; show() moves `handle` along a
// curve through the path points, forever, until stop() removes the hand's object.
//
// Authored fields: "listNode", "handle", "handMesh", "infiniteSymbol".
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Tween.h"

namespace mk {

class SpriteView;

class InfiniteDrawHand : public Component {
  public:
    Tween tween;
    std::vector<Ref<SceneObject>> listNode;
    std::vector<Vec3> nodes;
    Ref<SceneObject> handle;
    Ref<SpriteView> handMesh;
    Ref<SpriteView> infiniteSymbol;

    void start() override;
    void show();
    void stop();

  private:
    void record();
    bool started_ = false;
};

} // namespace mk
