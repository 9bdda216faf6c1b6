#include "selection/ToolSelectable.h"

#include "level/CallJournal.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/TextFormat.h"

namespace mk {

MK_COMPONENT(ToolSelectable, .field("coverImgScale", &ToolSelectable::coverImgScale)
                                 .field("offset", &ToolSelectable::offset));

void ToolSelectable::clearCoverImg() {
    CallJournal::add("ToolSelectable.clearCoverImg");
}

void ToolSelectable::changeCoverImg(const SpritePtr& sprite) {
    coverImage = sprite;
    CallJournal::add("ToolSelectable.changeCoverImg " + (sprite ? sprite->name : std::string("null")));
}

void ToolSelectable::changeCoverImg(const SpritePtr& sprite, Vec3 spriteOffset) {
    coverImage = sprite;
    CallJournal::add("ToolSelectable.changeCoverImg " + (sprite ? sprite->name : std::string("null")) + " (" +
                     TextFormat::floatText(spriteOffset.x) + ", " + TextFormat::floatText(spriteOffset.y) +
                     ", " + TextFormat::floatText(spriteOffset.z) + ")");
}

} // namespace mk
