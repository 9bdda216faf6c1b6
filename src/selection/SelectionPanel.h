#pragma once
// The item panel of the game HUD: a row of item buttons that slides in for item steps (Drag: eyes,
// hair, nose, lips, hat, ears; Draw: the colours or shapes of the drawing tools). Each opening rebuilds
// every button from the level's item set, marks the items the selection record does not unlock with the
// ad badge and shuffles where the buttons sit (ids, badges and frames stay with their items). A choice
// closes the panel through playOnClick.
//
// Each clearPanel starts a new opening (`opening`): a rewarded-video answer that comes back for an
// older opening finds its button gone or its opening over and is dropped.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ResourceStore.h"
#include "platform/engine/SceneObject.h"

namespace mk {

class ItemSelectableBtn;

class SelectionPanel : public Component {
  public:
    // The panel of the current game scene (set when it is created), for the HUD and the driver.
    static Ref<SelectionPanel> instance;

    // The button template copied once per item. Authored.
    TemplatePtr itemBtn;
    // The row that holds the buttons. Authored.
    Ref<SceneObject> content;
    std::vector<SpritePtr> arraySprite;
    std::vector<SpritePtr> arrayIcons;
    std::vector<int> listIndexUnlocked;
    // The buttons in creation order (index = item id).
    std::vector<Ref<ItemSelectableBtn>> listSelectionBtn;
    int indexLastSelection = 0;
    // Hidden whenever the panel closes. Authored.
    Ref<SceneObject> playBtn;
    std::vector<Ref<SceneObject>> listFakeTarget;
    // Button frames: ids 0, 1 and 2 take frames 0, 1 and 2, every later id frame 3. Authored.
    std::vector<SpritePtr> listBorder;
    bool isSelectingBlank = false;
    // The tool name the panel was last opened for ("Eyes", "Skin", ...).
    std::string toolName;
    // Counts the panel's openings; a button belongs to the opening it was made in.
    uint64_t opening = 0;

    void awake() override;
    void onDestroy() override;
    void describe(nlohmann::json& out) const override;

    void createPanel(const std::string& toolName);
    void offPanel();
    void clearPanel();
    void shuffleButtonRW();
    template <class T> void Shuffle(std::vector<T>& list);
    void stopBlinkAll();
    void playOnClick();

    // The panel is showing.
    bool isOpen() const;
    // The first target of the current step, or null with a content error naming `what` (the caller).
    static SceneObject* firstTarget(const char* what);

  private:
    // Places the buttons along the row by sibling position and fits the row into the canvas width.
    void layoutRow();
    void setShown(bool on);
};

template <class T> void SelectionPanel::Shuffle(std::vector<T>& list) {
    for (size_t n = list.size(); n > 1; --n) {
        const int k = engine().random().range(0, int(n));
        std::swap(list[size_t(k)], list[n - 1]);
    }
}

} // namespace mk
