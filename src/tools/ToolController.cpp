/*
 * Carries out a change of tool in two one-second slides and sets up whatever the new tool needs.
 * DelayChangeTool switches the hit box off and moves the tool to startPos; toolParked swaps
 * skeleton, children, box and cover image there and sends it on to the ready position; toolArrived
 * then handles zoom, progress bar and box. Differences between kinds live in the toolRows table,
 * which the steps consult through toolName. That field changes only once a row has been applied,
 * while toolNameString holds the requested name from the start, so the two can differ. Separately,
 * update reports finished steps to the LevelManager.
 */
#include "tools/ToolController.h"

#include <optional>
#include <string_view>

#include "character/CharacterBehavior.h"
#include "level/CallJournal.h"
#include "level/ExecutionOrder.h"
#include "level/LevelManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TextFormat.h"
#include "platform/storage/Log.h"
#include "platform/views/SkeletonView.h"
#include "platform/views/SpriteView.h"
#include "selection/ToolSelectable.h"
#include "tools/ToolAction.h"
#include "tools/ToolProgress.h"
#include "tools/ToolTable.h"
#include "ui/AudioManager.h"

namespace mk {

MK_COMPONENT(ToolController, .order(ExecutionOrder::ToolController)
                                 .field("startPos", &ToolController::startPos)
                                 .field("mirrorChild", &ToolController::mirrorChild));

SingleInstance<ToolController> ToolController::instance;

namespace {

// Where the cover image of an item tool comes from (the step's first target, or its parent).
enum class CoverImage { None, TargetSprite, Hair, Nose };
// What the progress bar counts for a single-target step.
enum class TargetCount { Children, ActiveDescendants, EmptySprites };
// What the tool does when it arrives.
enum class Opening { ByItemChooser, Skin, Blusher };

using ChildrenFn = void (*)(ToolController&, SceneObject& tool);

// One kind's settings for the change. The builder methods each copy the row, alter the copy and
// return it, so a chain can start from the shared constant without changing it, and a later call
// for the same setting wins over an earlier one.
struct ToolRow {
    // False for the kinds the tool change leaves as they are: skeleton loaded, but animation, children,
    // box and toolName unchanged.
    bool changesTool = true;
    // Empty means the row starts no animation. The view does not own its text, so the name must
    // outlive the table; string literals do.
    std::string_view animation;
    // Called with the tool's object once the new skeleton is loaded; null means nothing to do.
    ChildrenFn children = nullptr;
    std::optional<Vec2> boxOffset; // unset: unchanged
    std::optional<Vec2> boxSize;   // unset: unchanged
    CoverImage cover = CoverImage::None;
    TargetCount count = TargetCount::Children;
    Opening opening = Opening::ByItemChooser;

