/*
 * Plays a node's audio channel under the SoundManager's switches, remembering the channel's first
 * volume so that muting can be undone.
 */
#include "common/Sound.h"

#include "common/SoundManager.h"
#include "platform/engine/ComponentRegistry.h"

namespace mk {

MK_COMPONENT(Sound, .field("isMusic", &Sound::isMusic));

AudioChannel* Sound::channel() {
    // The flag is set only on success, so a channel added later is still found; once set,
    // startVolumn is not overwritten by a muted volume.
    if (!taken_ && node()) {
        if (auto* c = getComponent<AudioChannel>()) {
            taken_ = true;
            audioSound_ = Ref<AudioChannel>(c);
            startVolumn = c->volume;
        }
    }
    return audioSound_.get();
}

void Sound::Play() {
    // Reapplies the music switch to the registered music first, so a registered track starts at
    // volume 0 when music is off.
    if (isMusic) SoundManager::OnMusic(SoundManager::onMusic);
    AudioChannel* c = channel();
    if (c && (isMusic || SoundManager::onSound)) c->play();
}

void Sound::Stop() {
    if (AudioChannel* c = channel()) c->stop();
}

void Sound::SetVolumn(float volumn) {
    if (AudioChannel* c = channel()) c->setVolume(volumn);
}

void Sound::ResetVolumn() {
    SetVolumn(startVolumn);
}

} // namespace mk
