/*
 * Turns presses, drags and releases on the held tool into animation, sound and work on the level's
 * targets. A press is looked up by tool name in one of two tables, depending on whether
 * currentTarget is set; a release uses a third. Many rows for the first press take the front entry
 * of LevelManager's listTarget, remove its marker from listAim and start the tool or open a
 * scratch mask over the target. The marker code relies on the two lists running in parallel. A
 * drag moves the tool before dragBehaviour runs.
 */
#include "tools/ToolAction.h"

#include <algorithm>

#include "character/CharacterBodyPart.h"
#include "content/Step.h"
#include "level/CallJournal.h"
#include "level/ExecutionOrder.h"
#include "level/LevelManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TextFormat.h"
#include "platform/engine/Tween.h"
#include "platform/storage/Log.h"
#include "platform/views/ScratchMask.h"
#include "platform/views/SkeletonView.h"
#include "platform/views/SpriteView.h"
#include "platform/views/UiImage.h"
#include "tools/ScratchCardScaler.h"
#include "tools/ToolController.h"
#include "tools/ToolProgress.h"
#include "tools/ToolTable.h"
#include "ui/AudioManager.h"

namespace mk {

MK_COMPONENT(ToolAction, .order(ExecutionOrder::ToolAction)
                             .field("snapRange", &ToolAction::snapRange)
                             .field("blackMask", &ToolAction::blackMask)
                             .field("lastStep", &ToolAction::lastStep)
                             .invokable("switchZoom", &ToolAction::switchZoom)
                             .invokable("playWaterFlowSound", &ToolAction::playWaterFlowSound)
                             .invokable("playSyringeSound", &ToolAction::playSyringeSound)
                             .invokable("ScissorsMove", &ToolAction::ScissorsMove)
                             .invokable("ScissorDone", &ToolAction::ScissorDone)
                             .invokable("DrawAlpha", &ToolAction::DrawAlpha)
                             .invokable("AddConcealerDone", &ToolAction::AddConcealerDone));

SingleInstance<ToolAction> ToolAction::instance;

namespace {

using Action = void (*)(ToolAction&);

void startLooping(ToolAction& t) {
    t.playTool("Start", true);
}
void startOnce(ToolAction& t) {
    t.playTool("Start", false);
}
// Plays the switch-on sound as a one-shot and the running sound as a sound effect. dryerOff is the
// counterpart that returns to Idle and stops the effect.
void dryerOn(ToolAction& t) {
    t.playTool("Start", true);
    t.playOneShot("Sound/Tool/Dryer/On");
    t.playSoundEffect("Sound/Tool/Dryer/Action");
}
void showerOn(ToolAction& t) {
    t.playTool("Start", true);
    t.playSoundEffect("Sound/Tool/Shower");
}
// The release rows for the scissors tools only return the animation to Idle, so letting go does
// not ask for this sound to stop.
void scissorsOn(ToolAction& t) {
    t.playTool("Start", true);
    t.playSoundEffectPreventInterrupt("Sound/Tool/Scissors");
}
// With a target already set, the press turns the hit box back on besides playing Start once.
void lipstickOnTarget(ToolAction& t) {
    t.playTool("Start", false);
    if (t.box) t.box->boxEnabled = true;
}

// Active nodes of the subtree, the node itself included, minus one.
int activeNodesBelow(const SceneObject& target) {
    // When countActiveDescendants returns 4 for an active target, the result is 4 + 1 - 1 = 4.
    return target.countActiveDescendants() + (target.activeSelf() ? 1 : 0) - 1;
}

// Fits takeFirstTarget to the table's function type; its result is dropped, as nothing follows
// that depends on it.
void takeFirst(ToolAction& t) {
    t.takeFirstTarget();
}
// Passes false so that the markers are neither removed nor hidden by this press. Animation and
// sound start only if a target was taken.
void takeWithoutMarker(ToolAction& t) {
    if (!t.takeFirstTarget(false)) return;
    scissorsOn(t);
}
// Opens the erase mask over the first target and sets up the point count for it. The target is
// checked here as well as in turnOnScratchCard, because the counting below needs it.
void applicatorPress(ToolAction& t) {
    auto* lm = LevelManager::instance.get();
    if (!lm || lm->listTarget.empty() || !lm->listTarget[0]) return;
    t.currentTarget = lm->listTarget[0];
    t.turnOnScratchCardErase(0.5f);
    // Counting restarts with the newly taken target; allPointCount is the number to compare with.
    t.countPoint = 0;
    t.allPointCount = t.currentTarget ? activeNodesBelow(*t.currentTarget) : 0;
}
// Needs no check of its own: turnOnScratchCard takes the target and returns early when there is
// none.
void brush2Press(ToolAction& t) {
    t.turnOnScratchCardErase(0.7f);
}
// Counts the points once, when the target is taken. Later presses with the target still set go
// straight to showerOn, so letting go and pressing again keeps countPoint.
void showerPress(ToolAction& t) {
    if (!t.takeFirstTarget()) return;
    t.allPointCount = activeNodesBelow(*t.currentTarget);
    showerOn(t);
}
void dryerPress(ToolAction& t) {
    if (t.takeFirstTarget()) dryerOn(t);
}
void concealerPress(ToolAction& t) {
    if (t.takeFirstTarget()) startLooping(t);
}
// The points are the direct children whose SpriteView has no sprite yet. Of five children, three
// with an empty view, one with a sprite and one without a view give allPointCount = 3.
void cleaningWaterPress(ToolAction& t) {
    if (!t.takeFirstTarget()) return;
    int empty = 0;
    for (const auto& child : t.currentTarget->children())
        if (auto* view = child->getComponent<SpriteView>(); view && !view->hasSprite()) ++empty;
    t.allPointCount = empty;
}
// Without a second argument sizePoint becomes half the brush size, here 0.175; the lipstick gets
// 0.1 and the liner 0.125 in the same way.
void mascaraPress(ToolAction& t) {
    t.turnOnScratchCardRestore(0.35f);
}
void lipstickPress(ToolAction& t) {
    t.turnOnScratchCardRestore(0.2f);
}
void linerPress(ToolAction& t) {
    t.turnOnScratchCardRestore(0.25f);
}
// In a Draw step the press leaves mask and target alone. With no current step the mask is opened
// as usual.
void eyebrowPress(ToolAction& t) {
    auto* lm = LevelManager::instance.get();
    const Step* s = lm ? lm->currentStep() : nullptr;
    if (s && s->selectionType == Step::SelectionType::Draw) return;
    t.turnOnScratchCardRestore(0.25f);
}
// Gives its own point size: 0.3 instead of the 0.25 that half of 0.5 would yield.
void pencilPress(ToolAction& t) {
    t.turnOnScratchCardRestore(0.5f, 0.3f);
}
// Shows the face's second child, so the order of the children under the face matters. With fewer
// than two children nothing happens.
void syringe2Press(ToolAction&) {
    auto* body = CharacterBodyPart::instance.get();
    SceneObject* face = body ? body->face.get() : nullptr;
    if (!face || face->childCount() < 2) return;
    if (auto* view = face->child(1)->getComponent<SpriteView>()) view->setVisible(true);
}
// Applies to the "Mermaid" level alone: the first hair child is drawn one step above the third
// face child, for example at 21 when the face part is at 20. Both parts are found by child
// position, hence the count checks before the lookups.
void skinPress(ToolAction&) {
    auto* lm = LevelManager::instance.get();
    auto* body = CharacterBodyPart::instance.get();
    if (!lm || !body || lm->levelName() != "Mermaid") return;
    SceneObject* hair = body->hair.get();
    SceneObject* face = body->face.get();
    if (!hair || !face || hair->childCount() < 1 || face->childCount() < 3) return;
    auto* h = hair->child(0)->getComponent<SpriteView>();
    auto* f = face->child(2)->getComponent<SpriteView>();
    if (h && f) h->sortingOrder = f->sortingOrder + 1;
}

// Press while a target is set.
const ToolTable<Action>
    pressWithTarget("ToolAction press with a target",
                    {
                        {ToolName::Applicator, toolRowNone},    {ToolName::AcneRemoval, toolRowNone},
                        {ToolName::ShampooComb, toolRowNone},   {ToolName::BeautyCleaningWater, toolRowNone},
                        {ToolName::BrushTeeth, toolRowNone},    {ToolName::Blusher, toolRowNone},
                        {ToolName::Concealer, startLooping},    {ToolName::Dryer, dryerOn},
                        {ToolName::Eyes, toolRowNone},          {ToolName::EyesDrop, startOnce},
                        {ToolName::EyebrowPencil, toolRowNone}, {ToolName::EyesPencilLine, toolRowNone},
                        {ToolName::Ear, toolRowNone},           {ToolName::Hair, toolRowNone},
                        {ToolName::HairWarmer, toolRowNone},    {ToolName::Lips, toolRowNone},
                        {ToolName::Lipstick, lipstickOnTarget}, {ToolName::Mascara, toolRowNone},
                        {ToolName::Mirror, toolRowNone},        {ToolName::Nose, toolRowNone},
                        {ToolName::Shampoo, toolRowNone},       {ToolName::Shower, showerOn},
                        {ToolName::Pencil, toolRowNone},        {ToolName::Scissors, scissorsOn},
                        {ToolName::ShavingCream, toolRowNone},  {ToolName::Shave, toolRowNone},
                        {ToolName::SkinBrush, toolRowNone},     {ToolName::Skin, toolRowNone},
                        {ToolName::Toothpaste, toolRowNone},    {ToolName::Tweezers, toolRowNone},
                        {ToolName::WaterMagic, toolRowNone},    {ToolName::Brush2, toolRowNone},
                        {ToolName::Needle, toolRowNone},        {ToolName::Mask, toolRowNone},
                        {ToolName::AmuletPaper, toolRowNone},   {ToolName::JossStick, toolRowNone},
                        {ToolName::Hat, toolRowNone},           {ToolName::Brooch, toolRowNone},
                        {ToolName::Brush3, toolRowNone},        {ToolName::Hook, toolRowNone},
                        {ToolName::Racket, toolRowNone},        {ToolName::Scissors2, scissorsOn},
                        {ToolName::Knife, toolRowNone},         {ToolName::Syringe, toolRowNone},
                        {ToolName::Scissors3, scissorsOn},      {ToolName::Syringe2, toolRowNone},
                    });

// Press while no target is set.
const ToolTable<Action> pressWithoutTarget("ToolAction press without a target",
                                           {
                                               {ToolName::Applicator, applicatorPress},
                                               {ToolName::AcneRemoval, toolRowNone},
                                               {ToolName::ShampooComb, takeFirst},
                                               {ToolName::BeautyCleaningWater, cleaningWaterPress},
                                               {ToolName::BrushTeeth, takeFirst},
                                               {ToolName::Blusher, toolRowNone},
                                               {ToolName::Concealer, concealerPress},
                                               {ToolName::Dryer, dryerPress},
                                               {ToolName::Eyes, toolRowNone},
                                               {ToolName::EyesDrop, toolRowNone},
                                               {ToolName::EyebrowPencil, eyebrowPress},
                                               {ToolName::EyesPencilLine, linerPress},
                                               {ToolName::Ear, toolRowNone},
                                               {ToolName::Hair, toolRowNone},
                                               {ToolName::HairWarmer, toolRowNone},
                                               {ToolName::Lips, toolRowNone},
                                               {ToolName::Lipstick, lipstickPress},
                                               {ToolName::Mascara, mascaraPress},
                                               {ToolName::Mirror, takeFirst},
                                               {ToolName::Nose, toolRowNone},
                                               {ToolName::Shampoo, takeFirst},
                                               {ToolName::Shower, showerPress},
                                               {ToolName::Pencil, pencilPress},
                                               {ToolName::Scissors, scissorsOn},
                                               {ToolName::ShavingCream, takeFirst},
                                               {ToolName::Shave, takeFirst},
                                               {ToolName::SkinBrush, toolRowNone},
                                               {ToolName::Skin, skinPress},
                                               {ToolName::Toothpaste, toolRowNone},
                                               {ToolName::Tweezers, toolRowNone},
                                               {ToolName::WaterMagic, toolRowNone},
                                               {ToolName::Brush2, brush2Press},
                                               {ToolName::Needle, toolRowNone},
                                               {ToolName::Mask, toolRowNone},
                                               {ToolName::AmuletPaper, toolRowNone},
                                               {ToolName::JossStick, toolRowNone},
                                               {ToolName::Hat, toolRowNone},
                                               {ToolName::Brooch, toolRowNone},
                                               {ToolName::Brush3, toolRowNone},
                                               {ToolName::Hook, toolRowNone},
                                               {ToolName::Racket, toolRowNone},
                                               {ToolName::Scissors2, takeWithoutMarker},
                                               {ToolName::Knife, toolRowNone},
                                               {ToolName::Syringe, toolRowNone},
                                               {ToolName::Scissors3, takeWithoutMarker},
                                               {ToolName::Syringe2, syringe2Press},
                                           });

// Used directly as a release row and as the first step of dryerOff and showerOff.
void idle(ToolAction& t) {
    t.playTool("Idle", true);
}
// The running sound is stopped before the Off sound starts, so the stop call comes too early to
// touch it.
void dryerOff(ToolAction& t) {
    idle(t);
    t.stopSoundEffect();
    t.playOneShot("Sound/Tool/Dryer/Off");
}
void showerOff(ToolAction& t) {
    idle(t);
    t.stopSoundEffect();
}
// Ends the sound but leaves the animation as it is, for tools whose press starts no looping
// animation.
void quiet(ToolAction& t) {
    t.stopSoundEffect();
}

// Looked up by the tool held at the moment of release, whether or not a target is set. Each
// looping Start animation from the press tables has a row here that returns to Idle.
const ToolTable<Action> release("ToolAction release", {
                                                          {ToolName::Applicator, quiet},
                                                          {ToolName::AcneRemoval, toolRowNone},
                                                          {ToolName::ShampooComb, toolRowNone},
                                                          {ToolName::BeautyCleaningWater, toolRowNone},
                                                          {ToolName::BrushTeeth, toolRowNone},
                                                          {ToolName::Blusher, quiet},
                                                          {ToolName::Concealer, idle},
                                                          {ToolName::Dryer, dryerOff},
                                                          {ToolName::Eyes, toolRowNone},
                                                          {ToolName::EyesDrop, toolRowNone},
                                                          {ToolName::EyebrowPencil, quiet},
                                                          {ToolName::EyesPencilLine, quiet},
                                                          {ToolName::Ear, toolRowNone},
                                                          {ToolName::Hair, toolRowNone},
                                                          {ToolName::HairWarmer, toolRowNone},
                                                          {ToolName::Lips, toolRowNone},
                                                          {ToolName::Lipstick, quiet},
                                                          {ToolName::Mascara, quiet},
                                                          {ToolName::Mirror, toolRowNone},
                                                          {ToolName::Nose, toolRowNone},
                                                          {ToolName::Shampoo, toolRowNone},
                                                          {ToolName::Shower, showerOff},
                                                          {ToolName::Pencil, quiet},
                                                          {ToolName::Scissors, idle},
                                                          {ToolName::ShavingCream, toolRowNone},
                                                          {ToolName::Shave, quiet},
                                                          {ToolName::SkinBrush, toolRowNone},
                                                          {ToolName::Skin, quiet},
                                                          {ToolName::Toothpaste, toolRowNone},
                                                          {ToolName::Tweezers, toolRowNone},
                                                          {ToolName::WaterMagic, toolRowNone},
                                                          {ToolName::Brush2, quiet},
                                                          {ToolName::Needle, toolRowNone},
                                                          {ToolName::Mask, toolRowNone},
                                                          {ToolName::AmuletPaper, toolRowNone},
                                                          {ToolName::JossStick, toolRowNone},
                                                          {ToolName::Hat, toolRowNone},
                                                          {ToolName::Brooch, toolRowNone},
                                                          {ToolName::Brush3, toolRowNone},
                                                          {ToolName::Hook, toolRowNone},
                                                          {ToolName::Racket, toolRowNone},
                                                          {ToolName::Scissors2, idle},
                                                          {ToolName::Knife, toolRowNone},
                                                          {ToolName::Syringe, toolRowNone},
                                                          {ToolName::Scissors3, idle},
                                                          {ToolName::Syringe2, toolRowNone},
                                                      });

// A tool for which find returns null does nothing, so callers need no check of their own.
void run(const ToolTable<Action>& table, ToolName kind, ToolAction& t) {
    if (const Action* a = table.find(kind)) (*a)(t);
}

} // namespace

// ---- lifecycle ----

void ToolAction::awake() {
    if (!instance.claim(this)) return; // a second one destroys its own object
}

void ToolAction::start() {
    // Taken once, before any drag has moved the tool.
    readyPos = owner().position();
    skeletonAnimation = Ref<SkeletonView>(owner().getComponent<SkeletonView>());
    box = Ref<HitBox>(owner().getComponent<HitBox>());
    // Connects to the erase mask that the level has at this moment; without a level or mask no
    // handler is connected.
    if (auto* lm = LevelManager::instance.get(); lm && lm->scratchCardManagerErase) {
        // The mask may outlive the tool, so the handler holds a Ref that it can test instead of a
        // bare pointer.
        Ref<ToolAction> self(this);
        // The connection lives as long as the mask; the handler checks the tool.
        lm->scratchCardManagerErase->progressChanged
            .connect([self](float p) {
                if (self) self->OnScratchProgressErase(p);
            })
            .release();
    }
}

void ToolAction::onDestroy() {
    instance.release(this);
}

// Falls back to Applicator, so without a ToolController presses and releases run the Applicator
// rows.
ToolName ToolAction::toolName() const {
    return ToolController::instance ? ToolController::instance->toolName : ToolName::Applicator;
}

// ---- pointer ----

void ToolAction::onPointerDown(const PointerEvent& e) {
    // Keeps the distance between tool and pointer so the tool does not jump to the finger. A tool
    // at (2, 1) grabbed at (1.5, 0.5) has the offset (0.5, 0.5); with the pointer at (3, 2) onDrag
    // puts it at (3.5, 2.5).
    mouseOffsetPos = owner().position() - e.world;
    const ToolName t = toolName();
    // The table is chosen before the action runs. A first press that sets currentTarget therefore
    // finishes in pressWithoutTarget, and the next press uses pressWithTarget until the target is
    // cleared.
    run(currentTarget ? pressWithTarget : pressWithoutTarget, t, *this);
}

void ToolAction::onDrag(const PointerEvent& e) {
    // The tool moves first, so dragBehaviour works with its new position.
    owner().setPosition(e.world + mouseOffsetPos);
    dragBehaviour(e);
}

void ToolAction::onPointerUp(const PointerEvent&) {
    run(release, toolName(), *this);
}

void ToolAction::endDrag() {
    engine().pointer().endDrag();
}

// ---- helpers ----

void ToolAction::updateTargetCount() {
    auto* lm = LevelManager::instance.get();
    if (lm && lm->toolProgress) lm->toolProgress->updateTargetCount();
}

// Without an AudioManager the sound is skipped and the clip is not looked up; the other sound
// helpers do the same.
void ToolAction::playSoundEffect(const std::string& path) {
    if (auto* am = AudioManager::instance.get()) am->playSoundEffect(engine().resources().clip(path));
}
void ToolAction::playOneShot(const std::string& path) {
    if (auto* am = AudioManager::instance.get()) am->playOneShot(engine().resources().clip(path));
}
void ToolAction::playSoundEffectPreventInterrupt(const std::string& path) {
    if (auto* am = AudioManager::instance.get())
        am->playSoundEffectPreventInterrupt(engine().resources().clip(path));
}
void ToolAction::stopSoundEffect() {
    if (auto* am = AudioManager::instance.get()) am->stopSoundEffect();
}

// Plays on track 0 of the skeleton; a tool without a SkeletonView skips the animation, and the
// rest of its action still runs.
void ToolAction::playTool(const std::string& name, bool loop) {
    if (auto* sk = skeletonAnimation.get()) sk->setAnimation(0, name, loop);
}

// Makes the front entry of listTarget the current target and restarts countPoint. The entry stays
// in the list; removeFromTargets takes it out. On false, currentTarget and countPoint are
// unchanged, so callers must test the result before they use the target.
bool ToolAction::takeFirstTarget(bool takeMarker) {
    auto* lm = LevelManager::instance.get();
    // After a step whose completion cleared the list, a press before the next tool arrives finds
    // nothing to take.
    if (!lm || lm->listTarget.empty() || !lm->listTarget[0]) return false;
    currentTarget = lm->listTarget[0];
    // Must follow the assignment above, because the marker is found through currentTarget.
    if (takeMarker) removeAndTurnOffTargetMark();
    countPoint = 0;
    return true;
}

// The point at which the tool works. Dryer and Shower use the position of their first child, so
// that child must stay in front; without children they use the tool's own position like the rest.
Vec3 ToolAction::probe() const {
    const ToolName t = toolName();
    if ((t == ToolName::Dryer || t == ToolName::Shower) && owner().childCount() > 0)
        return owner().child(0)->position();
    return owner().position();
}

// Takes out the first matching entry and leaves listAim alone, since the marker is removed
// separately when the target is taken. The target object itself is not destroyed.
void ToolAction::removeFromTargets(SceneObject* target) {
    auto* lm = LevelManager::instance.get();
    if (!lm) return;
    auto& list = lm->listTarget;
    auto it =
        std::find_if(list.begin(), list.end(), [&](const Ref<SceneObject>& r) { return r.get() == target; });
    // A target that is no longer listed is ignored, so a repeated call does no harm.
    if (it != list.end()) list.erase(it);
}

// Switches off the whole node that owns each chosen mask; a mask the level does not have is passed
// over.
void ToolAction::deactivateMasks(bool erase, bool restore) {
    auto* lm = LevelManager::instance.get();
    if (!lm) return;
    if (erase && lm->scratchCardManagerErase) lm->scratchCardManagerErase->owner().setActive(false);
    if (restore && lm->scratchCardManagerRestore) lm->scratchCardManagerRestore->owner().setActive(false);
}

void ToolAction::setBoxEnabled(bool on) {
    if (box) box->boxEnabled = on;
}

// ---- markers ----

void ToolAction::turnOnTargetMark() {
    auto* lm = LevelManager::instance.get();
    // With no targets left the markers stay hidden.
    if (!lm || lm->listTarget.empty()) return;
    for (const auto& aim : lm->listAim)
        if (aim) aim->setActive(true);
}

// Removes the current target's marker and hides the others while the tool is working;
// turnOnTargetMark shows them again.
void ToolAction::removeAndTurnOffTargetMark() {
    auto* lm = LevelManager::instance.get();
    // Equal sizes mean that marker i belongs to target i. Taking one of three targets leaves three
    // targets and two markers, so a second call for it stops here and cannot remove a neighbour's
    // marker. Once removeFromTargets has run, the lists match again at two each.
    if (!lm || lm->listAim.size() != lm->listTarget.size()) return;
    auto& targets = lm->listTarget;
    auto it = std::find_if(targets.begin(), targets.end(),
                           [&](const Ref<SceneObject>& r) { return r && r.get() == currentTarget.get(); });
    // A target that is not in the list has no marker to take: the markers stay as they are.
    if (!currentTarget || it == targets.end()) return;
    const auto i = size_t(it - targets.begin());
    // An empty marker slot has nothing to destroy, but it is still erased below to keep the order
    // of the two lists the same.
    if (SceneObject* aim = lm->listAim[i].get()) engine().destroy(aim);
    lm->listAim.erase(lm->listAim.begin() + std::ptrdiff_t(i));
    for (const auto& aim : lm->listAim)
        if (aim) aim->setActive(false);
}

// ---- scratch masks ----

void ToolAction::turnOnScratchCard(ScratchMask* mask, bool restore, float sizePaint,
                                   std::optional<float> sizepoint) {
    // Puts a scratch mask in place of the first target's sprite, either to erase the look or to
    // paint it in. Without a first target nothing changes, not even currentTarget.
    auto* lm = LevelManager::instance.get();
    if (!lm || lm->listTarget.empty() || !lm->listTarget[0]) {
        Log::debug("ToolAction: no first target for the scratch mask");
        return;
    }
    currentTarget = lm->listTarget[0];
    removeAndTurnOffTargetMark();
    // Set before the mask check, so target, marker and point size are updated even on a level
    // without this mask. A brush of 0.7 with no point size given yields 0.35.
    sizePoint = sizepoint ? *sizepoint : sizePaint * 0.5f;
    if (!mask) {
        Log::debug(std::string("ToolAction: the level has no ") + (restore ? "restore" : "erase") +
                   " scratch mask");
        return;
    }
    SceneObject& maskNode = mask->owner();
    // The same mask node is used for one target after another, so surface, brush, order, position
    // and mode are set again on each call.
    maskNode.setActive(true);
    // A target without a SpriteView gives the mask a null surface, and the mask keeps its earlier
    // sorting order.
    auto* view = currentTarget->getComponent<SpriteView>();
    mask->setSurface(view ? view->sprite : nullptr);
    mask->setBrushSize(sizePaint);
    if (view) mask->sortingOrder = view->sortingOrder;
    maskNode.setPosition(currentTarget->position());
    // The mask now draws the target's sprite, and the original underneath would show through
    // wherever the mask is scratched away or not yet painted.
    if (view) view->setVisible(false);
    mask->setInputEnabled(true);
    if (restore) {
        Log::debug("ToolAction: restore scratch mask created");
        Log::debug("ToolAction: restore scratch mask on " + currentTarget->name());
        mask->setMode(ScratchMode::Restore);
        // A drawing tool paints the look in: the surface starts hidden.
        mask->clear();
    } else {
        // The surface is not cleared here, unlike in restore mode.
        mask->setMode(ScratchMode::Erase);
    }
    // The scaler sits on the mask's parent. It runs on each opening, so a custom scale from an
    // earlier call does not carry over to this target.
    if (SceneObject* parent = maskNode.parent())
        if (auto* scaler = parent->getComponent<ScratchCardScaler>()) scaler->setupScratchScale();
}

// A missing level or mask is passed on as null; turnOnScratchCard logs it and stops at the right
// point.
void ToolAction::turnOnScratchCardErase(float sizePaint, std::optional<float> sizepoint) {
    auto* lm = LevelManager::instance.get();
    turnOnScratchCard(lm ? lm->scratchCardManagerErase.get() : nullptr, false, sizePaint, sizepoint);
}

void ToolAction::turnOnScratchCardRestore(float sizePaint, std::optional<float> sizepoint) {
    // The journal entry carries the point size only when the caller gave one, so a derived half
    // size is not recorded. It is added before the target and mask checks, so calls that open no
    // mask are recorded as well.
    std::string entry = "ToolAction.turnOnScratchCardRestore " + TextFormat::floatText(sizePaint);
    if (sizepoint) entry += " " + TextFormat::floatText(*sizepoint);
    CallJournal::add(entry);
    auto* lm = LevelManager::instance.get();
    turnOnScratchCard(lm ? lm->scratchCardManagerRestore.get() : nullptr, true, sizePaint, sizepoint);
}

void ToolAction::turnOnScratchCardErase(float sizePaint, float sizepoint, float scale) {
    // Must come before the custom scale, because opening the mask applies the level's own scale
    // and would overwrite it.
    turnOnScratchCardErase(sizePaint, std::optional<float>(sizepoint));
    auto* lm = LevelManager::instance.get();
    if (!lm || !lm->scratchCardManagerErase) return;
    if (SceneObject* parent = lm->scratchCardManagerErase->owner().parent())
        if (auto* scaler = parent->getComponent<ScratchCardScaler>())
            scaler->setupScratchScale(Vec3{scale, scale, scale});
}

// Works like the erase version with the restore mask: open it first, then replace the level's
// scale with the given one.
void ToolAction::turnOnScratchCardRestore(float sizePaint, float sizepoint, float scale) {
    turnOnScratchCardRestore(sizePaint, std::optional<float>(sizepoint));
    auto* lm = LevelManager::instance.get();
    if (!lm || !lm->scratchCardManagerRestore) return;
    if (SceneObject* parent = lm->scratchCardManagerRestore->owner().parent())
        if (auto* scaler = parent->getComponent<ScratchCardScaler>())
            scaler->setupScratchScale(Vec3{scale, scale, scale});
}

void ToolAction::OnScratchProgressErase(float) {}

// ---- small operations ----

void ToolAction::switchZoom() {
    auto* lm = LevelManager::instance.get();
    if (!lm) return;
    if (lm->zoomType == ZoomType::zoomOut) {
        lm->zoomOut();
    } else if (lm->zoomType == ZoomType::zoomIn) {
        // Once the level is done the view is not zoomed in again.
        if (!lm->levelDone()) lm->zoomIn();
    } else {
        Log::error("Case mising!");
    }
}

// Turns the tool to face its target from either side. For a target at x = 2 the tool has x scale 1
// at 0.8 or less and -1 at 3.2 or more. In between it keeps its side, so it does not flicker while
// it crosses the target. The whole scale is replaced, so another size set on the tool is lost at a
// flip.
void ToolAction::AutoFlip() {
    if (!currentTarget) return;
    const float tx = currentTarget->position().x;
    const float x = owner().position().x;
    if (x <= tx - 1.2f)
        owner().setLocalScale({1, 1, 1});
    else if (x >= tx + 1.2f)
        owner().setLocalScale({-1, 1, 1});
}

// Plays Start a single time, where scissorsOn loops it.
void ToolAction::ScissorsMove() {
    playTool("Start", false);
}

// Passes the cut to the character; without a CharacterBodyPart nothing happens.
void ToolAction::ScissorDone() {
    if (auto* body = CharacterBodyPart::instance.get()) body->HairCut();
}

void ToolAction::playWaterFlowSound() {
    playOneShot("Sound/Tool/WaterMagic/Water_flow");
}

void ToolAction::playSyringeSound() {
    playOneShot("Sound/Tool/Syringe");
}

// Fades the overlay to black over d, runs effect, fades back over d and then runs then. With d =
// 0.5 effect comes after about half a second and then after about one second. Both callbacks may
// be empty.
void ToolAction::fadeThroughBlack(float d, std::function<void()> effect, std::function<void()> then) {
    UiImage* mask = blackMask.get();
    if (!mask) {
        // No overlay in this scene: the change happens at once.
        Log::debug("ToolAction: no black mask; the change happens without the fade");
        // Keeps the order of the faded version, so callers can rely on effect coming before then.
        if (effect) effect();
        if (then) then();
        return;
    }
    // The overlay can be destroyed while a fade is running, so the callbacks hold a Ref and test
    // it before each use.
    Ref<UiImage> m(mask);
    // The node is switched off between fades and must be active before its alpha is animated.
    mask->owner().setActive(true);
    auto getA = [m] { return m ? m->color.a : 0.0f; };
    auto setA = [m](float a) {
        if (m) m->color.a = a;
    };
    // Starts from the overlay's present alpha, which is not reset to 0 first.
    Tween::to<float>(m, getA, setA, 1.0f, d)
        .setEase(Ease::Linear)
        .onComplete([m, d, effect, then, getA, setA] {
            // Runs between the two fades, when the overlay has reached full alpha and covers the
            // change.
            if (effect) effect();
            Tween::to<float>(m, getA, setA, 0.0f, d).setEase(Ease::Linear).onComplete([m, then] {
                // Switched off before then runs, so that then already finds the overlay inactive
                // and may start another fade, which turns it on again.
                if (m) m->owner().setActive(false);
                if (then) then();
            });
        });
}

} // namespace mk
