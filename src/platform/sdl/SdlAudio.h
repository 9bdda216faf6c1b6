#pragma once
// The audio backend that sounds: SDL2_mixer, one mixer channel per voice (an audio channel's main
// clip or one of its one-shots), clips decoded once per file. A loop change reaches a voice at its
// next play (the mixer fixes the loop count when a channel starts).
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/views/AudioBackend.h"

struct Mix_Chunk;

namespace mk {

class SdlAudio : public AudioBackend {
  public:
    ~SdlAudio() override;

    // Opens the audio device and makes an SdlAudio the current backend. Without a device (or when
    // the mixer cannot open it) a warning is logged and the silent backend stays; returns false.
    static bool install();

    Voice play(const AudioClipPtr& clip, float volume, bool loop, bool oneShot,
               const std::string& tag) override;
    void stop(Voice voice) override;
    bool isPlaying(Voice voice) const override;
    void setVolume(Voice voice, float volume) override;
    void setLoop(Voice voice, bool loop) override;

  private:
    SdlAudio() = default;
    Mix_Chunk* chunk(const AudioClip& clip);
    int channelOf(Voice voice) const;

    std::map<std::filesystem::path, Mix_Chunk*> chunks_;
    std::vector<Voice> owners_; // the voice each mixer channel plays (0: none)
    std::map<Voice, int> channels_;
    Voice next_ = 1;
};

} // namespace mk
