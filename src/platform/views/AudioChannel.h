#pragma once
// An audio source on an object: one main clip (play/stop/isPlaying/loop) and any number of
// overlapping one-shots. Volume and mute apply to everything the channel plays, at once. stop()
// ends the main clip and the one-shots; isPlaying() is about the main clip only. A channel that is
// disabled or destroyed stops its sounds. playOnAwake plays the clip when the channel is enabled.
//
// Fades (music): with `fadeIn` > 0 the main clip starts silent and rises to the channel's volume over
// that many seconds; with `fadeOut` > 0 a main clip that is stopped or replaced falls silent over that
// many seconds before it ends (the channel reads as not playing at once, so a new clip may start and
// the two cross). Fades follow unscaled time; mute silences fading voices too; disabling or destroying
// the channel ends everything at once.
//
// Authored fields: "clip" (resource path), "loop", "volume", "mute", "playOnAwake", "fadeIn",
// "fadeOut" (seconds).
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ResourceStore.h"
#include "platform/views/AudioBackend.h"

namespace mk {

class AudioChannel : public Component {
  public:
    AudioClipPtr clip;
    bool loop = false;
    float volume = 1;
    bool mute = false;
    bool playOnAwake = false;
    float fadeIn = 0;
    float fadeOut = 0;

    AudioChannel() = default;
    AudioChannel(const AudioChannel& o); // a copy starts silent
    AudioChannel& operator=(const AudioChannel&) = delete;

    void play();
    void stop();
    bool isPlaying() const;
    void playOneShot(const AudioClipPtr& clip, float volumeScale = 1);

    void setClip(AudioClipPtr c) { clip = std::move(c); }
    void setLoop(bool on);
    void setVolume(float v);
    void setMute(bool on);
    // Number of one-shots still sounding.
    int oneShotsPlaying() const;
    // Stopped main clips still fading out.
    int fadingOut() const;

    void onEnable() override;
    void update() override; // keeps live voices in step with volume/mute/loop set as fields
    void onDisable() override;
    void onDestroy() override;
    void describe(nlohmann::json& out) const override;

  private:
    float effectiveVolume() const { return mute ? 0.0f : volume; }
    void sync();
    // Ends the main voice: at once, or by a fade-out when one is set and it can be heard.
    void releaseMain();
    void stopAll();
    void advanceFades(float dt);
    struct OneShot {
        AudioBackend::Voice voice;
        float scale;
    };
    AudioBackend::Voice main_ = 0;
    std::vector<OneShot> oneShots_;
    float mainLevel_ = 1; // fade-in of the main voice, 0..1
    struct Fading {
        AudioBackend::Voice voice;
        float level; // falls to 0 over fadeOut
    };
    std::vector<Fading> fading_;
    float syncedVolume_ = -1;
    bool syncedLoop_ = false;
};

} // namespace mk
