#pragma once
// Listens to push messages when its scene starts and notes them in the debug log (never the token).
#include "platform/engine/Component.h"

namespace Tarvik {

class NotificationManager : public mk::Component {
  public:
    void start() override;
};

} // namespace Tarvik
