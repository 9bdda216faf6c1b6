#pragma once
// The buttons of the update notice: cancel hides the notice; update opens the configured store page
// and then ends the application. When no usable store page is configured nothing opens, the error is
// logged and the game goes on.
#include "platform/engine/Component.h"

namespace mk {

class VersionController : public Component {
  public:
    void onCancelBtn();
    void onUpdateBtn();
};

} // namespace mk
