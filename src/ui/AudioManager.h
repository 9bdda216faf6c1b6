#pragma once
// The game's sound player: a music channel (0) and a sound-effect channel (1) kept in line with the
// player's settings (read again whenever a preference changes), the menu music in the menu scene, a level's
// music in the game scene, and the play calls of tools and effects. Persistent across scene changes.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ResourceStore.h"
#include "platform/engine/SingleInstance.h"
#include "platform/views/AudioChannel.h"

namespace mk {

class AudioManager : public Component {
  public:
    static SingleInstance<AudioManager> instance;

    std::vector<Ref<AudioChannel>> listAudioSources;
    AudioClipPtr menuBGM;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void getSetting();
    void checkSetting();
    void changeToDefaultBackGroundMusic();
    void changeBackgroundMusic(const AudioClipPtr& clip);
    void stopAndClearBGM();
    void playOneShot(const AudioClipPtr& clip);
    void playOneShot(const AudioClipPtr& clip, float volume);
    void playSoundEffect(const AudioClipPtr& clip);
    void playSoundEffectPreventInterrupt(const AudioClipPtr& clip);
    void stopSoundEffect();
    void setVolume(const std::string& name, float value);

    // Loop flag of the sound-effect channel (switched off when a step completes).
    void setEffectLoop(bool on);
    // The channel at index, or null when it is not authored.
    AudioChannel* channel(size_t index) const;

    static bool musicOn();
    static bool effectsOn();

  private:
    // The settings as last read (getSetting), and the store revision they were read at.
    uint64_t settingsRevision_ = 0;
    bool musicOn_ = false, effectsOn_ = false;
    float musicVolume_ = 0, effectsVolume_ = 0;
};

} // namespace mk
