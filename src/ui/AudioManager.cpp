/*
 * Drives the music and effect channels from switches and volumes held in the preference store. The
 * settings are copied into members when they change, and checkSetting pushes the switches onto the
 * channels each frame, while the play calls ask the store directly. Channels are reached through
 * channel(), so one that is not authored is simply skipped.
 */
#include "ui/AudioManager.h"

#include "content/ContentPaths.h"
#include "level/ExecutionOrder.h"
#include "level/GameManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/storage/PrefStore.h"

namespace mk {

MK_COMPONENT(AudioManager, .order(ExecutionOrder::AudioManager)
                               .field("listAudioSources", &AudioManager::listAudioSources)
                               .field("menuBGM", &AudioManager::menuBGM));

SingleInstance<AudioManager> AudioManager::instance;

void AudioManager::awake() {
    if (!instance.claim(this)) return; // a second one destroys its own object
    engine().dontDestroyOnLoad(node());
}

void AudioManager::onDestroy() {
    instance.release(this);
}

// Only the exact stored text "true" means on; "True" or "1" reads as off.
bool AudioManager::musicOn() {
    return PrefStore::current().getString("Setting_BGMusic") == "true";
}
bool AudioManager::effectsOn() {
    return PrefStore::current().getString("Setting_SoundEffect") == "true";
}

AudioChannel* AudioManager::channel(size_t index) const {
    return index < listAudioSources.size() ? listAudioSources[index].get() : nullptr;
}

void AudioManager::start() {
    getSetting();
    AudioChannel* music = channel(0);
    if (music && music->clip && musicOn()) changeToDefaultBackGroundMusic();
}

void AudioManager::update() {
    checkSetting();
    // This is asked again on each frame in the menu, which relies on the call returning early
    // while the menu clip is already playing.
    if (engine().activeSceneName() == ContentPaths::kMenuScene) changeToDefaultBackGroundMusic();
}

void AudioManager::getSetting() {
    auto& prefs = PrefStore::current();
    // Keeping the revision lets checkSetting leave the store alone until the next preference
    // change.
    settingsRevision_ = PrefStore::revision();
    musicOn_ = musicOn();
    effectsOn_ = effectsOn();
    musicVolume_ = prefs.getFloat("Setting_BGMusicVolume", 0);
    effectsVolume_ = prefs.getFloat("Setting_SoundEffectVolume", 0);
    if (AudioChannel* c = channel(0)) c->setVolume(musicVolume_);
    if (AudioChannel* c = channel(1)) c->setVolume(effectsVolume_);
}

void AudioManager::checkSetting() {
    if (!GameManager::instance) return;
    // The switches and volumes are read again only when a preference changed (anywhere), so a
    // change is heard on the next frame without reading the store every frame.
    if (settingsRevision_ != PrefStore::revision()) getSetting();
    if (AudioChannel* music = channel(0)) {
        if (musicOn_) {
            music->setMute(false);
            // Because this runs each frame, music that ended or was switched off plays again as
            // soon as the setting allows it.
            if (!music->isPlaying()) music->play();
        } else {
            music->setMute(true);
            music->stop();
        }
    }
    if (AudioChannel* fx = channel(1)) {
        if (effectsOn_) {
            fx->setMute(false);
        } else {
            fx->setMute(true);
            fx->stop();
        }
    }
}

// Compares clips first, so menu music that is already playing is not restarted; another clip is
// stopped and replaced.
void AudioManager::changeToDefaultBackGroundMusic() {
    if (!musicOn()) return;
    AudioChannel* music = channel(0);
    if (!music) return;
    if (music->isPlaying()) {
        if (music->clip == menuBGM) return;
        music->stop();
        music->setClip(menuBGM);
        music->play();
        return;
    }
    if (music->clip == menuBGM) {
        music->play();
        return;
    }
    music->stop();
    music->setClip(menuBGM);
    music->play();
}

void AudioManager::changeBackgroundMusic(const AudioClipPtr& clip) {
    AudioChannel* music = channel(0);
    if (!music) return;
    if (music->isPlaying()) music->stop();
    // The clip is set even with music off, so checkSetting has it ready to play once the switch is
    // turned on.
    music->setClip(clip);
    if (musicOn()) music->play();
}

void AudioManager::stopAndClearBGM() {
    if (AudioChannel* music = channel(0)) {
        // Stopping alone would not last: with music on, checkSetting would start the same clip
        // again on the next frame.
        music->setClip(nullptr);
        music->stop();
    }
}

void AudioManager::playOneShot(const AudioClipPtr& clip) {
    playOneShot(clip, 1.0f);
}

void AudioManager::playOneShot(const AudioClipPtr& clip, float volume) {
    AudioChannel* fx = channel(1);
    if (!fx || !clip || !effectsOn()) return;
    fx->playOneShot(clip, volume);
}

// Plays a looping effect, and restarts it if the same clip is already playing. The loop flag is
// set before the other checks, so it changes even when effects are off or the clip is null; a null
// clip leaves the current sound running.
void AudioManager::playSoundEffect(const AudioClipPtr& clip) {
    AudioChannel* fx = channel(1);
    if (!fx) return;
    fx->setLoop(true);
    if (!effectsOn()) return;
    if (fx->isPlaying() && clip) fx->stop();
    if (!clip) return;
    fx->setClip(clip);
    fx->play();
}

// Plays an effect once, but lets it run on when the same clip is already playing. Unlike
// playSoundEffect, a null clip here stops whatever else is playing.
void AudioManager::playSoundEffectPreventInterrupt(const AudioClipPtr& clip) {
    AudioChannel* fx = channel(1);
    if (!fx) return;
    fx->setLoop(false);
    if (!effectsOn()) return;
    if (fx->isPlaying() && fx->clip == clip) return;
    if (fx->isPlaying()) fx->stop();
    if (!clip) return;
    fx->setClip(clip);
    fx->play();
}

void AudioManager::stopSoundEffect() {
    if (AudioChannel* fx = channel(1)) fx->stop();
}

void AudioManager::setEffectLoop(bool on) {
    if (AudioChannel* fx = channel(1)) fx->setLoop(on);
}

// Changes the channel at once and stores the value, so that getSetting later reads the same volume
// back. Names other than the two tested here are ignored.
void AudioManager::setVolume(const std::string& name, float value) {
    if (name == "BGMusic") {
        if (AudioChannel* c = channel(0)) c->setVolume(value);
        PrefStore::current().setFloat("Setting_BGMusicVolume", value);
    } else if (name == "SoundEffect") {
        if (AudioChannel* c = channel(1)) c->setVolume(value);
        PrefStore::current().setFloat("Setting_SoundEffectVolume", value);
    }
}

} // namespace mk
