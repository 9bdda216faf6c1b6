#pragma once
// The chosen-item holder on the tool (cover image of drag-item tools). Placeholder until the item
// selection is built: it holds the fields the level and the tool change use, keeps the cover sprite it
// is given and records the calls it cannot serve yet.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/ResourceStore.h"

namespace mk {

class ToolSelectable : public Component {
  public:
    SpritePtr spriteTemp;
    SpritePtr coverImage;
    int actionCount = 0;
    std::string selectionType;
    // Scale of the cover image, and the hit box's offset for it.
    float coverImgScale = 1;
    Vec3 offset{};
    void clearCoverImg();
    void changeCoverImg(const SpritePtr& sprite);
    void changeCoverImg(const SpritePtr& sprite, Vec3 spriteOffset);
};

} // namespace mk
