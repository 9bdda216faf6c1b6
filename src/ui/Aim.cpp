/*
 * Starts one endless relative rotation of the owner; the linear easing keeps the speed even where
 * one loop passes into the next.
 */
#include "ui/Aim.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneObject.h"

namespace mk {

MK_COMPONENT(Aim, .field("rotation", &Aim::rotation));

void Aim::start() {
    tween = Tween::rotateBy(Ref<SceneObject>(&owner()), rotation, 7.0f, true);
    tween.setLoops(-1).setEase(Ease::Linear);
}

} // namespace mk
