#pragma once
// Listens to push messages when its scene starts and notes them in the debug log (never the token).
#include "platform/engine/Component.h"
#include "platform/services/PushMessages.h"

namespace Tarvik {

class NotificationManager : public mk::Component {
  public:
    NotificationManager() = default;
    NotificationManager(const NotificationManager& o) : Component(o) {} // a copy subscribes on its own start
    void start() override;

  private:
    mk::PushMessages::Subscription subscription_; // released with this component
};

} // namespace Tarvik
