/*
 * Switches its own object on and off for buttons, with an optional pop of the panel.
 */
#include "ui/PanelToggle.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Tween.h"

namespace mk {

MK_COMPONENT(PanelToggle, .field("popTime", &PanelToggle::popTime)
                              .invokable("show", &PanelToggle::show)
                              .invokable("hide", &PanelToggle::hide));

void PanelToggle::show() {
    SceneObject& n = owner();
    n.setActive(true);
    if (n.childCount() > 1 && popTime > 0) {
        SceneObject* panel = n.child(1);
        // Each show starts again from 0.85, and OutBack overshoots full size briefly before
        // settling. With popTime 0 the scale is left alone.
        panel->setLocalScale({0.85f, 0.85f, 1});
        Tween::scale(Ref<SceneObject>(panel), 1.0f, popTime).setEase(Ease::OutBack);
    }
}

void PanelToggle::hide() {
    owner().setActive(false);
}

} // namespace mk