    ToolRow box(Vec2 offset, Vec2 size) const {
        ToolRow r = *this;
        r.boxOffset = offset;
        r.boxSize = size;
        return r;
    }
    // Moves the box but keeps the size the previous tool left: AcneRemoval after Mask sits at (0,
    // -1.5) and is still 3 by 5.
    ToolRow boxAt(Vec2 offset) const {
        ToolRow r = *this;
        r.boxOffset = offset;
        return r;
    }
    ToolRow plays(std::string_view name) const {
        ToolRow r = *this;
        r.animation = name;
        return r;
    }
    ToolRow adds(ChildrenFn fn) const {
        ToolRow r = *this;
        r.children = fn;
        return r;
    }
    ToolRow coverFrom(CoverImage c) const {
        ToolRow r = *this;
        r.cover = c;
        return r;
    }
    ToolRow counts(TargetCount c) const {
        ToolRow r = *this;
        r.count = c;
        return r;
    }
    ToolRow opens(Opening o) const {
        ToolRow r = *this;
        r.opening = o;
        return r;
    }
};

const ToolRow row{};
// No row of the tool change (the kind still counts its targets and arrives like any other).
ToolRow keepsTool() {
    ToolRow r;
    r.changesTool = false;
    return r;
}

// startPos serves both as the parking place and as the template for working points. The copy
// becomes a child of the tool; without a world position the caller places it. Null means no child
// was added, so callers check the result before they touch child(0).
SceneObject* copyStartPos(ToolController& tc, SceneObject& tool, std::optional<Vec3> world = std::nullopt) {
    if (!tc.startPos) {
        Log::error("ToolController: no startPos to copy for the working point of " + tc.toolNameString);
        return nullptr;
    }
    return tool.engine().instantiate(*tc.startPos, &tool, world);
}

void firstChildAtOrigin(ToolController&, SceneObject& tool) {
    if (tool.childCount() > 0) tool.child(0)->setLocalPosition({0, 0, 0});
}
// Starts while the tool is parked, so the half-second turn plays during the first half of the
// slide to the ready position.
void turnUpright(ToolController&, SceneObject& tool) {
    Tween::rotate(Ref<SceneObject>(&tool), Vec3{0, 0, 90}, 0.5f);
}
// Taking child 0 to be the new copy relies on DelayChangeTool having cleared the previous tool's
// children at the start of the change.
void dryerPoint(ToolController& tc, SceneObject& tool) {
    if (copyStartPos(tc, tool)) tool.child(0)->setLocalPosition({-0.5f, -0.05f, 0});
}
// The point is placed two units above the tool in world space while the tool is still parked; as a
// child it then travels along and keeps that distance.
void hairWarmerPoint(ToolController& tc, SceneObject& tool) {
    copyStartPos(tc, tool, tool.position() + Vec3{0, 2, 0});
}
// Needs two copies, which become children 0 and 1. If the first fails, the second is not tried and
// no child is moved.
void showerPoints(ToolController& tc, SceneObject& tool) {
    if (!copyStartPos(tc, tool) || !copyStartPos(tc, tool)) return;
    tool.child(0)->setLocalPosition({-0.8f, -0.6f, 0});
    tool.child(1)->setLocalPosition({-0.4f, -0.3f, 0});
}
void maskPoint(ToolController& tc, SceneObject& tool) {
    copyStartPos(tc, tool, tool.position() + Vec3{0, -2, 0});
}
void mirror(ToolController& tc, SceneObject& tool) {
    if (!tc.mirrorChild) {
        Log::error("ToolController: no mirrorChild template for the Mirror");
        return;
    }
    tool.engine().instantiate(*tc.mirrorChild, &tool, tool.position());
}
// Adds to the current angle instead of setting it: y = 30 becomes 210, while x and z keep their
// values.
void faceTheOtherWay(ToolController&, SceneObject& tool) {
    Vec3 e = tool.eulerAngles();
    e.y += 180;
    tool.setEulerAngles(e);
}

constexpr Vec2 v(float x, float y) {
    return {x, y};
}

// The tool change's row of every kind, with what the cover image, the target count and the arrival
// do for it.
const ToolTable<ToolRow> toolRows(
    "ToolController",
    {
        {ToolName::Applicator,
         row.adds(firstChildAtOrigin).box(v(0, 0), v(2, 3)).counts(TargetCount::ActiveDescendants)},
        {ToolName::AcneRemoval, row.boxAt(v(0, -1.5f))},
        {ToolName::ShampooComb, row.box(v(0, -0.5f), v(2, 3))},
        {ToolName::BeautyCleaningWater, row.box(v(0, -1.5f), v(2, 5)).counts(TargetCount::EmptySprites)},
        {ToolName::BrushTeeth, row.adds(turnUpright).box(v(0, -1.5f), v(2, 5))},
        {ToolName::Blusher, row.box(v(0, -0.5f), v(2, 3)).opens(Opening::Blusher)},
        {ToolName::Concealer, row.box(v(0, -0.5f), v(2, 3))},
        {ToolName::Dryer, row.adds(dryerPoint).box(v(1, -0.5f), v(2, 3))},
        {ToolName::Eyes, row.box(v(0, -0.5f), v(2, 3))},
        {ToolName::EyesDrop, row.box(v(0, -0.5f), v(2, 3))},
        {ToolName::EyebrowPencil, row.box(v(0, -1.5f), v(2, 5))},
        {ToolName::EyesPencilLine, row.box(v(0, -1.5f), v(2, 5))},
        {ToolName::Ear, row.box(v(0, -0.5f), v(2, 3)).coverFrom(CoverImage::TargetSprite)},
        {ToolName::Hair, row.coverFrom(CoverImage::Hair)},
        {ToolName::HairWarmer, row.adds(hairWarmerPoint).box(v(0, 1), v(5, 3))},
        {ToolName::Lips, row.coverFrom(CoverImage::TargetSprite)},
        {ToolName::Lipstick, row.box(v(0, 0), v(2, 3))},
        {ToolName::Mascara, row.box(v(0, -0.5f), v(2, 3))},
        {ToolName::Mirror, row.adds(mirror).box(v(0, -1.5f), v(2, 5))},
        {ToolName::Nose, row.coverFrom(CoverImage::Nose)},
        {ToolName::Shampoo, row.box(v(0.5f, -0.5f), v(2, 3))},
        {ToolName::Shower, row.plays("Idle")
                               .adds(showerPoints)
                               .box(v(0.5f, -0.5f), v(2, 3))
                               .counts(TargetCount::ActiveDescendants)},
        {ToolName::Pencil, row.box(v(0, -1), v(2, 3))},
        {ToolName::Scissors, row.box(v(0, -1), v(2, 4))},
        {ToolName::ShavingCream, row.box(v(0, -0.5f), v(2, 3))},
        {ToolName::Shave, row.box(v(0, -0.5f), v(2, 3))},
        {ToolName::SkinBrush, row.box(v(0, -0.5f), v(2, 3))},
        {ToolName::Skin, row.box(v(0, -0.5f), v(2, 3)).opens(Opening::Skin)},
        {ToolName::Toothpaste, keepsTool()},
        {ToolName::Tweezers, row.plays("Idle").box(v(0, -1), v(2, 3))},
        {ToolName::WaterMagic, row.box(v(0, -0.5f), v(2, 2))},
        {ToolName::Brush2, row.box(v(0, -0.5f), v(2, 3))},
        {ToolName::Needle, row.plays("AcneRemoval_2").box(v(0, -1), v(2, 3))},
        {ToolName::Mask, row.adds(maskPoint).box(v(0, -3), v(3, 5))},
        {ToolName::AmuletPaper, keepsTool()},
        {ToolName::JossStick, row.box(v(0, -0.5f), v(2, 3))},
        {ToolName::Hat, row.coverFrom(CoverImage::TargetSprite)},
        {ToolName::Brooch, row.plays("AcneRemoval_2").box(v(0, -1), v(2, 3))},
        {ToolName::Brush3, row.box(v(0, -0.5f), v(2, 3))},
        {ToolName::Hook, row.plays("AcneRemoval_1").box(v(0, -1), v(2, 3))},
        {ToolName::Racket, row.plays("AcneRemoval_3").box(v(0, -1), v(2, 3))},
        {ToolName::Scissors2, row.box(v(0, -1), v(2, 4))},
        {ToolName::Knife, row.adds(faceTheOtherWay).box(v(-0.65f, 0.5f), v(3, 2))},
        {ToolName::Syringe, row.plays("Idle").box(v(0, -0.5f), v(2, 3))},
        {ToolName::Scissors3, row.box(v(0, -1), v(2, 4))},
        {ToolName::Syringe2, row.plays("Idle").box(v(0, -0.5f), v(2, 3))},
    });

// Gives a kind without a row the default one (no cover image, count the children, box by selection
// type), so callers need no null check. ChangeToolName looks in the table directly because it must
// tell a kind without a row from a plain row.
const ToolRow& rowOf(ToolName tool) {
    static const ToolRow none{};
    const ToolRow* found = toolRows.find(tool);
    return found ? *found : none;
}

// The animation a freshly loaded tool skeleton starts with, or "" for none.
std::string startAnimation(const SkeletonData& data) {
    // "Open" counts only as the second animation and wins over the first; the other names count
    // only as the first. So {Idle, Open} gives "Open", {Idle, Walk} gives "Idle", and {Walk, Idle}
    // gives "".
    if (data.animationCount() > 1 && data.animations[1].name == "Open") return "Open";
    if (data.animationCount() > 0)
        for (std::string_view name : {"Action", "Idle", "CreamBrush"})
            if (data.animations[0].name == name) return std::string(name);
    return {};
}

// With no current step the answer is None, which toolAutoPlayAnimOpen treats as a reason to switch
// the box on.
Step::SelectionType selectionTypeOf(const Step* s) {
    return s ? s->selectionType : Step::SelectionType::None;
}

// A null view and a view without a sprite both give null, so callers can fall back to the parent
// with one test.
SpritePtr spriteOf(const SpriteView* view) {
    return view && view->hasSprite() ? view->sprite : nullptr;
}

} // namespace

void ToolController::awake() {
    if (!instance.claim(this)) return; // a second one destroys its own object
}

// Either reference stays empty if the object lacks that component, which is why the later methods
// test both before use.
void ToolController::start() {
    skeletonAnimation = Ref<SkeletonView>(owner().getComponent<SkeletonView>());
    box = Ref<HitBox>(owner().getComponent<HitBox>());
}

void ToolController::onDestroy() {
    instance.release(this);
}

void ToolController::update() {
    CheckStepComplete();
}

// Runs on every update and acts only when lastStep has moved past curStep. It catches up in one
// go: with curStep 2 and lastStep 4, curStep becomes 4 and onStepCompleted is called once, not
// twice.
void ToolController::CheckStepComplete() {
    if (!ToolAction::instance || curStep >= ToolAction::instance->lastStep) return;
    if (AudioManager::instance) AudioManager::instance->setEffectLoop(false);
    // Updated before the level is told, so a check made during onStepCompleted finds this step
    // already handled.
    curStep = ToolAction::instance->lastStep;
    if (LevelManager::instance) LevelManager::instance->onStepCompleted();
}

// The log reads the state back from the box, so without a box it says false even when on is true.
void ToolController::setBoxEnabled(bool on) {
    if (box) box->boxEnabled = on;
    Log::debug("Box enabled = " + TextFormat::boolText(box && box->boxEnabled));
}

// ---- the change ----

void ToolController::DelayChangeTool(const std::string& name) {
    // Cleared before the move, so working points of the old tool neither travel along nor take the
    // child indexes the new tool's points rely on.
    if (owner().childCount() > 0) engine().destroyChildren(node());
    toolNameString = name;
    setBoxEnabled(false);
    CallJournal::add("ToolController.DelayChangeTool " + name);
    // A change may be requested while an earlier one is still sliding; stopping that slide keeps
    // two tweens from driving the same position.
    travel_.kill();
    // An opening animation of the previous tool may still be waiting to switch the box on. Its
    // callback is removed so that it cannot do so in the middle of this change; lock gives null if
    // the entry is already gone.
    if (auto entry = boxAnimation_.lock()) entry->onComplete = nullptr;
    boxAnimation_.reset();
    // Without startPos the tween runs to where the tool already is, so toolParked still follows
    // after one second and the change is completed.
    Vec3 parking = owner().position();
    if (startPos)
        parking = startPos->position();
    else
        Log::error("ToolController: no startPos; the tool changes where it is");
    // The callback holds a Ref and tests it, so a controller destroyed during the slide is not
    // called.
    Ref<ToolController> self(this);
    travel_ = Tween::move(Ref<SceneObject>(node()), parking, 1.0f).setEase(Ease::Linear).onComplete([self] {
        if (self) self->toolParked();
    });
}

// The order matters: ChangeTool sets toolName, which changeCoverImg uses to pick the cover source,
// and changeCoverImg also reads the level's listTarget, so it runs after addTargetToList.
void ToolController::toolParked() {
    owner().setLocalScale({1, 1, 1});
    if (auto* sk = skeletonAnimation.get()) sk->visible = false;
    // At this call toolNameString is already the new name, but toolName and the skeleton are still
    // those of the previous tool.
    if (ToolAction::instance) ToolAction::instance->onToolChanged();
    ChangeTool();
    if (LevelManager::instance) LevelManager::instance->addTargetToList();
    // Tests the requested name, not toolName, so the lower position and the special arrival apply
    // even if no skeleton was found and the old kind stayed. The result is captured for
    // toolArrived, so both halves of the slide agree.
    const bool hairWarmer = toolNameString == "HairWarmer";
    Vec3 ready = ToolAction::instance ? ToolAction::instance->readyPos : owner().position();
    // The hair warmer stops lower than other tools: a readyPos.y of 1 becomes -1.3.
    if (hairWarmer) ready.y -= 2.3f;
    Ref<ToolController> self(this);
    travel_ = Tween::move(Ref<SceneObject>(node()), ready, 1.0f)
                  .setEase(Ease::Linear)
                  .onComplete([self, hairWarmer] {
                      if (self) self->toolArrived(hairWarmer);
                  });
    // Runs as the slide begins, not when it ends, so the cover image and the box size are in place
    // before the tool arrives.
    changeCoverImg();
}

// Expects a LevelManager; toolArrived checks for one first. A zoomType other than the two tested
// here changes nothing and still returns true, so the arrival goes on.
bool ToolController::applyZoom() {
    auto* lm = LevelManager::instance.get();
    if (lm->zoomType == ZoomType::zoomOut) {
        lm->zoomOut();
    } else if (lm->zoomType == ZoomType::zoomIn) {
        // A finished level shown again gets no framing, no progress bar and no item chooser.
        if (lm->levelDone()) return false;
        lm->zoomIn();
    }
    return true;
}

void ToolController::toolArrived(bool hairWarmer) {
    auto* lm = LevelManager::instance.get();
    if (!lm) return;
    CallJournal::add("ToolController.arrived " + toolNameString);
    if (!applyZoom()) return;
    // The hair warmer gets its box for every selection type except Drag, whereas
    // toolAutoPlayAnimOpen's default case allows only None and DrawNoScratch. It also skips the
    // opening animation.
    if (hairWarmer) {
        const auto type = selectionTypeOf(lm->currentStep());
        if (lm->toolSelectable) lm->toolSelectable->selectionType = std::string(enumName(type));
        setBoxEnabled(type != Step::SelectionType::Drag);
        checkProgressTargetType();
    } else {
        checkProgressTargetType();
        toolAutoPlayAnimOpen();
    }
    if (lm->characterBehavior) lm->characterBehavior->checkSelectable();
}

// Matches the skeleton's own name, not its path, so assets are loaded in list order until one fits
// and the first match wins. An asset that throws DocumentError is logged and the search goes on;
// null means none matched.
SkeletonDataPtr ToolController::findToolData(const std::string& name) const {
    auto* lm = LevelManager::instance.get();
    if (!lm || !lm->characterData) return nullptr;
    for (const std::string& path : lm->characterData->toolDataAsset) {
        if (path.empty()) continue;
        try {
            SkeletonDataPtr data = SkeletonData::load(engine().resources(), path);
            if (data && data->name == name) return data;
        } catch (const DocumentError& e) {
            Log::error("ToolController: level \"" + lm->characterData->name + "\", toolDataAsset \"" + path +
                       "\": " + e.what());
        }
    }
    return nullptr;
}

void ToolController::ChangeTool() {
    auto* lm = LevelManager::instance.get();
    if (lm && lm->toolSelectable) lm->toolSelectable->clearCoverImg();
    // In a Drag step the skeleton stays hidden, whether or not a new one is found. No level or no
    // step counts as not Drag.
    const bool drag = selectionTypeOf(lm ? lm->currentStep() : nullptr) == Step::SelectionType::Drag;
    auto* sk = skeletonAnimation.get();
    SkeletonDataPtr data = findToolData(toolNameString);
    if (!data || !sk) {
        Log::debug("ToolController: no skeleton asset \"" + toolNameString +
                   "\" in the level's toolDataAsset" + (sk ? "" : " (or no skeleton on the tool)") +
                   "; the tool stays " + std::string(mk::toolNameString(toolName)));
        // The previous tool stays, and stays visible like any tool that is not dragged as an item.
        if (sk) sk->visible = !drag;
        return;
    }
    // Chosen from the new data and stored before that data is handed over, so setSkeletonData
    // finds a name that exists in the new skeleton, or an empty one, and not the old tool's.
    sk->animation = startAnimation(*data);
    sk->loop = false;
    sk->setSkeletonData(data);
    sk->visible = false;
    // Comes before ChangeToolName, so an animation named in the tool's row is set on track 0 after
    // the one started here.
    ChangeToolAnimationFollowAnimCount();
    ChangeToolName();
    sk->visible = !drag;
}

// The index counts from 0 but the log counts from 1: index 1 on a skeleton with one animation
// reports that it has no animation 2. Playback does not loop, so callers can wait for its end.
std::shared_ptr<TrackEntry> ToolController::playAnimationAt(size_t index) {
    auto* sk = skeletonAnimation.get();
    const SkeletonData* data = sk ? sk->data() : nullptr;
    if (!data || index >= data->animationCount()) {
        Log::debug("ToolController: the skeleton " +
                   (data ? "\"" + data->name + "\"" : std::string("(none)")) + " has no animation " +
                   std::to_string(index + 1));
        return nullptr;
    }
    return sk->setAnimation(0, data->animations[index].name, false);
}

// Callers switch the box off first; this only arranges for it to come back.
void ToolController::playThenEnableBox(size_t index) {
    auto entry = playAnimationAt(index);
    if (!entry) {
        // Nothing to wait for: the box comes back at once.
        TrackEntry none;
        // The handler ignores its argument, so an empty entry is enough to share the same path.
        checkAnimDoneToolController(none);
        return;
    }
    Ref<ToolController> self(this);
    entry->onComplete = [self](TrackEntry& e) {
        if (self) self->checkAnimDoneToolController(e);
    };
    // Remembered so that DelayChangeTool can detach the callback if the next change comes before
    // the animation ends.
    boxAnimation_ = entry;
}

void ToolController::ChangeToolAnimationFollowAnimCount() {
    auto* sk = skeletonAnimation.get();
    // Only a skeleton with exactly three animations plays its second one on loading; with two or
    // four nothing happens here and the box is left alone.
    if (!sk || !sk->data() || sk->data()->animationCount() != 3) return;
    setBoxEnabled(false);
    playThenEnableBox(1);
}

// Goes by the name of the skeleton actually loaded. An unknown name, or a row with changesTool
// false, leaves animation, children, box and toolName untouched.
void ToolController::ChangeToolName() {
    auto* sk = skeletonAnimation.get();
    const std::string loaded = sk ? sk->dataName() : std::string();
    const auto kind = toolNameFromString(loaded);
    const ToolRow* change = kind ? toolRows.find(*kind) : nullptr;
    if (!change || !change->changesTool) {
        Log::debug("ToolController: no tool row for \"" + loaded + "\"; box and tool kind stay as they are");
        return;
    }
    if (!change->animation.empty()) sk->setAnimation(0, std::string(change->animation), false);
    if (change->children) change->children(*this, owner());
    if (box) {
        if (change->boxOffset) box->offset = *change->boxOffset;
        if (change->boxSize) box->size = *change->boxSize;
    }
    // From here on rowOf(toolName) gives the new tool's cover source, target count and opening to
    // the later stages of the change.
    toolName = *kind;
}

// ---- cover image ----

void ToolController::changeCoverImg() {
    auto* lm = LevelManager::instance.get();
    if (!lm) return;
    ToolSelectable* ts = lm->toolSelectable.get();
    // Done before the cover is looked up, so the selection type is passed on for tools without a
    // cover image too.
    if (ts) ts->selectionType = std::string(enumName(selectionTypeOf(lm->currentStep())));
    const CoverImage cover = rowOf(toolName).cover;
    if (cover == CoverImage::None) {
        Log::debug("this tool has no cover image");
        return;
    }
    SceneObject* first = lm->listTarget.empty() ? nullptr : lm->listTarget[0].get();
    if (!first) {
        Log::debug("ToolController: no first target for the cover image of " +
                   std::string(mk::toolNameString(toolName)));
        return;
    }
    SpriteView* target = first->getComponent<SpriteView>();
    SpriteView* parent = first->parent() ? first->parent()->getComponent<SpriteView>() : nullptr;
    switch (cover) {
    case CoverImage::TargetSprite:
        // The image comes from the target alone, but resizeBox has its own fallback, so the box
        // can still be sized from the parent's sprite.
        if (SpritePtr s = spriteOf(target); s && ts) ts->changeCoverImg(s);
        resizeBox(target);
        break;
    // Image and box each prefer the target's sprite and fall back to the parent's; the image is
    // also given an offset of 1.5 units down.
    case CoverImage::Hair: {
        SpritePtr s = spriteOf(target) ? spriteOf(target) : spriteOf(parent);
        if (s && ts) ts->changeCoverImg(s, {0, -1.5f, 0});
        resizeBox(target);
        break;
    }
    case CoverImage::Nose: {
        // One view is picked for both image and box. If neither has a sprite, this ends up as the
        // parent, possibly null; no image is set and resizeBox leaves the box alone.
        SpriteView* from = spriteOf(target) ? target : parent;
        if (SpritePtr s = spriteOf(from); s && ts) ts->changeCoverImg(s);
        resizeBox(from);
        break;
    }
    case CoverImage::None:
        break;
    }
}

// Runs after the table row was applied, so for a kind with both, such as Ear, the sprite's size
// replaces the row's 2 by 3. With no usable sprite the row's values stay.
void ToolController::resizeBox(SpriteView* target) {
    auto* lm = LevelManager::instance.get();
    SpriteView* from = target;
    if (!spriteOf(from)) {
        SceneObject* first = lm && !lm->listTarget.empty() ? lm->listTarget[0].get() : nullptr;
        SceneObject* parent = first ? first->parent() : nullptr;
        from = parent ? parent->getComponent<SpriteView>() : nullptr;
    }
    if (!spriteOf(from) || !box) {
        Log::debug(
            "ToolController: no sprite on the first target or its parent to size the box from; the box "
            "stays as it is");
        return;
    }
    // Read from the tool's own object, not from the level's toolSelectable; without one the scale
    // is 1 and the offset zero.
    const auto* ts = owner().getComponent<ToolSelectable>();
    const float scale = ts ? ts->coverImgScale : 1.0f;
    const Vec3 offset = ts ? ts->offset : Vec3{};
    // A sprite of 2 by 3 units with a coverImgScale of 0.5 gives a box of 1 by 1.5.
    box->size = from->naturalSize() * scale;
    box->offset = {offset.x, offset.y};
}

// ---- targets and arrival ----

void ToolController::checkProgressTargetType() {
    auto* lm = LevelManager::instance.get();
    const Step* s = lm ? lm->currentStep() : nullptr;
    if (!s || s->progressBarType == Step::ProgressBar::None) return;
    float count = 0;
    // This mode counts the list itself, so an empty list gives 0; the other mode needs a first
    // target and leaves the bar alone without one.
    if (s->progressTargetType == Step::ProgressTargetType::ListTarget) {
        count = float(lm->listTarget.size());
    } else {
        SceneObject* first = lm->listTarget.empty() ? nullptr : lm->listTarget[0].get();
        if (!first) {
            Log::debug(
                "ToolController: the step has no first target to count; the progress bar stays as it is");
            return;
        }
        switch (rowOf(toolName).count) {
        case TargetCount::ActiveDescendants:
            count = float(first->countActiveDescendants());
            break;
        case TargetCount::EmptySprites:
            // Counts only direct children that have a SpriteView with no sprite in it: of five
            // children, two with sprites and one without a view, the count is 2.
            for (const auto& child : first->children())
                if (auto* view = child->getComponent<SpriteView>(); view && !view->hasSprite()) count += 1;
            break;
        case TargetCount::Children:
            count = float(first->childCount());
            break;
        }
    }
    // A count of 0 is passed on like any other.
    if (lm->toolProgress)
        lm->toolProgress->setMaxToolProgress(count);
    else
        Log::debug("ToolController: the level has no toolProgress to count " + TextFormat::floatText(count) +
                   " targets");
}

// Skin and Blusher keep the box off until their opening animation ends, yet
// turnOnScratchCardRestore is called at once, without waiting for it. Skin plays the second
// animation, Blusher the first.
void ToolController::toolAutoPlayAnimOpen() {
    switch (rowOf(toolName).opening) {
    case Opening::Skin:
        setBoxEnabled(false);
        playThenEnableBox(1);
        if (ToolAction::instance) ToolAction::instance->turnOnScratchCardRestore(0.8f, 0.35f);
        break;
    case Opening::Blusher:
        setBoxEnabled(false);
        playThenEnableBox(0);
        if (ToolAction::instance) ToolAction::instance->turnOnScratchCardRestore(0.45f);
        break;
    case Opening::ByItemChooser: {
        auto* lm = LevelManager::instance.get();
        const auto type = selectionTypeOf(lm ? lm->currentStep() : nullptr);
        // Every other type, Drag included, leaves the box off after arrival.
        setBoxEnabled(type == Step::SelectionType::None || type == Step::SelectionType::DrawNoScratch);
        break;
    }
    }
}

// Reads the step when the animation ends, not when it began, so a step that changed in between
// decides. In a Drag step the box stays off.
void ToolController::checkAnimDoneToolController(TrackEntry&) {
    boxAnimation_.reset();
    auto* lm = LevelManager::instance.get();
    setBoxEnabled(selectionTypeOf(lm ? lm->currentStep() : nullptr) != Step::SelectionType::Drag);
}

} // namespace mk
