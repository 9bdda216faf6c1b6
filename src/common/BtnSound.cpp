/*
 * Plays the authored sound as soon as the pointer goes down, without waiting for release.
 */
#include "common/BtnSound.h"

#include "common/SoundManager.h"
#include "platform/engine/ComponentRegistry.h"

namespace mk {

MK_COMPONENT(BtnSound, .field("soundName", &BtnSound::soundName));

void BtnSound::onPointerDown(const PointerEvent&) {
    SoundManager::Play(soundName);
}

} // namespace mk
