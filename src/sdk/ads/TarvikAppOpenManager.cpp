/*
 * A return from pause asks the facade for an app-open ad, which its timing rules may refuse; awake
 * keeps the owner across scene loads.
 */
#include "sdk/ads/TarvikAppOpenManager.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "sdk/ads/TarvikAdsSdk.h"

namespace Tarvik {

MK_COMPONENT(TarvikAppOpenManager, );

mk::Ref<TarvikAppOpenManager> TarvikAppOpenManager::INSTANCE;

void TarvikAppOpenManager::awake() {
    INSTANCE = this;
    engine().dontDestroyOnLoad(&owner());
}

void TarvikAppOpenManager::onApplicationPause(bool paused) {
    if (!paused) TarvikAdsSdk::ShowAppOpen();
}

} // namespace Tarvik
