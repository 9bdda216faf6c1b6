#pragma once
// The menu's plain level list: one button per catalogue level, top to bottom; a click selects the
// level and loads the game scene. Also hands the list's names to GameManager as the level order.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace mk {

class LevelMenu : public Component {
  public:
    // UI parent of the buttons (under a canvas).
    Ref<SceneObject> content;
    float buttonWidth = 600;
    float buttonHeight = 120;
    float spacing = 30;
    float top = 500;

    void start() override;
    // Selects the level and loads the game scene.
    static void play(const std::string& levelName, int index);
};

} // namespace mk
