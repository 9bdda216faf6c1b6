#pragma once
// The chosen item on the tool: the cover sprite an item tool carries onto the character. The cover is a
// child node of the tool with its own sprite renderer at sorting order 500 (above the character). It is
// made by changeCoverImg (the tool change brings the target's current look; the item panel brings the
// chosen item; each snap remakes it from spriteTemp), hidden until the panel closes (turnOnCover) on
// Drag steps, and cleared by clearCoverImg (destroys every child of the tool).
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/ResourceStore.h"
#include "platform/engine/SceneObject.h"

namespace mk {

class ToolAction;
class ToolController;

class ToolSelectable : public Component {
  public:
    // The tool's own ToolController and ToolAction, taken at the start step.
    Ref<ToolController> toolController;
    Ref<ToolAction> toolAction;
    // The sprite of the last cover made; cleared when a step ends.
    SpritePtr spriteTemp;
    // The step's selection type name: "None", "Drag", "Draw" or "DrawNoScratch".
    std::string selectionType;
    std::string item;
    int selectedItemId = 0;
    // The current cover node (Drag covers only), a child of the tool.
    Ref<SceneObject> coverImage;
    // Tool name for which a cover was last made.
    std::string lastToolName;
    // How often the cover was turned on in this step; reset when a step ends.
    int actionCount = 0;
    // Uniform scale of the cover node.
    float coverImgScale = 1;
    // Local position used for the last cover.
    Vec3 offset{};

    void start() override;
    void describe(nlohmann::json& out) const override;

    // A cover from a sprite at a local offset (zero by default).
    void changeCoverImg(const SpritePtr& sprite, Vec3 spriteOffset);
    void changeCoverImg(const SpritePtr& sprite);
    // The cover again from spriteTemp (after each snap); nothing before any cover was made.
    void changeCoverImg();
    // Destroys every child of the tool node (all cover nodes).
    void clearCoverImg();
    // Shows the cover, if any, and counts it.
    void turnOnCover();
};

} // namespace mk
