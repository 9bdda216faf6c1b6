/*
 * Builds, shows and closes the row of item buttons for one tool. createPanel reads the unlocked
 * items and last choice from the level, loads sprites and icons by path, makes one button per
 * sprite, then shuffles and shows the row. The buttons call back into playOnClick, which hides the
 * panel and either hands over to the tool or, for a blank choice, completes the step. The opening
 * number links buttons and late ad answers to the row they came from; clearPanel raises it.
 */
#include "selection/SelectionPanel.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "level/GameManager.h"
#include "level/LevelManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/storage/Log.h"
#include "platform/views/SkeletonView.h"
#include "platform/views/SpriteView.h"
#include "platform/views/UiImage.h"
#include "selection/ItemSelectableBtn.h"
#include "selection/ToolSelectable.h"
#include "tools/ToolController.h"
#include "tools/ToolProgress.h"

namespace mk {

MK_COMPONENT(SelectionPanel, .field("itemBtn", &SelectionPanel::itemBtn)
                                 .field("content", &SelectionPanel::content)
                                 .field("playBtn", &SelectionPanel::playBtn)
                                 .field("listBorder", &SelectionPanel::listBorder)
                                 .invokable("offPanel", &SelectionPanel::offPanel)
                                 .invokable("playOnClick", &SelectionPanel::playOnClick));

Ref<SelectionPanel> SelectionPanel::instance;

namespace {
// Width of one button's place in the row, and the canvas width the row must fit in.
constexpr float kSlot = 230;
// About four and a half slots, so a row is shrunk from the fifth button on.
constexpr float kRowRoom = 1040;

// The selected level name takes precedence over the running level's; it is the folder name in the
// content paths below.
std::string levelNameNow() {
    if (GameManager* gm = GameManager::instance.get(); gm && !gm->selectedLevelName.empty())
        return gm->selectedLevelName;
    return LevelManager::instance ? LevelManager::instance->levelName() : std::string();
}

std::string listText(const std::vector<int>& v) {
    std::string s = "[";
    for (size_t i = 0; i < v.size(); ++i)
        s += (i ? ", " : "") + std::to_string(v[i]);
    return s + "]";
}
} // namespace

void SelectionPanel::awake() {
    instance = Ref<SelectionPanel>(this);
    // Hidden and empty until an item step opens it.
    isSelectingBlank = false;
    if (playBtn) playBtn->setActive(false);
    setShown(false);
}

void SelectionPanel::onDestroy() {
    // Lets go only if the pointer is still this panel, so destroying an old panel cannot unhook a
    // newer one.
    if (instance.get() == this) instance.reset();
}

bool SelectionPanel::isOpen() const {
    return owner().activeSelf();
}

void SelectionPanel::setShown(bool on) {
    owner().setActive(on);
}

// Returns null when the step has no target, after logging which call needed it, so callers have to
// test the result but need not log. The message tells a name that was not found from an empty name
// list.
SceneObject* SelectionPanel::firstTarget(const char* what) {
    LevelManager* lm = LevelManager::instance.get();
    SceneObject* t = lm && !lm->listTarget.empty() ? lm->listTarget[0].get() : nullptr;
    if (!t) {
        const Step* s = lm ? lm->currentStep() : nullptr;
        Log::error(std::string("content: ") + what + ": the step " +
                   (lm ? std::to_string(lm->stage) + "_" + std::to_string(lm->step) : std::string("?")) +
                   " of level \"" + levelNameNow() + "\" has no target" +
                   (s && !s->listTargetsName.empty() ? " (\"" + s->listTargetsName[0] + "\" not found)"
                                                     : std::string(" (listTargetsName is empty)")));
    }
    return t;
}

void SelectionPanel::describe(nlohmann::json& out) const {
    // The row as it sits: each button's id, badge and frame, left to right.
    nlohmann::json buttons = nlohmann::json::array(), items = nlohmann::json::array();
    if (content)
        for (const auto& c : content->children()) {
            // Buttons of a cleared row can still hang under content until their destruction is
            // carried out; they are not part of the row.
            if (c->isDestroyPending()) continue;
            auto* b = c->getComponent<ItemSelectableBtn>();
            if (!b) continue;
            buttons.push_back(b->id);
            items.push_back({b->id, b->ads_Img && b->ads_Img->activeSelf() ? "ad" : "",
                             b->borderImg && b->borderImg->sprite ? b->borderImg->sprite->name : ""});
        }
    out["panel"] = {{"open", isOpen()},
                    {"toolName", toolName},
                    {"order", buttons},
                    {"items", items},
                    {"listIndexUnlocked", listIndexUnlocked},
                    {"indexLastSelection", indexLastSelection},
                    {"isSelectingBlank", isSelectingBlank}};
}

void SelectionPanel::clearPanel() {
    listSelectionBtn.clear();
    if (content) engine().destroyChildren(content.get());
    // Makes every button made so far stale: a rewarded video asked for in an earlier opening no
    // longer matches and is dropped.
    ++opening;
}

void SelectionPanel::offPanel() {
    // Unlike playOnClick, this also destroys the buttons, so a pending video answer is lost.
    setShown(false);
    if (playBtn) playBtn->setActive(false);
    clearPanel();
}

void SelectionPanel::createPanel(const std::string& name) {
    // Comes first so that the new buttons are stamped with the raised opening number, even when
    // the same tool is opened twice.
    clearPanel();
    Log::debug("CLEAR!!!  Creating panel.......................");
    toolName = name;
    LevelManager* lm = LevelManager::instance.get();
    if (!lm) {
        Log::error("SelectionPanel: no LevelManager in the scene; the panel for " + name + " stays closed");
        return;
    }
    // Done once per level object, guarded by its flag, and before the two reads that follow.
    if (!lm->isDetached) {
        lm->DetachSelectionString();
        lm->isDetached = true;
    }
    listIndexUnlocked = lm->GetListUnlocked();
    if (listIndexUnlocked.empty()) {
        // A tool without a selection record (the skin): its first item is free, as every panel's is.
        Log::debug("SelectionPanel: no unlocked items recorded for " + name + "; item 0 is free");
        listIndexUnlocked = {0};
    }
    Log::debug("listIndexUnlocked " + listText(listIndexUnlocked));
    indexLastSelection = lm->GetIndexLastSelection();
    Log::debug("indexLastSelection " + std::to_string(indexLastSelection));

    const std::string base = "SelectableItems/" + levelNameNow() + "/" + name;
    ResourceStore& res = engine().resources();
    arraySprite = res.allSprites(base + "/Sprite");
    arrayIcons = res.allSprites(base + "/Icons");
    Log::debug("Loading path =" + base + "/Icons");
    // Sprites decide how many buttons there are; icons and item objects are matched to them by
    // index.
    const size_t count = arraySprite.size();
    // A shortage is logged and not fatal: the buttons beyond the last icon get a null icon, which
    // initItemPicture turns into blank items.
    if (arrayIcons.size() < count)
        Log::error("content: " + base + "/Icons has " + std::to_string(arrayIcons.size()) + " icons for " +
                   std::to_string(count) + " sprites in " + base +
                   "/Sprite; items without an icon are blank");
    const Step* step = lm->currentStep();
    // Item objects are loaded and handed out for Draw steps only.
    const bool draw = step && step->selectionType == Step::SelectionType::Draw;
    std::vector<TemplatePtr> objects;
    if (draw) {
        objects = res.allTemplates(base + "/Prefabs");
        if (objects.size() < count)
            Log::error("content: " + base + "/Prefabs has " + std::to_string(objects.size()) +
                       " objects for " + std::to_string(count) + " sprites in " + base + "/Sprite");
    }
    if (content) content->setRectSize({kSlot * float(count), 0});
    Log::debug("Creating " + std::to_string(count) + " buttons.......................");
    if (!itemBtn || !content) {
        Log::error("SelectionPanel: \"itemBtn\" or \"content\" is not set; no buttons");
    } else {
        for (size_t i = 0; i < count; ++i) {
            SceneObject* node = engine().instantiate(*itemBtn, content.get(), Vec3{0, 0, 0});
            auto* btn = node ? node->getComponent<ItemSelectableBtn>() : nullptr;
            if (!btn) {
                Log::error("SelectionPanel: the button template \"" + itemBtn->path +
                           "\" has no ItemSelectableBtn");
                // The template is the same for every button, so the rest would fail too and the
                // loop ends here.
                if (node) engine().destroy(node);
                break;
            }
            node->setName("Item_" + std::to_string(i));
            btn->itemType = name;
            // The id is the sprite's index and not the place in the row, so it stays valid after
            // the shuffle and in the selection record.
            btn->id = int(i);
            btn->opening = opening;
            btn->selectionPanel = Ref<SelectionPanel>(this);
            btn->initItemPicture(arraySprite[i], i < arrayIcons.size() ? arrayIcons[i] : nullptr);
            if (name == "Eyes" && btn->icon) btn->icon->owner().setLocalScale({0.5f, 0.5f, 0.5f});
            // Items 0 to 3 take their own frame and later ones share the fourth; a shorter list
            // repeats its last entry. Item 5 with 4 frames gets index 3, and item 3 with 2 frames
            // gets index 1.
            if (btn->borderImg && !listBorder.empty())
                btn->borderImg->setSprite(listBorder[std::min<size_t>({i, 3, listBorder.size() - 1})]);
            // Locked means absent from the unlocked list: with 0 and 2 unlocked out of 4 items, 1
            // and 3 need a video.
            btn->isADS = std::find(listIndexUnlocked.begin(), listIndexUnlocked.end(), int(i)) ==
                         listIndexUnlocked.end();
            if (btn->ads_Img) btn->ads_Img->setActive(btn->isADS);
            // The second way to become blank, for a blank item that does have an icon.
            if (arraySprite[i] && arraySprite[i]->name == "0_Blank") btn->isBlank = true;
            if (draw) {
                btn->initItemTemplates(i < objects.size() ? objects[i] : nullptr);
                Log::debug("btn initing..........");
            }
            listSelectionBtn.push_back(Ref<ItemSelectableBtn>(btn));
        }
    }
    shuffleButtonRW();
    setShown(true);
    Log::debug("Panel created");
    // The tool's drawing stays hidden while the player chooses; playOnClick shows it again for
    // Draw tools.
    if (ToolController* tc = ToolController::instance.get(); tc && tc->skeletonAnimation)
        tc->skeletonAnimation->visible = false;
}

void SelectionPanel::shuffleButtonRW() {
    if (!content) return;
    // Collected into a separate list first, because setSiblingIndex reorders the very children
    // being walked.
    std::vector<SceneObject*> row;
    for (const auto& c : content->children())
        if (!c->isDestroyPending()) row.push_back(c.get());
    Shuffle(row);
    for (size_t i = 0; i < row.size(); ++i)
        row[i]->setSiblingIndex(int(i));
    layoutRow();
}

// Needs content to be set; shuffleButtonRW has checked it before calling.
void SelectionPanel::layoutRow() {
    std::vector<SceneObject*> row;
    for (const auto& c : content->children())
        if (!c->isDestroyPending()) row.push_back(c.get());
    // The row is centred on 0: three buttons are 690 wide and sit at -230, 0 and 230.
    const float width = kSlot * float(row.size());
    for (size_t i = 0; i < row.size(); ++i)
        row[i]->setLocalPosition({(float(i) + 0.5f) * kSlot - width * 0.5f, 0, 0});
    // Without a scrolling row, a long row is shrunk to fit the canvas.
    const float fit = width > kRowRoom ? kRowRoom / width : 1.0f;
    // Scaling content shrinks buttons and gaps together. Five buttons are 1150 wide and get about
    // 0.904; four are 920 wide and stay at 1.
    content->setLocalScale({fit, fit, 1});
}

void SelectionPanel::stopBlinkAll() {
    for (auto& b : listSelectionBtn)
        if (b) b->stopBlink();
}

// Ends the choice for both blank and real items. It may run twice for one locked item, once on the
// press and once when the video answer arrives.
void SelectionPanel::playOnClick() {
    LevelManager* lm = LevelManager::instance.get();
    SceneObject* first = firstTarget("SelectionPanel.playOnClick");
    if (lm && lm->toolProgress && first) lm->toolProgress->setMaxToolProgress(float(first->childCount()));
    stopBlinkAll();
    // Only hidden: the buttons and the opening number stay, so a video answer can still be
    // applied.
    setShown(false);
    if (playBtn) playBtn->setActive(false);
    if (isSelectingBlank && lm) {
        if (first) {
            // The sprite to empty is the target's own, or its parent's when the target has none.
            // On the level named here it is always the target itself.
            SceneObject* node = first;
            auto* view = first->getComponent<SpriteView>();
            if ((!view || !view->hasSprite()) && levelNameNow() != "SnowWhite" && first->parent())
                node = first->parent();
            if (auto* v = node->getComponent<SpriteView>()) v->clearSprite();
            Log::debug("x" + first->name());
        }
        // Called even without a target, so a blank choice does not leave the step hanging.
        lm->onStepCompleted();
    }
    // Read after the possible step change, so this is the tool the level holds at that moment.
    ToolSelectable* ts = lm ? lm->toolSelectable.get() : nullptr;
    if (ts) ts->turnOnCover();
    if (ts && ts->selectionType == "Draw")
        if (ToolController* tc = ToolController::instance.get(); tc && tc->skeletonAnimation)
            tc->skeletonAnimation->visible = true;
}

} // namespace mk
