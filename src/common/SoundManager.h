#pragma once
// The name-based sound player with its own on/off switches for sound, music and vibration, kept in
// the preference keys "onSound", "onMusic" and "onVibration" (1 on, 0 off, 1 when absent).
//
// On creation it publishes itself, survives scene changes, reads the switches and registers every
// Sound under its object (hierarchy order) by node name. A second sound of an already registered
// name is reported ("Sound exist: <name>") and registration stops there: it and every later sound
// stay unregistered.
#include <map>
#include <string>
#include <vector>

#include "common/Sound.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace mk {

class SoundManager : public Component {
  public:
    static constexpr const char* kOnSound = "onSound";
    static constexpr const char* kOnMusic = "onMusic";
    static constexpr const char* kOnVibration = "onVibration";

    static inline bool onVibration = true;
    static inline bool onSound = true;
    static inline bool onMusic = true;

    // The manager made last, or null once it is gone.
    static SoundManager* INSTANCE();

    std::map<std::string, Ref<Sound>> dicSound;
    std::vector<Ref<Sound>> listMusic;

    void awake() override;

    static void Play(const std::string& name);
    static void Stop(const std::string& name);
    static void OnSound(bool on);
    static void OnMusic(bool on);
    static void OnVibration(bool on);
    static void Vibrate();
    static void VibrateMedium();

  private:
    static Sound* find(const std::string& name);
};

} // namespace mk
