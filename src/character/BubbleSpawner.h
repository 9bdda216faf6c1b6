#pragma once
// Rising bubbles across the screen of the underwater level, and its ambient sound.
#include "platform/engine/Component.h"
#include "platform/engine/ResourceStore.h"

namespace mk {

class BubbleSpawner : public Component {
  public:
    TemplatePtr bubble;  // one bubble, with a sprite renderer
    float time = 0;      // seconds since the last batch
    float timeLimit = 2; // seconds until the next batch

    void start() override;
    void update() override;

    // One batch of one or two bubbles from a random x at the spawner's height.
    void createBubbles();
    // Plays the spawner's own audio source if it has a clip.
    void playSoundUnderWater();
};

} // namespace mk
