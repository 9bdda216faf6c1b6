#pragma once
// The shared effect assets that the body-part effects and the tool behaviours put on the character
// (sprites, skeleton data, effect templates), and the falling drop of the eye-drop tool.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/ResourceStore.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SingleInstance.h"
#include "platform/views/SkeletonData.h"

namespace mk {

class EffectController : public Component {
  public:
    static SingleInstance<EffectController> instance;

    TemplatePtr hairCut;      // dropped along the scissors' cut path
    TemplatePtr eyeDropWater; // one falling drop (a skeleton with "WaterFall" and "WaterTouch")
    SkeletonDataPtr Pond;     // water on the hair
    SpritePtr Cream;          // shaving and shampoo cream
    SpritePtr ConcealerCream;
    TemplatePtr BlusherEff;
    SkeletonDataPtr hairFlyFx;
    SpritePtr Concealer;        // put on the dirt spots by the concealer step
    SkeletonDataPtr ShampooGel; // gel on the hair
    SkeletonDataPtr Bubble;     // bubbles on the hair
    SpritePtr BeautyCleanWater; // clean-water spots

    void awake() override;
    void onDestroy() override;

    // One drop made at pos under target, falling to `range` below the tool's height, then splashing.
    void EyeDropEffect(Vec3 pos, SceneObject* target, float range);
};

} // namespace mk
