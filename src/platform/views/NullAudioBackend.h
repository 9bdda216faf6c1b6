#pragma once
// The audio backend without sound: it records every play with its start and end on the engine
// clock (unscaled time). A voice plays until stopped or, when not looping, until its clip's length
// has passed (length 0 = unknown: 1 s).
#include <string>
#include <vector>

#include "platform/views/AudioBackend.h"

namespace mk {

class NullAudioBackend : public AudioBackend {
  public:
    struct Record {
        Voice voice = 0;
        std::string clip; // resource path
        std::string tag;  // channel object path
        float volume = 1;
        bool loop = false;
        bool oneShot = false;
        double start = 0;      // engine unscaled time
        double length = 0;     // clip length used (1 s when unknown)
        double stoppedAt = -1; // when stop() was called, -1 if never
        bool playingAt(double now) const;
    };

    Voice play(const AudioClipPtr& clip, float volume, bool loop, bool oneShot,
               const std::string& tag) override;
    void stop(Voice voice) override;
    bool isPlaying(Voice voice) const override;
    void setVolume(Voice voice, float volume) override;
    void setLoop(Voice voice, bool loop) override;

    // Every play so far, in order.
    const std::vector<Record>& history() const { return history_; }
    // The voices playing now.
    std::vector<Record> playing() const;
    const Record* find(Voice voice) const;
    static double now();

  private:
    Record* findMut(Voice voice);
    std::vector<Record> history_;
    Voice next_ = 1;
};

} // namespace mk
