/*
 * Carries a press on an item button through to the changed tool or target. onBtn sorts the press
 * into blank, free or locked; a free item is applied at once by changeBySelectionType, a locked
 * one when its rewarded video succeeds. Applying puts the sprite on the tool or swaps the step's
 * target for a copy of the item's template. For drawing, getScratch then looks up the current tool
 * in scratchRows and readies ToolAction. The level's listTarget is shared state and must hold the
 * copy before getScratch reads it.
 */
#include "selection/ItemSelectableBtn.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "character/CharacterBodyPart.h"
#include "level/CallJournal.h"
#include "level/GameManager.h"
#include "level/LevelManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Pointer.h"
#include "platform/engine/TextFormat.h"
#include "platform/services/GameAds.h"
#include "platform/storage/Log.h"
#include "platform/views/SkeletonView.h"
#include "platform/views/SpriteView.h"
#include "platform/views/UiImage.h"
#include "selection/SelectionPanel.h"
#include "selection/ToolSelectable.h"
#include "tools/ToolAction.h"
#include "tools/ToolController.h"
#include "tools/ToolProgress.h"
#include "tools/ToolTable.h"
#include "ui/AudioManager.h"

namespace mk {

MK_COMPONENT(ItemSelectableBtn, .field("itemImage", &ItemSelectableBtn::itemImage)
                                    .field("icon", &ItemSelectableBtn::icon)
                                    .field("ads_Img", &ItemSelectableBtn::ads_Img)
                                    .field("borderImg", &ItemSelectableBtn::borderImg)
                                    .field("glowImg", &ItemSelectableBtn::glowImg)
                                    .invokable("onBtn", &ItemSelectableBtn::onBtn)
                                    .invokable("blinkTarget", &ItemSelectableBtn::blinkTarget)
                                    .invokable("stopBlink", &ItemSelectableBtn::stopBlink));

namespace {

// Length in UI units that the longer side of an icon is scaled to.
constexpr float kIconBox = 175;

// The name selected in GameManager wins when it is not empty, then the running level's own; with
// neither manager the result is empty. It goes into content paths, ad placements and the level
// special cases below.
std::string levelNameNow() {
    if (GameManager* gm = GameManager::instance.get(); gm && !gm->selectedLevelName.empty())
        return gm->selectedLevelName;
    return LevelManager::instance ? LevelManager::instance->levelName() : std::string();
}

// Without a controller the tool counts as Applicator, so scratchRows and the selection record
// still get a key.
ToolName currentTool() {
    return ToolController::instance ? ToolController::instance->toolName : ToolName::Applicator;
}

// `how` picks the AudioManager call: 0 is a one-shot, 1 a sound effect, and other values a sound
// effect that does not interrupt. Without an AudioManager the request is dropped silently.
void playClip(const std::string& path, int how) {
    AudioManager* am = AudioManager::instance.get();
    if (!am) return;
    AudioClipPtr clip = am->engine().resources().clip(path);
    if (how == 0)
        am->playOneShot(clip);
    else if (how == 1)
        am->playSoundEffect(clip);
    else
        am->playSoundEffectPreventInterrupt(clip);
}

// ---- preparing the drawing over a new target, per tool ----

using ScratchPrep = std::function<void(ToolAction&, float scale)>;

// ToolAction.currentTarget = the step's first target, then its markers go.
void targetSetup(ToolAction& ta) {
    // changeTargetImg has already put the item's copy into listTarget, so this picks up the copy
    // and not the object it replaced.
    SceneObject* first = SelectionPanel::firstTarget("ItemSelectableBtn.getScratch");
    ta.currentTarget = Ref<SceneObject>(first);
    ta.removeAndTurnOffTargetMark();
}
// Counts the node itself when it is active, and countHierarchy takes that one off again: an active
// target with 5 active descendants gives 6 here and an allPointCount of 5.
int activeInHierarchy(SceneObject* node) {
    return node ? node->countActiveDescendants() + (node->activeInHierarchy() ? 1 : 0) : 0;
}
void countHierarchy(ToolAction& ta) {
    ta.countPoint = 0;
    ta.allPointCount = activeInHierarchy(ta.currentTarget.get()) - 1;
}
void startLoop(ToolAction& ta) {
    if (ta.skeletonAnimation) ta.skeletonAnimation->setAnimation(0, "Start", true);
}
// Builds a row whose brush sizes follow the scale worked out in changeTargetImg. The other rows
// ignore that scale.
ScratchPrep restoreScaled(float paint, float point) {
    return [paint, point](ToolAction& ta, float scale) { ta.turnOnScratchCardRestore(paint, point, scale); };
}
void nothing(ToolAction&, float) {}
// Shared start of the tools that work through points on the target: new target, markers off, count
// back to 0. Rows that also need a total set allPointCount themselves afterwards.
void sweepSetup(ToolAction& ta, float) {
    targetSetup(ta);
    ta.countPoint = 0;
}

// What each tool needs before it can work on a freshly chosen item. getScratch runs the row of the
// current tool; a kind without a preparation is listed with toolRowNone, so a new ToolName needs a
// decision here.
const ToolTable<ScratchPrep> scratchRows(
    "ItemSelectableBtn getScratch",
    {
        {ToolName::EyebrowPencil, restoreScaled(0.25f, 0.125f)},
        {ToolName::EyesPencilLine, restoreScaled(0.25f, 0.125f)},
        {ToolName::Lipstick, restoreScaled(0.2f, 0.1f)},
        {ToolName::Mascara, restoreScaled(0.35f, 0.175f)},
        {ToolName::Pencil, [](ToolAction& ta, float) { ta.turnOnScratchCardRestore(0.5f, 0.3f); }},
        {ToolName::Skin,
         [](ToolAction& ta, float) {
             // The skin tool armed its mask on arrival, over the target the item has just replaced
             // (when the choice comes after the tool): armed again on the item with the tool's own
             // sizes, the drawing reveals the chosen skin and its points can end the step.
             ta.turnOnScratchCardRestore(0.8f, 0.35f);
             // Only this level needs its layers reordered for the skin drawing, so the others stop
             // after the mask is armed.
             if (levelNameNow() != "Mermaid") return;
             LevelManager* lm = LevelManager::instance.get();
             SceneObject* ch = lm ? lm->character.get() : nullptr;
             auto* part = ch ? ch->getComponent<CharacterBodyPart>() : nullptr;
             SceneObject* hair =
                 part && part->hair && part->hair->childCount() > 0 ? part->hair->child(0) : nullptr;
             SceneObject* face =
                 part && part->face && part->face->childCount() > 2 ? part->face->child(2) : nullptr;
             auto* hv = hair ? hair->getComponent<SpriteView>() : nullptr;
             auto* fv = face ? face->getComponent<SpriteView>() : nullptr;
             // The first hair sprite goes one layer above the third face sprite: a face order of 5
             // gives the hair 6. The child indices are a contract with the character's node
             // layout, and a mismatch is logged instead of being dereferenced.
             if (hv && fv)
                 hv->sortingOrder = fv->sortingOrder + 1;
             else
                 Log::error(
                     "content: Mermaid: hair[0] or face[2] has no sprite renderer for the skin drawing");
         }},
        {ToolName::Applicator,
         [](ToolAction& ta, float) {
             // Takes the target without targetSetup, so the target's markers are not removed here.
             ta.currentTarget = Ref<SceneObject>(SelectionPanel::firstTarget("ItemSelectableBtn.getScratch"));
             ta.turnOnScratchCardErase(0.5f);
             countHierarchy(ta);
         }},
        {ToolName::Brush2, [](ToolAction& ta, float) { ta.turnOnScratchCardErase(0.7f); }},
        {ToolName::ShampooComb, sweepSetup},
        {ToolName::BrushTeeth, sweepSetup},
        {ToolName::Mirror, sweepSetup},
        {ToolName::Shampoo, sweepSetup},
        {ToolName::ShavingCream, sweepSetup},
        {ToolName::Shave, sweepSetup},
        {ToolName::BeautyCleaningWater,
         [](ToolAction& ta, float) {
             // The total is the number of direct children that have a SpriteView with no sprite in
             // it. With 6 children of which 2 already show a sprite, allPointCount is 4. The scale
             // argument is ignored by sweepSetup.
             sweepSetup(ta, 1);
             int n = 0;
             if (SceneObject* t = ta.currentTarget.get())
                 for (const auto& c : t->children())
                     if (auto* v = c->getComponent<SpriteView>(); v && !v->hasSprite()) ++n;
             ta.allPointCount = n;
         }},
        {ToolName::Concealer,
         [](ToolAction& ta, float) {
             sweepSetup(ta, 1);
             startLoop(ta);
         }},
        {ToolName::Dryer,
         [](ToolAction& ta, float) {
             sweepSetup(ta, 1);
             startLoop(ta);
             playClip("Sound/Tool/Dryer/On", 0);
             playClip("Sound/Tool/Dryer/Action", 1);
         }},
        {ToolName::Shower,
         [](ToolAction& ta, float) {
             targetSetup(ta);
             countHierarchy(ta);
             startLoop(ta);
             playClip("Sound/Tool/Shower", 1);
         }},
        {ToolName::Scissors,
         [](ToolAction& ta, float) {
             startLoop(ta);
             playClip("Sound/Tool/Scissors", 2);
         }},
        {ToolName::Scissors2,
         [](ToolAction& ta, float) {
             // As for Applicator, the markers stay. allPointCount is left as it was, since only
             // the running count is reset.
             ta.currentTarget = Ref<SceneObject>(SelectionPanel::firstTarget("ItemSelectableBtn.getScratch"));
             ta.countPoint = 0;
             startLoop(ta);
             playClip("Sound/Tool/Scissors", 2);
         }},
        {ToolName::Scissors3,
         [](ToolAction& ta, float) {
             ta.currentTarget = Ref<SceneObject>(SelectionPanel::firstTarget("ItemSelectableBtn.getScratch"));
             ta.countPoint = 0;
             startLoop(ta);
             playClip("Sound/Tool/Scissors", 2);
         }},
        {ToolName::Syringe2,
         [](ToolAction&, float) {
             // Works on the character and not on ToolAction: it shows the sprite of the face's
             // second child. Each link from level to face may be absent, and then nothing is
             // shown.
             LevelManager* lm = LevelManager::instance.get();
             SceneObject* ch = lm ? lm->character.get() : nullptr;
             auto* part = ch ? ch->getComponent<CharacterBodyPart>() : nullptr;
             if (part && part->face && part->face->childCount() > 1)
                 if (auto* v = part->face->child(1)->getComponent<SpriteView>()) v->setVisible(true);
         }},
        {ToolName::Blusher, nothing},
        {ToolName::Mask, nothing},
        // Every other kind: "case missing".
        {ToolName::AcneRemoval, toolRowNone},
        {ToolName::Eyes, toolRowNone},
        {ToolName::EyesDrop, toolRowNone},
        {ToolName::Ear, toolRowNone},
        {ToolName::Hair, toolRowNone},
        {ToolName::HairWarmer, toolRowNone},
        {ToolName::Lips, toolRowNone},
        {ToolName::Nose, toolRowNone},
        {ToolName::SkinBrush, toolRowNone},
        {ToolName::Toothpaste, toolRowNone},
        {ToolName::Tweezers, toolRowNone},
        {ToolName::WaterMagic, toolRowNone},
        {ToolName::Needle, toolRowNone},
        {ToolName::AmuletPaper, toolRowNone},
        {ToolName::JossStick, toolRowNone},
        {ToolName::Hat, toolRowNone},
        {ToolName::Brooch, toolRowNone},
        {ToolName::Brush3, toolRowNone},
        {ToolName::Hook, toolRowNone},
        {ToolName::Racket, toolRowNone},
        {ToolName::Knife, toolRowNone},
        {ToolName::Syringe, toolRowNone},
    });

} // namespace

void ItemSelectableBtn::start() {
    // Expects the nesting panel, row, button, so the panel is the grandparent. When no panel is
    // found there, a reference set earlier by createPanel is kept.
    if (SceneObject* row = owner().parent())
        if (SceneObject* panel = row->parent())
            if (auto* p = panel->getComponent<SelectionPanel>()) selectionPanel = Ref<SelectionPanel>(p);
    if (LevelManager* lm = LevelManager::instance.get()) toolSelectable = lm->toolSelectable;
    // isADS starts out true, so a button that nobody has marked as free shows its badge.
    if (ads_Img) ads_Img->setActive(isADS);
}

void ItemSelectableBtn::describe(nlohmann::json& out) const {
    // A missing picture or frame is written as JSON null, which keeps it apart from a sprite with
    // an empty name. The badge is read from its node and isADS from the flag, so a disagreement
    // between the two is visible.
    out["item"] = {{"id", id},
                   {"itemType", itemType},
                   {"isADS", isADS},
                   {"badge", ads_Img && ads_Img->activeSelf()},
                   {"isBlank", isBlank},
                   {"isSelected", isSelected},
                   {"sprite", itemImage && itemImage->sprite ? nlohmann::json(itemImage->sprite->name)
                                                             : nlohmann::json()},
                   {"frame", borderImg && borderImg->sprite ? nlohmann::json(borderImg->sprite->name)
                                                            : nlohmann::json()},
                   {"glow", glowImg && glowImg->enabled()}};
}

void ItemSelectableBtn::initItemPicture(const SpritePtr& _sprite, const SpritePtr& _icon) {
    sprite = _sprite;
    if (itemImage) itemImage->setSprite(_sprite);
    if (icon) icon->setSprite(_icon);
    // An item without an icon is the blank choice. It returns before any sizing; the flag is only
    // ever set here, never cleared, so a button is not meant to be given a second picture.
    if (!_icon) {
        isBlank = true;
        return;
    }
    if (itemImage && _sprite) itemImage->setNativeSize();
    if (icon) {
        Vec2 size = icon->nativeSize();
        // Guards the division below against an icon with no size.
        if (size.x > 0 && size.y > 0) {
            // The same factor on both sides keeps the proportions: a 350 by 700 icon gets k 0.25
            // and becomes 87.5 by 175. Small icons grow in the same way, 100 by 50 becoming 175 by
            // 87.5.
            const float k = kIconBox / std::max(size.x, size.y);
            icon->owner().setRectSize({size.x * k, size.y * k});
        }
    }
}

void ItemSelectableBtn::initItemTemplates(const TemplatePtr& _itemTemplate) {
    itemTemplate = _itemTemplate;
}

void ItemSelectableBtn::glow() {
    // This button is in the list as well, so its own glow may be switched off here and must be
    // switched on after the loop.
    if (SelectionPanel* p = selectionPanel.get())
        for (auto& b : p->listSelectionBtn)
            if (b && b->glowImg) b->glowImg->setEnabled(false);
    if (glowImg) glowImg->setEnabled(true);
}

void ItemSelectableBtn::selectThis() {
    if (SelectionPanel* p = selectionPanel.get())
        for (auto& b : p->listSelectionBtn) {
            if (!b) continue;
            // Clears the flag of this button too. onBtn therefore sets isSelected after calling
            // selectThis, not before.
            b->isSelected = false;
            Tween::scale(Ref<SceneObject>(&b->owner()), 1.0f, 0.5f);
        }
    Tween::scale(Ref<SceneObject>(&owner()), 1.2f, 0.5f);
}

void ItemSelectableBtn::onBtn() {
    // A second press on the chosen item does nothing, and so asks for no second video. The flag is
    // cleared again when another button of the panel is pressed.
    if (isSelected) return;
    SelectionPanel* panel = selectionPanel.get();
    LevelManager* lm = LevelManager::instance.get();
    if (!panel || !lm) {
        Log::error("ItemSelectableBtn: item " + std::to_string(id) + " has no panel or no level; ignored");
        return;
    }
    ToolController* tc = ToolController::instance.get();
    // Blank comes before the ad check, so it never asks for a video. There is no item to apply:
    // the tool's cover, box and drawing are switched off, and isSelectingBlank tells playOnClick
    // to empty the target and complete the step. The choice is recorded first, because after
    // completion the current tool may be a different one.
    if (isBlank) {
        if (toolSelectable) toolSelectable->clearCoverImg();
        if (tc && tc->box) tc->box->boxEnabled = false;
        if (tc && tc->skeletonAnimation) tc->skeletonAnimation->visible = false;
        panel->isSelectingBlank = true;
        selectThis();
        glow();
        recordChoice();
        panel->playOnClick();
        return;
    }
    if (tc && tc->box) tc->box->boxEnabled = true;
    glow();
    // Removes the blinking previews of every button, not just this one, so none stays over the
    // target once an item is chosen.
    for (auto& f : panel->listFakeTarget)
        if (f) engine().destroy(f.get());
    selectThis();
    isSelected = true;
    panel->isSelectingBlank = false;
    // Also the key of the journal entry: item 3 of type Eyes on level Mermaid gives
    // SelectionItem_Mermaid_Eyes3.
    const std::string placement = "SelectionItem_" + levelNameNow() + "_" + itemType + std::to_string(id);
    if (isADS) {
        // The answer may come long after this call: it is applied only to this very button of this
        // opening of the panel, on the level and step it was asked for.
        struct Asked {
            Ref<ItemSelectableBtn> button;
            Ref<LevelManager> level;
            uint64_t opening;
            int stage, step;
            std::string placement;
        };
        // Stage, step and opening are copied as they are now, to be compared with their values
        // when the answer comes. Button and level are held as Ref, which reads as null once the
        // object is gone.
        Asked asked{
            Ref<ItemSelectableBtn>(this), Ref<LevelManager>(lm), opening, lm->stage, lm->step, placement};
        // Checks run from the outside in: level, then button and panel, then step, so that nothing
        // is read through a null reference. The same level object can move on to another step
        // while the video runs, which is why its identity alone is not enough.
        auto onReward = [asked](bool success) {
            ItemSelectableBtn* b = asked.button.get();
            LevelManager* l = asked.level.get();
            SelectionPanel* p = b ? b->selectionPanel.get() : nullptr;
            const char* why = nullptr;
            if (!l || l != LevelManager::instance.get())
                why = "the level was left";
            else if (!b || !p || p->opening != asked.opening)
                why = "the panel was closed";
            else if (l->stage != asked.stage || l->step != asked.step)
                why = "the step changed";
            if (why) {
                Log::warning("rewarded video for " + asked.placement + " answered after " + why +
                             ": dropped, nothing unlocked");
                return;
            }
            b->rewarded(success);
        };
        CallJournal::add("AdsController.showReward " + placement);
        if (GameAds* ads = GameAds::current()) {
            ads->showReward(onReward, placement, {});
        } else {
            // Without a controller the request is answered as failed on the spot, through the same
            // handler, so the item stays locked.
            Log::warning("ads: showReward " + placement + " not served: no ads controller is installed");
            onReward(false);
        }
    } else {
        // The item is applied before the target's children are counted below, since applying it
        // can put a new object first in listTarget.
        changeBySelectionType();
        recordChoice();
    }
    // The number of children of the first target becomes the full length of the progress bar.
    if (SceneObject* first = SelectionPanel::firstTarget("ItemSelectableBtn.onBtn");
        first && lm->toolProgress)
        lm->toolProgress->setMaxToolProgress(float(first->childCount()));
    // Reached for locked items too, before a late answer. playOnClick hides the panel without
    // raising its opening number, so the answer still matches and rewarded can apply the item.
    panel->playOnClick();
}

void ItemSelectableBtn::rewarded(bool success) {
    // A failed or cancelled video leaves the item locked and the record as it was.
    if (!success) return;
    SelectionPanel* panel = selectionPanel.get();
    isADS = false;
    if (ads_Img) ads_Img->setActive(false);
    changeBySelectionType();
    if (panel) {
        // The id must be in the list before recordChoice runs, or the new unlock would be missing
        // from the record.
        panel->listIndexUnlocked.push_back(id);
        panel->indexLastSelection = id;
    }
    recordChoice();
    // Runs a second time after a late answer, because the target may have been replaced just now
    // and its children have to be counted again.
    if (panel) panel->playOnClick();
}

void ItemSelectableBtn::recordChoice() {
    SelectionPanel* panel = selectionPanel.get();
    LevelManager* lm = LevelManager::instance.get();
    if (!panel || !lm) return;
    panel->indexLastSelection = id;
    // The record has three parts split by colons: tool, unlocked ids, last choice. Each id carries
    // a leading comma, so ids 0 and 2 with choice 2 give the tool's name followed by ":,0,2:2".
    // Code that reads the record has to accept that first comma.
    std::string record = std::string(toolNameString(currentTool())) + ":";
    for (int i : panel->listIndexUnlocked)
        record += "," + std::to_string(i);
    record += ":" + std::to_string(panel->indexLastSelection);
    lm->CreateToolString(record);
}

void ItemSelectableBtn::blinkTarget() {
    Log::debug("blink start");
    SceneObject* first = SelectionPanel::firstTarget("ItemSelectableBtn.blinkTarget");
    if (!first) return;
    SceneObject* source = first;
    // A target without a sprite of its own has nothing to blink, so its parent is previewed
    // instead.
    if (auto* v = first->getComponent<SpriteView>(); (!v || !v->hasSprite()) && first->parent())
        source = first->parent();
    SceneObject* copy = engine().instantiate(*source, source->parent());
    if (!copy) return;
    // Kept in two places: the panel's list lets onBtn remove all previews, and fakeTarget lets
    // stopBlink remove this one.
    if (SelectionPanel* p = selectionPanel.get()) p->listFakeTarget.push_back(Ref<SceneObject>(copy));
    fakeTarget = Ref<SceneObject>(copy);
    // The copy is laid exactly over its source, at the same place, rotation, scale and sorting
    // order.
    copy->setPosition(source->position());
    copy->setRotation(source->rotation());
    copy->setLocalScale(source->localScale());
    copy->setActive(true);
    auto* view = copy->getComponent<SpriteView>();
    if (!view) return;
    if (auto* sv = source->getComponent<SpriteView>()) view->sortingOrder = sv->sortingOrder;
    view->setVisible(true);
    // Starts fully transparent; the tween then swings alpha between 0 and one third, half a second
    // each way, without end.
    view->color = {1, 1, 1, 0};
    Ref<SpriteView> v(view);
    // The callbacks hold a Ref and test it, so a tick after the preview is destroyed touches
    // nothing.
    blink_ = Tween::to<float>(
                 Ref<Object>(view), [v] { return v ? v->color.a : 0.0f; },
                 [v](float a) {
                     if (v) v->color.a = a;
                 },
                 1.0f / 3.0f, 0.5f)
                 .setLoops(-1, LoopType::Yoyo);
}

void ItemSelectableBtn::stopBlink() {
    // Called for each button when the panel closes, and acts only on the chosen one.
    if (isSelected && fakeTarget) engine().destroy(fakeTarget.get());
}

// ---- applying the choice ----

void ItemSelectableBtn::changeBySelectionType() {
    LevelManager* lm = LevelManager::instance.get();
    const Step* step = lm ? lm->currentStep() : nullptr;
    // No level or no step counts as None and ends in the default branch. Draw and DrawNoScratch
    // both go to changeTargetImg, and only Draw passes on to getScratch.
    switch (step ? step->selectionType : Step::SelectionType::None) {
    case Step::SelectionType::Drag:
        changeToolImg();
        break;
    case Step::SelectionType::Draw:
        changeTargetImg(true);
        break;
    case Step::SelectionType::DrawNoScratch:
        changeTargetImg(false);
        break;
    default:
        Log::error("Case missing!");
        break;
    }
    // Read again after the switch on purpose: when changeTargetImg has swapped the target, the
    // sprite hidden here is the copy's. When it has not, it is the original target's.
    SceneObject* first = lm && !lm->listTarget.empty() ? lm->listTarget[0].get() : nullptr;
    if (auto* v = first ? first->getComponent<SpriteView>() : nullptr; v && v->hasSprite())
        v->setVisible(false);
}

void ItemSelectableBtn::changeToolImg() {
    // The picture on the button wins over the stored sprite, which serves when the button has no
    // image.
    SpritePtr chosen = itemImage ? itemImage->sprite : sprite;
    sprite = chosen;
    if (!toolSelectable) {
        Log::error("ItemSelectableBtn: no ToolSelectable on the level's tool; the item stays off the tool");
        return;
    }
    // The old cover is taken off before the new one goes on.
    toolSelectable->clearCoverImg();
    toolSelectable->changeCoverImg(chosen);
    Log::debug("Tool image is changed!");
}

void ItemSelectableBtn::changeTargetImg(bool isScratch) {
    LevelManager* lm = LevelManager::instance.get();
    if (!lm) return;
    Log::debug(std::to_string(lm->listTarget.size()));
    SceneObject* target = SelectionPanel::firstTarget("ItemSelectableBtn.changeTargetImg");
    if (!target) return;
    // Returns before the old target is touched, so a missing template leaves the step's target in
    // place and prepares no drawing.
    if (!itemTemplate) {
        Log::error("content: SelectableItems/" + levelNameNow() + "/" + itemType +
                   "/Prefabs has no item object " + std::to_string(id) + "; the target stays as it is");
        return;
    }
    SceneObject* copy = engine().instantiate(*itemTemplate, target->parent());
    if (!copy) return;
    // World position is copied after parenting, so the copy lands where the target stands.
    copy->setPosition(target->position());
    copy->setLocalScale(target->localScale());
    copy->setRotation(target->rotation());
    if (auto* v = copy->getComponent<SpriteView>()) {
        v->setDrawMode(DrawMode::Simple);
        if (auto* tv = target->getComponent<SpriteView>()) v->sortingOrder = tv->sortingOrder;
    }
    // The whole list is replaced, so the step is left with this one target. This has to happen
    // before getScratch, whose rows look up the first target, and it drops the reference to the
    // object destroyed next.
    lm->listTarget = {Ref<SceneObject>(copy)};
    engine().destroy(target);
    if (isScratch) {
        // Brush scale relative to a 9:16 screen: 1080 by 1920 gives 1, and 1536 by 2048 gives 0.75
        // / 0.5625, about 1.33. One level keeps 1 on every screen. The copy's own x scale is then
        // multiplied in.
        const float k = levelNameNow() == "KoreaZombie"
                            ? 1.0f
                            : (float(engine().screenWidth()) / float(engine().screenHeight())) / 0.5625f;
        getScratch(k * copy->localScale().x);
    }
}

void ItemSelectableBtn::getScratch(float scale) {
    ToolAction* ta = ToolAction::instance.get();
    const ScratchPrep* row = scratchRows.find(currentTool());
    // With no preparation the drawing could never finish the step, so the message names level,
    // step and tool for whoever maintains the content.
    if (!row) {
        Log::error("case missing");
        LevelManager* lm = LevelManager::instance.get();
        Log::error("content: level \"" + levelNameNow() + "\" step " +
                   (lm ? std::to_string(lm->stage) + "_" + std::to_string(lm->step) : std::string("?")) +
                   ": a Draw item cannot be drawn with " + std::string(toolNameString(currentTool())) +
                   " (nothing prepares the drawing for it); the step cannot be finished");
        return;
    }
    if (!ta) {
        Log::error("ItemSelectableBtn: no ToolAction; nothing is prepared for drawing");
        return;
    }
    (*row)(*ta, scale);
}

} // namespace mk
