#pragma once
// A named sound: sits on a node with an AudioChannel and is registered with the SoundManager above it
// under its node's name. Music is kept playing when music is switched off, at volume 0.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/views/AudioChannel.h"

namespace mk {

class Sound : public Component {
  public:
    bool isMusic = false;  // authored
    float startVolumn = 1; // the channel's authored volume, taken on creation

    void awake() override { channel(); }

    void Play();
    void Stop();
    void SetVolumn(float volumn);
    void ResetVolumn();

    // The channel on this node (taken once, with its volume as startVolumn); null when there is none.
    AudioChannel* channel();

  private:
    bool taken_ = false;
    Ref<AudioChannel> audioSound_;
};

} // namespace mk
