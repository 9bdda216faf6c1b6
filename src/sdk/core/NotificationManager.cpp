/*
 * Subscribes on start and holds the subscription as a member, so listening ends with the
 * component; the token callback ignores its argument.
 */
#include "sdk/core/NotificationManager.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/services/PushMessages.h"
#include "platform/storage/Log.h"

namespace Tarvik {

MK_COMPONENT(NotificationManager, );

void NotificationManager::start() {
    subscription_ = mk::PushMessages::subscribe(
        [](const std::string&) { mk::Log::debug("Received Registration Token: "); },
        [](const std::string& from) { mk::Log::debug("Received a new message from: " + from); });
}

} // namespace Tarvik
