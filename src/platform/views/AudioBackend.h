#pragma once
// Where audio channels send their sounds. One backend is current for the process: the null backend
// (records what plays) unless the SDL mixer backend is installed. Voices are numbered from 1; 0 means
// nothing was started. Volumes are 0..1 after the channel's mute and volume scale.
#include <cstdint>
#include <memory>

#include "platform/engine/ResourceStore.h"

namespace mk {

class AudioBackend {
  public:
    using Voice = uint64_t;
    virtual ~AudioBackend() = default;

    // Starts a clip; `tag` names the channel (its object path) for records and logs.
    virtual Voice play(const AudioClipPtr& clip, float volume, bool loop, bool oneShot,
                       const std::string& tag) = 0;
    virtual void stop(Voice voice) = 0;
    virtual bool isPlaying(Voice voice) const = 0;
    virtual void setVolume(Voice voice, float volume) = 0;
    virtual void setLoop(Voice voice, bool loop) = 0;

    static AudioBackend& current();
    // Installs a backend (nullptr: a fresh null backend); returns the installed one.
    static AudioBackend& setCurrent(std::unique_ptr<AudioBackend> backend);
};

} // namespace mk
