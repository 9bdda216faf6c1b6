/*
 * Runs one level button that tells a tap from a hold. Pressing selects the level in GameManager
 * and starts a timer, which fills the ring and opens the options popup at the limit; releasing
 * resets both, and a click starts the level unless the popup is showing. The order of the child
 * objects matters: picture, border, then caption.
 */
#include "ui/MenuBtn.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "content/ContentPaths.h"
#include "level/GameManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/storage/Log.h"
#include "platform/views/TextLabel.h"
#include "ui/MenuUIController.h"

namespace mk {

MK_COMPONENT(MenuBtn, .field("levelName", &MenuBtn::levelName)
                          .field("textSize", &MenuBtn::textSize)
                          .field("imageBefore", &MenuBtn::imageBefore)
                          .field("imageAfter", &MenuBtn::imageAfter)
                          .field("border", &MenuBtn::border)
                          .field("placeholder", &MenuBtn::placeholder)
                          .field("timeHoldingLimit", &MenuBtn::timeHoldingLimit)
                          .field("fill", &MenuBtn::fill)
                          .invokable("startLevel", &MenuBtn::startLevel)
                          .invokable("refreshButton", &MenuBtn::refreshButton));

// Returns null for a missing child or one without an image, so callers must test the result.
UiImage* MenuBtn::childImage(size_t index) const {
    SceneObject* n = node();
    if (!n || index >= n->childCount()) return nullptr;
    return n->child(index)->getComponent<UiImage>();
}

void MenuBtn::start() {
    if (auto* f = fill.get()) f->setFillAmount(0);
}

void MenuBtn::refreshButton() {
    if (auto* f = fill.get()) f->setFillAmount(0);
    showPicture(imageBefore, "before");
    if (auto* b = childImage(1)) b->setSprite(border);
    SceneObject* n = node();
    if (n && n->childCount() > 2)
        if (auto* caption = n->child(2)->getComponent<TextLabel>()) {
            caption->setText(levelName);
            caption->fontSize = float(textSize);
        }
}

// Falls back to the placeholder when the sprite is null. shown_ records the choice even if there
// is no picture child, and describe() reports it.
void MenuBtn::showPicture(const SpritePtr& sprite, const char* which) {
    UiImage* picture = childImage(0);
    if (sprite) {
        shown_ = which;
        if (picture) picture->setSprite(sprite);
    } else {
        shown_ = "placeholder";
        if (picture) picture->setSprite(placeholder);
    }
}

void MenuBtn::changeToPicBefore() {
    showPicture(imageBefore, "before");
}

void MenuBtn::changeToPicAfter() {
    showPicture(imageAfter, "after");
}

void MenuBtn::onPointerDown(const PointerEvent&) {
    isPressed = true;
    timeHolding = 0;
    auto* gm = GameManager::instance.get();
    if (!gm) return;
    // The object's name is the level's id; a name that is not a number leaves the id as it was.
    const std::string& name = owner().name();
    int id = 0;
    // The whole name has to be a number: "12" selects id 12, while "12a" stops before the end and
    // is refused.
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), id);
    if (ec == std::errc() && end == name.data() + name.size())
        gm->selectedLevelID = id;
    else
        Log::warning("MenuBtn: the button \"" + name + "\" is not named with a level id");
    // The level name is stored even when the object's name gave no id.
    gm->selectedLevelName = levelName;
}

void MenuBtn::onUpdateSelected() {
    if (isPressed) {
        timeHolding += float(engine().time().deltaTime);
        // With a limit of 2 seconds, half a second of holding fills 0.25. A limit of zero or less
        // fills the ring at once and opens the popup on the first update.
        if (auto* f = fill.get()) f->setFillAmount(timeHoldingLimit > 0 ? timeHolding / timeHoldingLimit : 1);
    }
    // The condition stays true for as long as the button is held past the limit, so this repeats;
    // the popupShown() test in showPopup keeps the popup from being opened again.
    if (isPressed && timeHolding >= timeHoldingLimit) showPopup();
}

void MenuBtn::onPointerUp(const PointerEvent&) {
    isPressed = false;
    timeHolding = 0;
    if (auto* f = fill.get()) f->setFillAmount(0);
}

void MenuBtn::onClick(const PointerEvent&) {
    // The popup opened by this hold covers the button: the release is no tap.
    if (auto* menu = MenuUIController::instance.get(); menu && menu->popupShown()) return;
    startLevel();
}

void MenuBtn::showPopup() {
    auto* menu = MenuUIController::instance.get();
    if (menu && !menu->popupShown()) menu->showLevelOptionPopup();
}

// Sets only the level name; on a tap, the id has already been set by onPointerDown.
void MenuBtn::startLevel() {
    auto* gm = GameManager::instance.get();
    if (!gm) return;
    gm->selectedLevelName = levelName;
    // The menu's thunder is stopped before the scene change is requested.
    if (auto* menu = MenuUIController::instance.get()) menu->thunderStop();
    engine().loadScene(std::string(ContentPaths::kGameScene));
}

void MenuBtn::describe(nlohmann::json& out) const {
    // The holding time is rounded to three decimals, so 0.12345 is reported as 0.123.
    out["menuBtn"] = {{"levelName", levelName},
                      {"picture", shown_},
                      {"isPressed", isPressed},
                      {"timeHolding", std::round(timeHolding * 1000) / 1000}};
}

} // namespace mk
