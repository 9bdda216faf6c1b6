// ToolAction's movement routines: snapping an item onto a slot, drawing on a target, following a
// target's points, and the approach onto a target.
#include "character/CharacterBodyPart.h"
#include "character/EffectController.h"
#include "level/LevelManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TextFormat.h"
#include "platform/engine/Tween.h"
#include "platform/storage/Log.h"
#include "platform/views/SkeletonView.h"
#include "platform/views/SpriteView.h"
#include "selection/ToolSelectable.h"
#include "tools/ToolAction.h"
#include "tools/ToolProgress.h"
#include "ui/AudioManager.h"

namespace mk {

namespace {

// The first target of the step within range of the tool, or null. The scans stop at the first one,
// so one gesture never starts two chains on two targets.
SceneObject* targetInRange(const ToolAction& t) {
    auto* lm = LevelManager::instance.get();
    if (!lm) return nullptr;
    const Vec3 at = t.owner().position();
    // List order decides, not nearness: with snapRange 1.0 and targets 0.9 and 0.2 away, the one
    // listed earlier is taken. The limit is inclusive, null entries are skipped, and distance runs
    // from the tool itself, not from the pointer.
    for (const auto& target : lm->listTarget)
        if (target && (target->position() - at).length() <= t.snapRange) return target.get();
    return nullptr;
}

// The target in range, or none: then the tool holds no target and the markers show again.
SceneObject* takeTargetInRange(ToolAction& t) {
    // A hit is returned without being stored in currentTarget. Each caller sets it at its own
    // moment, so the `if (currentTarget) return;` guards start to hold at different times.
    SceneObject* hit = targetInRange(t);
    if (!hit) {
        t.currentTarget.reset();
        t.turnOnTargetMark();
    }
    return hit;
}

// Only the drawing of the skeleton is switched; the tool object stays active and its tweens and
// callbacks go on.
void setMeshVisible(ToolAction& t, bool on) {
    if (auto* sk = t.skeletonAnimation.get()) sk->visible = on;
}

// Runs an operation of the tool component by its name; an unknown name does nothing.
void runByName(ToolAction& t, const std::string& name) {
    // The operation is looked up among the type's invokables and runs at once, inside the caller,
    // unlike invoke and invokeRepeating, which schedule it.
    const ComponentType* type = t.type();
    if (!type) return;
    auto it = type->invokables.find(name);
    if (it != type->invokables.end()) it->second(t);
}

} // namespace

// ---- snap ----

void ToolAction::ToolSnap(Vec3 rot, const PointerEvent&, const AudioClipPtr& soundeffect, bool turnOnMesh) {
    // currentTarget is set only when the 0.25 s move lands. Until then it is endDrag that keeps
    // the same gesture from starting a second snap; afterwards this guard does.
    if (currentTarget) return;
    const ToolName kind = toolName();
    // The import is tried on the first call while the latch is open. The latch closes for every
    // kind, also for those that import nothing or when there is no CharacterBodyPart.
    if (!isDataLoaded) {
        setMeshVisible(*this, false);
        if (auto* body = CharacterBodyPart::instance.get()) {
            if (kind == ToolName::Ear) body->importEarSprite();
            if (kind == ToolName::Eyes) body->importEyeSprite();
        }
        isDataLoaded = true;
        Log::debug("Data loaded: " + TextFormat::boolText(isDataLoaded));
    }
    setMeshVisible(*this, turnOnMesh);
    SceneObject* hit = takeTargetInRange(*this);
    if (!hit) return;
    endDrag();
    // The callbacks run after this call has returned, so they hold Refs and test them before use
    // instead of relying on `this` or `hit`.
    Ref<ToolAction> self(this);
    Ref<SceneObject> target(hit);
    Tween::move(Ref<SceneObject>(node()), hit->position(), 0.25f)
        .onComplete([self, target, rot, soundeffect, turnOnMesh, kind] {
            if (!self || !target) return;
            ToolAction& t = *self;
            auto* lm = LevelManager::instance.get();
            ToolSelectable* ts = lm ? lm->toolSelectable.get() : nullptr;
            if (ts) ts->clearCoverImg();
            setMeshVisible(t, false);
            Tween::rotate(Ref<SceneObject>(t.node()), rot, 0.5f);
            t.currentTarget = target;
            t.removeAndTurnOffTargetMark();
            if (auto* view = target->getComponent<SpriteView>()) view->setVisible(true);
            // A slot with exactly one child shows that child's sprite too; with none, or with two
            // or more, the children are left as they are.
            if (target->childCount() == 1)
                if (auto* only = target->child(0)->getComponent<SpriteView>()) only->setVisible(true);
            if (soundeffect)
                if (auto* am = AudioManager::instance.get()) am->playOneShot(soundeffect);
            t.updateTargetCount();
            // The slot must leave the list before the empty test, which asks whether others
            // remain. With two slots, the first snap leaves one and schedules switchZoom; the
            // second leaves none and goes on to the finishing branch.
            t.removeFromTargets(target.get());
            if (lm && !lm->listTarget.empty()) {
                t.invoke("switchZoom", 0.5f);
            } else {
                Tween::rotate(Ref<SceneObject>(t.node()), Vec3{0, 0, 0}, 0.5f);
                auto* body = CharacterBodyPart::instance.get();
                // Nose finishes the step even without a CharacterBodyPart. The kinds in the switch
                // need one, and finish only after their call on it.
                if (kind == ToolName::Nose) {
                    t.finishStep();
                    if (body) body->AddNose();
                } else if (body) {
                    bool finishes = true;
                    switch (kind) {
                    case ToolName::Eyes:
                        body->AddEye();
                        break;
                    case ToolName::Ear:
                        body->AddEar();
                        t.currentTarget.reset();
                        break;
                    case ToolName::Hair:
                        body->AddHair();
                        break;
                    case ToolName::Lips:
                        body->AddLip();
                        break;
                    case ToolName::Needle:
                        body->Needle();
                        break;
                    case ToolName::Hat:
                        body->AddHat();
                        break;
                    default:
                        // A kind not listed above still returns to its ready position, but adds
                        // nothing to lastStep here.
                        finishes = false;
                        break;
                    }
                    if (finishes) t.finishStep();
                }
                if (ts) ts->clearCoverImg();
            }
            // The way home is the same whether or not slots remain. While currentTarget is still
            // held, further ToolSnap calls return early, until the reset at the end of this
            // callback.
            Tween::move(Ref<SceneObject>(t.node()), t.readyPos, 1.0f).onComplete([self, turnOnMesh, kind] {
                if (!self) return;
                ToolAction& t = *self;
                auto* lm = LevelManager::instance.get();
                // The cover image was cleared on landing; it is put back from spriteTemp once the
                // tool is home, if there is one.
                if (ToolSelectable* ts = lm ? lm->toolSelectable.get() : nullptr; ts && ts->spriteTemp)
                    ts->changeCoverImg(ts->spriteTemp);
                if (kind == ToolName::Ear) {
                    // With no target left the tool faces the usual way.
                    const bool left = lm && !lm->listTarget.empty() && lm->listTarget[0] &&
                                      lm->listTarget[0]->name() == "EarLeft";
                    t.owner().setLocalScale(left ? Vec3{-1, 1, 1} : Vec3{1, 1, 1});
                }
                setMeshVisible(t, turnOnMesh);
                t.currentTarget.reset();
                t.turnOnTargetMark();
            });
        });
}

// ---- draw move ----

void ToolAction::ToolDrawMove(const std::string& sound, const std::string& function, float dur,
                              const PointerEvent&) {
    // Taking a target and drawing on it need separate gestures: the drag that comes into range
    // only stores the target and ends. Drawing starts with a later drag, when currentTarget is
    // already set.
    if (!currentTarget) {
        if (SceneObject* hit = targetInRange(*this)) {
            endDrag();
            currentTarget = Ref<SceneObject>(hit);
        } else {
            currentTarget.reset();
            turnOnTargetMark();
        }
        return;
    }
    auto* view = currentTarget->getComponent<SpriteView>();
    // A target that is already opaque, or has no SpriteView, starts neither sound nor job.
    if (!view || view->alpha() >= 1) return;
    playSoundEffect(sound);
    // One repeating job per target: later drag events keep the running one.
    if (drawJobTarget_.get() != currentTarget.get() || !isInvoking(function)) {
        // The earlier job is cancelled by its stored name, since it may be a different operation
        // from `function`; otherwise both would keep repeating. An empty name means no job was
        // started yet.
        if (!drawJob_.empty()) cancelInvoke(drawJob_);
        drawJob_ = function;
        drawJobTarget_ = currentTarget;
        // The position is recorded before the job is scheduled, because its first run is due with
        // no delay and later ones follow every `dur` seconds.
        lastDrawPos_ = owner().position();
        invokeRepeating(function, 0, dur);
    }
    removeAndTurnOffTargetMark();
}

// ---- auto draw and path move ----

void ToolAction::ToolAutoDraw(const std::string& function, float dur, const std::string& doneFunc,
                              const PointerEvent&, const std::string& soundeffect) {
    if (currentTarget) return;
    SceneObject* hit = takeTargetInRange(*this);
    if (!hit) return;
    endDrag();
    // The tool's hit area is off during the 0.25 s move and comes back on landing, before the path
    // begins.
    if (box) box->boxEnabled = false;
    Ref<ToolAction> self(this);
    Ref<SceneObject> target(hit);
    Tween::move(Ref<SceneObject>(node()), hit->position(), 0.25f)
        .setEase(Ease::Linear)
        .onComplete([self, target, function, dur, doneFunc, soundeffect] {
            if (!self) return;
            if (self->box) self->box->boxEnabled = true;
            self->playTool("Start", false);
            self->DOPathMoving(self->currentTarget, function, dur, doneFunc, soundeffect);
        });
    // Set right after the tween is created, not on landing as in ToolSnap, so the guard at the top
    // holds during the move. The landing callback then hands this same field to DOPathMoving.
    currentTarget = target;
    removeAndTurnOffTargetMark();
}

void ToolAction::DOPathMoving(const Ref<SceneObject>& target, const std::string& function, float dur,
                              const std::string& doneFunc, const std::string& soundeffect) {
    // With the target gone there is no path to follow, so the routine goes straight to the closing
    // steps, which release the tool.
    if (!target) {
        CheckMovingComplete(doneFunc);
        return;
    }
    // The children's order is the path's order. Positions are appended, so MovingPath has to be
    // empty on entry; HairDrop relies on index a meaning the same point in both lists.
    for (const auto& child : target->children())
        MovingPath.push_back(child->position());
    const bool scissors = toolName() == ToolName::Scissors;
    Ref<ToolAction> self(this);
    Tween::path(Ref<SceneObject>(node()), MovingPath, dur, PathType::Linear)
        .setEase(Ease::Linear)
        .onStart([self, scissors] {
            // Only the target's own sprite is hidden as the cut starts; the sprites of its points
            // follow one by one through HairDrop.
            if (!self || !scissors || !self->currentTarget) return;
            if (auto* view = self->currentTarget->getComponent<SpriteView>()) view->setVisible(false);
        })
        .onWaypoint([self, function, soundeffect, scissors](int k) {
            // With three points k runs from 0 to 3: `function` runs four times, the first at the
            // start, while HairDrop gets 0, 1 and 2.
            if (!self) return;
            if (!soundeffect.empty()) self->playSoundEffectPreventInterrupt(soundeffect);
            runByName(*self, function);
            // k counts the path points reached: 0 at the start, k when point k - 1 is reached.
            if (scissors && k >= 1) self->HairDrop(k - 1);
        })
        .onComplete([self, doneFunc] {
            if (!self) return;
            // Emptied here so that the next target's path does not begin with this one's points.
            self->MovingPath.clear();
            self->CheckMovingComplete(doneFunc);
        });
}

void ToolAction::CheckMovingComplete(const std::string& doneFunction) {
    stopSoundEffect();
    // The removal needs currentTarget, so it comes before the reset below, and before the empty
    // test that detects the last target.
    removeFromTargets(currentTarget.get());
    auto* lm = LevelManager::instance.get();
    // With three targets, the first two only release the tool where it stands. The third runs the
    // done operation, while currentTarget is still set, then sends the tool home; the step is
    // counted on arrival after 1 s.
    if (lm && lm->listTarget.empty()) {
        runByName(*this, doneFunction);
        Ref<ToolAction> self(this);
        Tween::move(Ref<SceneObject>(node()), readyPos, 1.0f).onComplete([self] {
            if (!self) return;
            if (self->box) self->box->boxEnabled = true;
            self->currentTarget.reset();
            self->finishStep();
            self->turnOnTargetMark();
            Tween::rotate(Ref<SceneObject>(self->node()), Vec3{0, 0, 0}, 0.5f);
        });
    }
    if (box) box->boxEnabled = true;
    currentTarget.reset();
    turnOnTargetMark();
}

void ToolAction::HairDrop(int a) {
    // The point and its place are taken now: by the time the cut falls the tool may have finished
    // the target (the last point of a target is reached as its path ends).
    if (!currentTarget || a < 0 || size_t(a) >= currentTarget->childCount() || size_t(a) >= MovingPath.size())
        return;
    Ref<SceneObject> point(currentTarget->child(size_t(a)));
    const Vec3 at = MovingPath[size_t(a)];
    // On this level the point is still hidden after the delay, but no cut is spawned.
    const bool noCut = LevelManager::instance && LevelManager::instance->levelName() == "TheNun";
    Ref<ToolAction> self(this);
    Tween::delayedCall(
        0.5f,
        [self, point, at, noCut] {
            if (!self) return;
            if (point)
                if (auto* view = point->getComponent<SpriteView>()) view->setVisible(false);
            if (noCut) return;
            auto* fx = EffectController::instance.get();
            if (!fx || !fx->hairCut) return;
            SceneObject* cut = self->engine().instantiate(*fx->hairCut, nullptr, at);
            cut->setRotation(Quat{});
            // The spawned cut plays the first animation in its data once; without animations it
            // simply appears.
            if (auto* sk = cut->getComponent<SkeletonView>();
                sk && sk->data() && sk->data()->animationCount() > 0)
                sk->setAnimation(0, sk->data()->animations[0].name, false);
        },
        false);
}

// ---- approach ----

void ToolAction::approachTarget(Vec3 offset, float duration, std::function<void(ToolAction&)> action) {
    if (currentTarget) return;
    SceneObject* hit = takeTargetInRange(*this);
    if (!hit) return;
    endDrag();
    if (box) box->boxEnabled = false;
    Ref<ToolAction> self(this);
    Ref<SceneObject> target(hit);
    Tween::move(Ref<SceneObject>(node()), hit->position() + offset, duration)
        .setEase(Ease::Linear)
        .onStart([self, target] {
            if (!self) return;
            self->currentTarget = target;
            self->removeAndTurnOffTargetMark();
            if (self->box) self->box->boxEnabled = false;
        })
        .onComplete([self, action] {
            // The action begins with currentTarget held and the box still disabled; this routine
            // restores neither, so both are left to the action and what follows it.
            if (self && action) action(*self);
        });
}

} // namespace mk
