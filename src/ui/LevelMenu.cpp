/*
 * Builds the level list once at start, in catalogue order, giving each entry a button object with
 * a hit box, an image, a click handler and a label child. A click goes to the static play(), which
 * writes the choice into GameManager and then loads the game scene. Without a GameManager nothing
 * is built.
 */
#include "ui/LevelMenu.h"

#include "content/ContentPaths.h"
#include "level/GameManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Pointer.h"
#include "platform/storage/Log.h"
#include "platform/views/Button.h"
#include "platform/views/TextLabel.h"
#include "platform/views/UiImage.h"

namespace mk {

MK_COMPONENT(LevelMenu, .field("content", &LevelMenu::content)
                            .field("buttonWidth", &LevelMenu::buttonWidth)
                            .field("buttonHeight", &LevelMenu::buttonHeight)
                            .field("spacing", &LevelMenu::spacing)
                            .field("top", &LevelMenu::top));

void LevelMenu::start() {
    auto* gm = GameManager::instance.get();
    if (!gm) {
        Log::error("LevelMenu: no GameManager in the menu scene");
        return;
    }
    const auto& levels = gm->charaterDataHolder.listCharacterDatas;
    gm->getListLevelName(levels);
    // When no content is authored, the buttons go under the menu's own object.
    SceneObject* parent = content ? content.get() : node();
    if (levels.empty()) {
        // Say so on screen rather than show an empty menu.
        SceneObject* note = engine().createObject("NoLevels", parent);
        note->setRect({buttonWidth * 2, buttonHeight});
        note->setLocalPosition({0, top, 0});
        auto* text = note->addComponent<TextLabel>();
        text->setText("No levels are installed");
        text->color = {1, 1, 1, 1};
    }
    for (size_t i = 0; i < levels.size(); ++i) {
        std::string name = levels[i].name;
        SceneObject* b = engine().createObject(name, parent);
        b->setRect({buttonWidth, buttonHeight});
        // Rows go down from top: with the default sizes the first sits at 500, the second at 500 -
        // (120 + 30) = 350 and the third at 200.
        b->setLocalPosition({0, top - float(i) * (buttonHeight + spacing), 0});
        auto* hb = b->addComponent<HitBox>();
        hb->size = {buttonWidth, buttonHeight};
        b->addComponent<UiImage>()->color = {0.95f, 0.85f, 0.9f, 1};
        int index = int(i);
        // The handler holds its own copies of the name and index, because the loop's variables are
        // gone by the time of a click.
        b->addComponent<Button>()->clicked.connect([name, index] { play(name, index); }).release();
        SceneObject* label = engine().createObject("Label", b);
        label->setRect({buttonWidth, buttonHeight});
        label->addComponent<TextLabel>()->setText(name);
    }
}

// Looks GameManager up again at click time and does nothing without one. The selection is written
// before the scene load is requested, so it is in place for the game scene.
void LevelMenu::play(const std::string& levelName, int index) {
    auto* gm = GameManager::instance.get();
    if (!gm) return;
    gm->selectedLevelName = levelName;
    gm->selectedLevelID = index;
    Engine::current().loadScene(std::string(ContentPaths::kGameScene));
}

} // namespace mk
