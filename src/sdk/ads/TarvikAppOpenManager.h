#pragma once
// Asks for an app-open ad whenever the application comes back to the foreground.
#include "platform/engine/Component.h"

namespace Tarvik {

class TarvikAppOpenManager : public mk::Component {
  public:
    static mk::Ref<TarvikAppOpenManager> INSTANCE;
    void awake() override;
    void onApplicationPause(bool paused) override;
};

} // namespace Tarvik
