#pragma once
// The chosen-item holder on the tool (cover image of drag-item tools). Placeholder until the item
// selection is built: it holds the fields the level resets and records the calls it cannot serve yet.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ResourceStore.h"

namespace mk {

class ToolSelectable : public Component {
  public:
    SpritePtr spriteTemp;
    SpritePtr coverImage;
    int actionCount = 0;
    std::string selectionType;
    void clearCoverImg();
};

} // namespace mk
