#pragma once
// One level button of the gallery. Its object is named with the level's id; its children are
// 0 = picture, 1 = border, 2 = caption. A tap starts the level; holding it for timeHoldingLimit
// seconds (the fill grows meanwhile) opens the replay / continue popup instead. A missing before or
// after picture shows the placeholder frame.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Pointer.h"
#include "platform/engine/ResourceStore.h"
#include "platform/views/UiImage.h"

namespace mk {

class MenuBtn : public Component, public PointerHandler {
  public:
    std::string levelName;
    int textSize = 60;
    SpritePtr imageBefore;
    SpritePtr imageAfter;
    SpritePtr border;
    SpritePtr placeholder;
    float timeHoldingLimit = 0.5f;
    float timeHolding = 0;
    bool isPressed = false;
    Ref<UiImage> fill;

    void start() override;
    void refreshButton();
    void startLevel();
    void showPopup();
    void changeToPicBefore();
    void changeToPicAfter();
    // The picture now shown: "before", "after" or "placeholder".
    const std::string& pictureShown() const { return shown_; }

    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onClick(const PointerEvent& e) override;
    void onUpdateSelected() override;
    bool isRaycastTarget() const override { return true; }
    void describe(nlohmann::json& out) const override;

  private:
    void showPicture(const SpritePtr& sprite, const char* which);
    UiImage* childImage(size_t index) const;
    std::string shown_;
};

} // namespace mk
