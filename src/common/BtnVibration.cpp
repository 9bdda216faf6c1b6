/*
 * Requests a vibration on pointer down, without waiting for a release.
 */
#include "common/BtnVibration.h"

#include "common/SoundManager.h"
#include "platform/engine/ComponentRegistry.h"

namespace mk {

MK_COMPONENT(BtnVibration, );

void BtnVibration::onPointerDown(const PointerEvent&) {
    SoundManager::Vibrate();
}

} // namespace mk
