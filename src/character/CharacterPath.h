/*
 * Gathers references to a character's body-part objects in one component that other code can reach
 * through the static instance, which is claimed in awake and released in onDestroy.
 */
#pragma once
// Hides a fixed set of optional body-part sprites when it is created.
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SingleInstance.h"

namespace mk {

class CharacterPath : public Component {
  public:
    static SingleInstance<CharacterPath> instance;

    Ref<SceneObject> startHair, washedHair, washedBackHair, finishHair, finishBackHair;
    Ref<SceneObject> startFace, finishFace, faceDirty, faceEffect, faceColor;
    // eyebag differs from the other parts: awake deactivates its object besides hiding its sprite.
    Ref<SceneObject> eyebag, eyelash, eyelid, eyebrow, eyeballFinish, eyeballFirst, eyeball;
    Ref<SceneObject> eyeInWhite, eyeInFirst, eyebagBlack;
    Ref<SceneObject> startClothe, washedClothe, finishClothe;
    Ref<SceneObject> mouth, mouthOpen, startLip, finishLip, groupEffect, nose, ear;
    float time = 0;

    void awake() override;
    void onDestroy() override;
};

} // namespace mk
