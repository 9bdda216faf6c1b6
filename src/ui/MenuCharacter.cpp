/*
 * Turns the level order text into gallery buttons. On start the text is split into names, each
 * name is looked up in the game manager's catalogue, and the levels found go first to the game
 * manager and then to the button builder. The menu controller's done check comes last because it
 * works on the finished buttons. A GameManager must exist by then, or no gallery is built.
 */
#include "ui/MenuCharacter.h"

#include <map>

#include "content/ContentPaths.h"
#include "level/GameManager.h"
#include "level/RemoteValues.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/storage/Log.h"
#include "ui/MenuBtn.h"
#include "ui/MenuUIController.h"

namespace mk {

MK_COMPONENT(MenuCharacter, .field("menuBtnTemplate", &MenuCharacter::menuBtnTemplate)
                                .field("builtInLevelOrder", &MenuCharacter::builtInLevelOrder));

void MenuCharacter::start() {
    fetchMenuLevel();
}

// Blanks inside a name survive, so "red cat, dog,,\n fox" gives "red cat", "dog" and "fox". Empty
// text gives an empty list.
std::vector<std::string> MenuCharacter::splitOrder(std::string_view text) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find_first_of(",\n", pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view part = text.substr(pos, end - pos);
        size_t a = part.find_first_not_of(" \t\r");
        if (a != std::string_view::npos) {
            size_t b = part.find_last_not_of(" \t\r");
            out.emplace_back(part.substr(a, b - a + 1));
        }
        pos = end + 1;
    }
    return out;
}

// Whether the remote order counts as served is tested by splitting it, so a text of separators and
// blanks such as " , " falls back to the built-in asset too.
std::string MenuCharacter::levelOrderText() const {
    std::string remote = RemoteValues::getLevelOrder();
    if (!splitOrder(remote).empty()) return remote;
    if (builtInLevelOrder) return builtInLevelOrder->text;
    return {};
}

void MenuCharacter::fetchMenuLevel() {
    auto* gm = GameManager::instance.get();
    if (!gm) {
        Log::error("MenuCharacter: no GameManager in the menu scene");
        return;
    }
    // The map points into the manager's own list, which must not change while the map is in use.
    // The levels chosen below are copied out.
    std::map<std::string, const CharacterData*> byName;
    for (const auto& c : gm->charaterDataHolder.listCharacterDatas)
        byName.emplace(c.name, &c); // the catalogue keeps names unique
    std::vector<CharacterData> list;
    // Duplicates are not filtered: a name listed twice gives two buttons.
    for (const auto& name : splitOrder(levelOrderText())) {
        auto it = byName.find(name);
        if (it == byName.end()) {
            Log::debug("MenuCharacter: no level \"" + name + "\"; not in the gallery");
            continue;
        }
        list.push_back(*it->second);
    }
    loadMenuLevel(list);
}

void MenuCharacter::loadMenuLevel(const std::vector<CharacterData>& list) {
    auto* gm = GameManager::instance.get();
    if (!gm) return;
    gm->getListLevelName(list);
    if (!menuBtnTemplate && !list.empty())
        Log::error("MenuCharacter: no button template (\"menuBtnTemplate\")");
    for (const auto& level : list) {
        // Without a template no button is made, but the resizing and the done check below still
        // run.
        if (!menuBtnTemplate) break;
        SceneObject* b = engine().instantiate(*menuBtnTemplate, node());
        if (!b) continue;
        b->setName(std::to_string(level.id));
        auto* btn = b->getComponent<MenuBtn>();
        if (!btn) {
            Log::error("MenuCharacter: the button template has no MenuBtn");
            continue;
        }
        btn->levelName = level.name;
        auto& res = engine().resources();
        // A picture not made yet is no fault: the button shows its placeholder frame.
        auto picture = [&res](const std::string& path) {
            return res.exists(path) ? res.sprite(path) : nullptr;
        };
        btn->imageBefore = picture(ContentPaths::characterImageBefore(level.name));
        btn->imageAfter = picture(ContentPaths::characterImageAfter(level.name));
        btn->changeToPicBefore();
        btn->refreshButton();
    }
    scale();
    // Finished levels show their after picture once their buttons exist.
    if (auto* menu = MenuUIController::instance.get()) menu->checkListLevelDone();
}

// The height counts all children, so it must run after the buttons are added: three children give
// 3 * 930 + 200 = 2990. The width follows the enclosing canvas, or stays 1080 without one.
void MenuCharacter::scale() {
    SceneObject* n = node();
    if (!n) return;
    float width = 1080;
    if (auto* canvas = n->getComponentInParent<Canvas>(); canvas && canvas->node())
        width = canvas->node()->rectSize().x;
    n->setRectSize({width, float(n->childCount()) * kButtonHeight + kListPadding});
}

} // namespace mk
