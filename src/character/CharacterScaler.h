#pragma once
// Fits the character's stage to the screen's aspect ratio (against 9:16) once, when the scene
// starts, and turns the stage's background sprite into a border around the level's background image.
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace mk {

class SpriteView;

class CharacterScaler : public Component {
  public:
    Ref<SceneObject> BG;       // the first child
    Ref<SpriteView> BG_render; // its sprite renderer
    float scale = 1;           // extra uniform scale

    void start() override;
};

} // namespace mk
