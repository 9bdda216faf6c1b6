#pragma once
// One item button of the item panel: the item's picture and icon, its frame and glow, the ad badge of a
// locked item, and what choosing it does (apply the item to the tool or the step's target, record the
// choice in the level's selection record, close the panel). A locked item is unlocked by a rewarded
// video; the answer is applied only while the button, its panel opening, the level and the step it was
// asked for are all still current.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ResourceStore.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Tween.h"

namespace mk {

class SelectionPanel;
class ToolSelectable;
class UiImage;

class ItemSelectableBtn : public Component {
  public:
    Ref<ToolSelectable> toolSelectable;
    // The sprite last put on the tool.
    SpritePtr sprite;
    // Its blinking preview copy.
    Ref<SceneObject> fakeTarget;
    Ref<UiImage> itemImage;
    Ref<UiImage> icon;
    // The item object of Draw steps.
    TemplatePtr itemTemplate;
    Ref<SelectionPanel> selectionPanel;
    // The ad badge node.
    Ref<SceneObject> ads_Img;
    bool isADS = true;
    std::string itemType;
    int id = 0;
    bool isSelected = false;
    bool isBlank = false;
    Ref<UiImage> borderImg;
    Ref<UiImage> glowImg;
    // The panel opening the button was made in.
    uint64_t opening = 0;

    void start() override;
    void describe(nlohmann::json& out) const override;

    void onBtn();
    void initItemPicture(const SpritePtr& _sprite, const SpritePtr& _icon);
    void initItemTemplates(const TemplatePtr& _itemTemplate);
    void glow();
    void blinkTarget();
    void stopBlink();

    // Applying the chosen item.
    void changeBySelectionType();
    void changeToolImg();
    void changeTargetImg(bool isScratch = false);
    void getScratch(float scale);

  private:
    // Rewarded video answered: unlock, apply and record (success), nothing (failure).
    void rewarded(bool success);
    // Writes the tool's record: every unlocked index of the panel, and this id as the last choice.
    void recordChoice();
    // Every button of the panel back to scale 1, not selected; this one to 1.2.
    void selectThis();
    Tween blink_;
};

} // namespace mk
