#pragma once
// Shows and hides its own object (a settings layer, a popup) from buttons: "show" pops it in with a
// short scale tween of its child 1 (the panel) when it has one, "hide" hides it.
#include "platform/engine/Component.h"

namespace mk {

class PanelToggle : public Component {
  public:
    float popTime = 0.2f;
    void show();
    void hide();
};

} // namespace mk
