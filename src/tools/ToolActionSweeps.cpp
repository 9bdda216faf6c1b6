// ToolAction's drag behaviour of the sweeping kinds: the tool is swept over the points of a target
// (its direct children) and each point reached counts towards the step. The counting kinds change a
// point's look and end when every point is counted; the destroying kinds remove the points under a
// scratch mask and end when the target has none left; Applicator, Shower and Mirror have their own
// loops; Scissors follows the points on a path; SkinBrush paints the target in.
#include <algorithm>

#include "character/CharacterBodyPart.h"
#include "character/EffectController.h"
#include "level/LevelManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RigidBody2D.h"
#include "platform/engine/Tween.h"
#include "platform/storage/Log.h"
#include "platform/views/SkeletonView.h"
#include "platform/views/SpriteView.h"
#include "tools/ToolAction.h"
#include "tools/ToolTable.h"

namespace mk {

namespace {

using Drag = void (*)(ToolAction&, const PointerEvent&);

// The edge belongs to the reach: with r = 0.4, a point exactly 0.4 away is within it.
bool within(Vec3 a, Vec3 b, float r) {
    return (a - b).length() <= r;
}

SpriteView* spriteOf(SceneObject& n) {
    return n.getComponent<SpriteView>();
}
SkeletonView* meshOf(SceneObject& n) {
    return n.getComponent<SkeletonView>();
}
bool spriteShown(SceneObject& n) {
    auto* s = spriteOf(n);
    return s && s->visible();
}
bool meshShown(SceneObject& n) {
    auto* m = meshOf(n);
    return m && m->visible;
}
void setSprite(SceneObject& n, bool on) {
    if (auto* s = spriteOf(n)) s->setVisible(on);
}
void setMesh(SceneObject& n, bool on) {
    if (auto* m = meshOf(n)) m->visible = on;
}

// Gives a node's skeleton new data, re-initialised; it plays its first animation when it names none.
void setEffectData(SkeletonView& sk, const SkeletonDataPtr& data, bool loop) {
    // Missing data leaves the skeleton wholly as it was, including its loop flag.
    if (!data) return;
    // The name is chosen before setSkeletonData because that call re-initialises the skeleton. A
    // name that is already set is kept, even when the new data lists other animations first.
    if (sk.animation.empty() && data->animationCount() > 0) sk.animation = data->animations[0].name;
    sk.loop = loop;
    sk.setSkeletonData(data);
}

// Takes a pointer to member so that a caller can name the field it wants while the check for a
// missing controller stays in one place. Without a controller the result is null, which
// setEffectData ignores.
SkeletonDataPtr effectData(SkeletonDataPtr EffectController::*member) {
    auto* fx = EffectController::instance.get();
    return fx ? fx->*member : nullptr;
}
SpritePtr effectSprite(SpritePtr EffectController::*member) {
    auto* fx = EffectController::instance.get();
    return fx ? fx->*member : nullptr;
}

void bubbleSetUp(SceneObject& n) {
    auto* sk = meshOf(n);
    if (!sk) return;
    // Set before the data is looked up, so the skeleton becomes visible even when there is no
    // Bubble data to give it.
    sk->visible = true;
    setEffectData(*sk, effectData(&EffectController::Bubble), true);
}

// Spawns the hair-cut effect without a parent, so it does not move with the tool or the point,
// then resets its rotation and plays its first animation once. Without the prefab nothing happens.
void hairCutAt(ToolAction& t, Vec3 at) {
    auto* fx = EffectController::instance.get();
    if (!fx || !fx->hairCut) return;
    SceneObject* cut = t.engine().instantiate(*fx->hairCut, nullptr, at);
    cut->setRotation(Quat{});
    if (auto* sk = meshOf(*cut); sk && sk->data() && sk->data()->animationCount() > 0)
        sk->setAnimation(0, sk->data()->animations[0].name, false);
}

CharacterBodyPart* body() {
    return CharacterBodyPart::instance.get();
}

// The children of a node, held so that a loop may change the tree under it.
std::vector<Ref<SceneObject>> pointsOf(const SceneObject& target) {
    std::vector<Ref<SceneObject>> out;
    out.reserve(target.childCount());
    for (const auto& c : target.children())
        out.emplace_back(c.get());
    return out;
}

// Ends the step of a sweep that needs no more: the counter, the gesture, the target.
void endStep(ToolAction& t) {
    // finishStep and endDrag run while currentTarget is still set; it is cleared last. Completions
    // that must clear the target earlier, such as standardCompletion and skinCompletion, do not
    // use this helper.
    t.finishStep();
    t.endDrag();
    t.currentTarget.reset();
}

// ---- counting sweep ----

struct CountingKind {
    // Reach around the tool's probe. countingSweep also copies it to sizePoint on every drag
    // event.
    float size;
    // Says whether a point is still to be counted. It must turn false once effect has run on the
    // point, or the same point would be counted again on the next drag event.
    bool (*test)(SceneObject& p);
    // Has to raise countPoint by one itself and change the state that test reads; the sweep does
    // neither.
    void (*effect)(ToolAction& t, SceneObject& p);
    void (*complete)(ToolAction& t);
    // Done when every point is counted (child count), else when allPointCount is reached.
    bool countsChildren = true;
    // When set, AutoFlip runs on each drag event, before the target is checked. Only the dryer
    // uses it.
    bool flips = false;
};

// Compares with "at least", so a count that passes the total still ends the step. With five
// children and countsChildren set, it becomes true when countPoint reaches 5. Without a target it
// is false.
bool countingDone(ToolAction& t, const CountingKind& k) {
    if (!t.currentTarget) return false;
    const int total = k.countsChildren ? int(t.currentTarget->childCount()) : t.allPointCount;
    return t.countPoint >= total;
}

// Runs once per drag event: points in reach that pass the kind's test get its effect, and the
// kind's complete is called as soon as the total is met.
void countingSweep(ToolAction& t, const CountingKind& k) {
    t.sizePoint = k.size;
    if (k.flips) t.AutoFlip();
    if (!t.currentTarget) return;
    // A target without points to count ends at once rather than leaving the step stuck.
    if (!k.countsChildren && countingDone(t, k)) {
        k.complete(t);
        return;
    }
    if (t.currentTarget->childCount() == 0) return;
    // Read once, so that all points of this event are measured from the same place. The destroying
    // sweeps measure from the owner's position instead.
    const Vec3 from = t.probe();
    for (const Ref<SceneObject>& p : pointsOf(*t.currentTarget)) {
        // An effect or completion may clear the target, after which the held points no longer
        // belong to a running step.
        if (!p || !t.currentTarget) break;
        if (!within(p->position(), from, k.size) || !k.test(*p)) continue;
        k.effect(t, *p);
        // Checked after each point rather than after the loop, so that complete runs once and no
        // later point is touched after it.
        if (countingDone(t, k)) {
            k.complete(t);
            break;
        }
    }
}

void brushTeethPoint(ToolAction& t, SceneObject& p) {
    // Bubbles start only on children whose skeleton is not showing yet, so one already playing is
    // not restarted.
    for (const Ref<SceneObject>& c : pointsOf(p))
        if (c && !meshShown(*c)) bubbleSetUp(*c);
    ++t.countPoint;
    t.playSoundEffectPreventInterrupt("Sound/Tool/BrushTeeth");
    t.updateTargetCount();
    t.playTool("IdleNoBrush", false);
    // This is the mark that the point is counted: spriteHidden rejects it from now on.
    setSprite(p, true);
}
void brushTeethDone(ToolAction& t) {
    Ref<ToolAction> self(&t);
    // Held separately because the callbacks run later, when currentTarget may have changed. During
    // the wait it stays set, but the counted points fail spriteHidden, so further strokes cannot
    // complete the step again.
    Ref<SceneObject> target = t.currentTarget;
    t.fadeThroughBlack(
        1.0f,
        [target] {
            if (target)
                for (const auto& p : target->children())
                    for (const auto& c : p->children())
                        setMesh(*c, false);
            if (auto* b = body()) b->BrushTeeth();
            // Cleared in the first callback, ahead of the endStep in the second, so the step
            // finishes with no targets left in the list.
            if (auto* lm = LevelManager::instance.get()) lm->listTarget.clear();
        },
        [self] {
            if (!self) return;
            // Turns the tool back to zero rotation over half a second while the step ends.
            Tween::rotate(Ref<SceneObject>(self->node()), Vec3{0, 0, 0}, 0.5f);
            endStep(*self);
        });
}

void combPoint(ToolAction& t, SceneObject& p) {
    for (const Ref<SceneObject>& c : pointsOf(p)) {
        if (!c) continue;
        // The children carry the bubbles and the point carries the look that is combed away.
        // Hiding the point's own skeleton at the end makes meshIsShown reject it.
        setMesh(*c, true);
        // Set on each child's skeleton to fix where the bubbles are drawn among the other views.
        if (auto* m = meshOf(*c)) m->sortingOrder = 50;
        bubbleSetUp(*c);
    }
    ++t.countPoint;
    t.playSoundEffectPreventInterrupt("Sound/Tool/Brush");
    t.updateTargetCount();
    setMesh(p, false);
}

void shampooPoint(ToolAction& t, SceneObject& p) {
    t.playTool("Start", false);
    t.playOneShot("Sound/Tool/Shampoo");
    ++t.countPoint;
    t.updateTargetCount();
    if (auto* m = meshOf(p)) {
        m->visible = true;
        // Passes the skeleton's own loop flag back in, so the gel data replaces the picture
        // without changing how it loops.
        setEffectData(*m, effectData(&EffectController::ShampooGel), m->loop);
    }
}

// A node without a SpriteView is not an empty sprite: it fails the test and is never counted.
bool emptySprite(SceneObject& p) {
    auto* s = spriteOf(p);
    return s && !s->hasSprite();
}
void cleaningWaterPoint(ToolAction& t, SceneObject& p) {
    t.playTool("Start", false);
    t.playOneShot("Sound/Tool/Shampoo");
    ++t.countPoint;
    t.updateTargetCount();
    // Giving the point a picture is also what stops emptySprite from accepting it again.
    if (auto* s = spriteOf(p)) s->setSprite(effectSprite(&EffectController::BeautyCleanWater));
}
void cleaningWaterDone(ToolAction& t) {
    if (auto* b = body()) b->BeautyCleanWater();
    endStep(t);
}

// Accepts a spot with no picture as well as one with some other picture, so concealer can go over
// authored spots. Shaving cream uses emptySprite and takes only blank ones.
bool notCream(SceneObject& p) {
    auto* s = spriteOf(p);
    return s && s->sprite != effectSprite(&EffectController::Cream);
}
// Shared by concealer and shaving cream, which differ in sound, reach, test and completion but dab
// the same Cream sprite.
void creamPoint(ToolAction& t, SceneObject& p, const char* sound) {
    t.playTool("Start", false);
    t.playSoundEffectPreventInterrupt(sound);
    ++t.countPoint;
    t.updateTargetCount();
    if (auto* s = spriteOf(p)) s->setSprite(effectSprite(&EffectController::Cream));
}
void concealerPoint(ToolAction& t, SceneObject& p) {
    creamPoint(t, p, "Sound/Tool/Concealer");
}
// The cream dabbed on every spot sets into the concealer look, the look the finished step keeps
// (and shows when the level is entered again).
void concealerDone(ToolAction& t) {
    t.AddConcealerDone();
    endStep(t);
}
void shavingCreamPoint(ToolAction& t, SceneObject& p) {
    creamPoint(t, p, "Sound/Tool/Shampoo");
}
void shavingCreamDone(ToolAction& t) {
    if (auto* b = body()) b->ShavingCream();
    endStep(t);
}

void shavePoint(ToolAction& t, SceneObject& p) {
    ++t.countPoint;
    t.playSoundEffectPreventInterrupt("Sound/Tool/Applicator");
    t.updateTargetCount();
    // Hiding the point is both the visible result and the record that it has been counted, as the
    // kind tests for a shown sprite.
    setSprite(p, false);
}
void shaveDone(ToolAction& t) {
    if (auto* b = body()) b->Shave();
    endStep(t);
}

void dryerPoint(ToolAction& t, SceneObject& p) {
    ++t.countPoint;
    t.updateTargetCount();
    setMesh(p, false);
}
void dryerDone(ToolAction& t) {
    Ref<ToolAction> self(&t);
    // The hair changes in the first callback and the step ends in the second. The body part is
    // looked up when the callback runs, not captured, and self is checked because the ToolAction
    // may be gone by then.
    t.fadeThroughBlack(
        1.0f,
        [] {
            if (auto* b = body()) b->DryHairDone();
        },
        [self] {
            if (self) endStep(*self);
        });
}

void scissors2Point(ToolAction& t, SceneObject& p) {
    ++t.countPoint;
    t.updateTargetCount();
    setSprite(p, false);
    hairCutAt(t, p.position());
}

// Not the opposite of spriteShown: a node without a SpriteView fails both tests and so is never
// counted. meshIsHidden and meshShown relate in the same way for skeletons.
bool spriteHidden(SceneObject& p) {
    auto* s = spriteOf(p);
    return s && !s->visible();
}
void scissors3Point(ToolAction& t, SceneObject& p) {
    ++t.countPoint;
    t.updateTargetCount();
    setSprite(p, true);
    // Child 0 is hidden, and children 1 and 2 are moved by a one-second tween on y. The loop stops
    // at the child count, so a point with two children moves only child 1.
    if (p.childCount() > 0) setSprite(*p.child(0), false);
    for (size_t i = 1; i <= 2 && i < p.childCount(); ++i)
        Tween::moveY(Ref<SceneObject>(p.child(i)), -5.0f, 1.0f);
    hairCutAt(t, p.position());
}
void scissors3Done(ToolAction& t) {
    if (auto* b = body(); b && b->hair && b->hair->childCount() > 0) {
        SceneObject* cut = b->hair->child(0);
        // The strand to drop and the look to show are authored; a character without them keeps its hair.
        if (cut->childCount() > 0) t.engine().destroy(cut->child(0));
        // The index is still 1 after the destroy above, since a destroyed node remains in its
        // parent's child list for the rest of the frame.
        if (cut->childCount() > 1) setSprite(*cut->child(1), true);
    }
    endStep(t);
}

void simpleDone(ToolAction& t) {
    endStep(t);
}

bool spriteIsShown(SceneObject& p) {
    return spriteShown(p);
}
bool meshIsShown(SceneObject& p) {
    return meshShown(p);
}
bool meshIsHidden(SceneObject& p) {
    auto* m = meshOf(p);
    return m && !m->visible;
}

// Each row gives reach, test, effect and completion, and the test must match what the effect
// changes. Here a hidden sprite is shown, so the pair is spriteHidden with brushTeethPoint.
const CountingKind kBrushTeeth{0.1f, spriteHidden, brushTeethPoint, brushTeethDone};
const CountingKind kShampooComb{0.4f, meshIsShown, combPoint, simpleDone};
const CountingKind kShampoo{0.4f, meshIsHidden, shampooPoint, simpleDone};
// The last value makes this the one kind that ends on allPointCount instead of the child count.
// With allPointCount at 0, the first drag event on a target already completes it, since 0 >= 0.
const CountingKind kCleaningWater{0.4f, emptySprite, cleaningWaterPoint, cleaningWaterDone, false};
const CountingKind kConcealer{0.4f, notCream, concealerPoint, concealerDone};
const CountingKind kShavingCream{0.3f, emptySprite, shavingCreamPoint, shavingCreamDone};
const CountingKind kShave{0.3f, spriteIsShown, shavePoint, shaveDone};
// The two flags are countsChildren and flips; countsChildren is spelled out only because flips
// comes after it.
const CountingKind kDryer{0.7f, meshIsShown, dryerPoint, dryerDone, true, true};
const CountingKind kScissors2{0.4f, spriteIsShown, scissors2Point, simpleDone};
const CountingKind kScissors3{0.4f, spriteHidden, scissors3Point, scissors3Done};

// Makes one function per kind with the signature the table needs. The pointer event is not used:
// the sweep reads the tool's own position.
template <const CountingKind& K> void counting(ToolAction& t, const PointerEvent&) {
    countingSweep(t, K);
}

// ---- destroying sweep ----

struct DestroyingKind {
    // Starts the tool's looping animation on every drag event, even when there is no current
    // target.
    bool startLooping;
    const char* sound;
    void (*complete)(ToolAction& t);
};

// The target's picture is shown first, while currentTarget still points to it. The target is then
// cleared before finishStep, unlike in endStep, and the two mask calls stand on either side of
// finishing, so keep the order.
void standardCompletion(ToolAction& t) {
    if (t.currentTarget) setSprite(*t.currentTarget, true);
    t.deactivateMasks(true, false);
    if (auto* lm = LevelManager::instance.get()) lm->listTarget.clear();
    t.currentTarget.reset();
    t.finishStep();
    t.endDrag();
    t.deactivateMasks(false, true);
}

void skinCompletion(ToolAction& t) {
    // Cleared before the fade starts: later drag events then find no target and return, so the
    // completion cannot run a second time while the fade is under way.
    t.currentTarget.reset();
    t.endDrag();
    Ref<ToolAction> self(&t);
    t.fadeThroughBlack(1.0f, [self] {
        // The character gets its look even if the ToolAction has gone by now; only the rest
        // depends on self.
        if (auto* b = body()) b->SkinDone();
        if (!self) return;
        self->deactivateMasks(true, false);
        if (auto* lm = LevelManager::instance.get()) lm->listTarget.clear();
        self->finishStep();
        self->deactivateMasks(false, true);
    });
}

// Must not rely on currentTarget, because brush2Drag also calls it when there is none.
void brush2Completion(ToolAction& t) {
    if (auto* b = body()) b->Brush2();
    t.deactivateMasks(true, false);
    endStep(t);
}

void destroyingSweep(ToolAction& t, const DestroyingKind& k, bool completesWithoutTarget) {
    if (k.startLooping) t.playTool("Start", true);
    if (!t.currentTarget) {
        if (completesWithoutTarget) k.complete(t);
        return;
    }
    // Completion comes on a later event than the last hit. If the last two points are reached now,
    // they are only marked for destruction and still count as children; a following drag event
    // sees none and completes.
    if (t.currentTarget->childCount() == 0) {
        k.complete(t);
        return;
    }
    // Reach is taken from sizePoint, which this sweep does not set, whereas the counting kinds
    // each bring their own.
    const Vec3 at = t.owner().position();
    for (const Ref<SceneObject>& p : pointsOf(*t.currentTarget)) {
        // A point already destroyed this frame is still a child; it is not counted twice.
        if (!p || p->isDestroyPending() || !within(p->position(), at, t.sizePoint)) continue;
        t.playSoundEffectPreventInterrupt(k.sound);
        t.updateTargetCount();
        t.engine().destroy(p.get());
    }
}

const DestroyingKind kBlusher{false, "Sound/Tool/Pencil", standardCompletion};
const DestroyingKind kEyebrow{false, "Sound/Tool/Eyebrow", standardCompletion};
const DestroyingKind kLiner{false, "Sound/Tool/Pencil", standardCompletion};
const DestroyingKind kLipstick{true, "Sound/Tool/Eyebrow", standardCompletion};
const DestroyingKind kMascara{true, "Sound/Tool/Mascara", standardCompletion};
const DestroyingKind kPencil{false, "Sound/Tool/Pencil", standardCompletion};
// The only destroying kind that completes behind a fade.
const DestroyingKind kSkin{false, "Sound/Tool/Skin", skinCompletion};
const DestroyingKind kBrush2{false, "Sound/Tool/Applicator", brush2Completion};

template <const DestroyingKind& K> void destroying(ToolAction& t, const PointerEvent&) {
    destroyingSweep(t, K, false);
}

// Declared here because the table names it, while its definition needs to come after the kinds and
// reads best beside its latch.
void brush2Drag(ToolAction& t, const PointerEvent&);

// ---- Applicator ----

void collectActive(SceneObject& n, std::vector<Ref<SceneObject>>& out) {
    // An inactive node drops its whole subtree, so points under it cannot be reached.
    if (!n.activeSelf()) return;
    out.emplace_back(&n);
    for (const auto& c : n.children())
        collectActive(*c, out);
}

// Works in two passes: the first destroys scratch points near the tool, the second fades or
// destroys the spots by how many points they have left. Both add to countPoint, so a spot with
// three points contributes four in all.
void applicatorDrag(ToolAction& t, const PointerEvent&) {
    t.sizePoint = 0.5f;
    if (!t.currentTarget) return;
    SceneObject& target = *t.currentTarget;
    if (target.childCount() > 0) {
        const Vec3 at = t.owner().position();
        std::vector<Ref<SceneObject>> nodes;
        collectActive(target, nodes);
        for (const Ref<SceneObject>& n : nodes) {
            // Having no SpriteView is what marks a node as a scratch point. The list also holds
            // the target and its spots, so those need a SpriteView to be passed over here.
            if (!n || n->isDestroyPending() || spriteOf(*n) || !within(n->position(), at, 0.5f)) continue;
            t.engine().destroy(n.get());
            t.playSoundEffectPreventInterrupt("Sound/Tool/Applicator");
            ++t.countPoint;
            t.updateTargetCount();
        }
        for (const Ref<SceneObject>& s : pointsOf(target)) {
            if (!s || s->isDestroyPending()) continue;
            // Points destroyed this frame are still children; the spot fades on a later drag event.
            const size_t left = s->childCount();
            auto* view = spriteOf(*s);
            // A spot with no points left is removed wherever the tool is; distance matters only
            // for the points.
            if (left == 0) {
                t.engine().destroy(s.get());
                ++t.countPoint;
                t.updateTargetCount();
            } else if (view && left <= 3) {
                // Three points left give opacity 1.0, two give 0.65 and one gives 0.3. With more
                // than three the spot keeps the opacity it has.
                view->setAlpha(left == 1 ? 0.3f : left == 2 ? 0.65f : 1.0f);
            }
        }
    }
    // "At least": a count that overshoots (or a target without points) still ends the step.
    if (t.countPoint >= t.allPointCount) {
        // Uses the reference taken from currentTarget, so it has to come before the reset below.
        setSprite(target, false);
        auto* lm = LevelManager::instance.get();
        if (lm && lm->levelName() == "TheNun")
            if (auto* b = body()) {
                if (b->nose && b->nose->childCount() > 0) setSprite(*b->nose->child(0), false);
                if (b->body && b->body->childCount() > 1) setSprite(*b->body->child(1), true);
            }
        t.currentTarget.reset();
        t.finishStep();
        t.endDrag();
        t.deactivateMasks(true, false);
    }
}

// ---- Shower ----

void showerDone(ToolAction& t) {
    endStep(t);
}

// Covers two levels of nodes: the target's children are counted when their hidden skeleton is
// shown with the Pond effect, and their own children are counted when they are set falling.
void showerDrag(ToolAction& t, const PointerEvent&) {
    t.sizePoint = 0.6f;
    if (!t.currentTarget) return;
    t.AutoFlip();
    auto done = [&t] { return t.currentTarget && t.countPoint >= t.allPointCount; };
    // Checked before any counting, so a target whose total is already met ends on this event
    // without a further hit.
    if (done()) {
        showerDone(t);
        return;
    }
    const Vec3 from = t.probe();
    for (const Ref<SceneObject>& z : pointsOf(*t.currentTarget)) {
        if (!z) continue;
        if (within(z->position(), from, 0.6f) && meshIsHidden(*z)) {
            ++t.countPoint;
            t.updateTargetCount();
            if (auto* m = meshOf(*z)) {
                setEffectData(*m, effectData(&EffectController::Pond), m->loop);
                m->visible = true;
            }
        }
        for (const Ref<SceneObject>& d : pointsOf(*z)) {
            // A RigidBody2D doubles as the mark that a drop was counted. It is added just below,
            // so the drop is skipped on later events during the three seconds before it is
            // destroyed. The drop's own distance decides, not that of its parent.
            if (!d || d->getComponent<RigidBody2D>() || !within(d->position(), from, 0.6f)) continue;
            d->addComponent<RigidBody2D>()->gravityScale = 0.35f;
            t.engine().destroy(d.get(), 3.0f);
            // A drop counts for itself and each of its children: with two children it adds 3. The
            // target count is updated once per unit, not once per drop.
            for (size_t i = 0; i < d->childCount() + 1; ++i) {
                ++t.countPoint;
                t.updateTargetCount();
            }
        }
        // Tested after each zone, not each drop, so the count may pass the total by then; the "at
        // least" in done allows for that.
        if (done()) {
            showerDone(t);
            return;
        }
    }
}

// ---- Mirror ----

void mirrorEnd(ToolAction& t) {
    // The mirror glass the tool change attached; a tool without it just ends the step.
    if (t.owner().childCount() > 0) t.engine().destroy(t.owner().child(0));
    endStep(t);
}

// Handles two sorts of point. Those with a skeleton are counted against the child count, while
// those without one take the whole target off the list and end the step when the list is empty.
void mirrorDrag(ToolAction& t, const PointerEvent&) {
    t.sizePoint = 0.3f;
    if (!t.currentTarget || t.currentTarget->childCount() == 0) return;
    const Vec3 at = t.owner().position();
    for (const Ref<SceneObject>& p : pointsOf(*t.currentTarget)) {
        if (!p || !t.currentTarget) break;
        if (!within(p->position(), at, 0.3f)) continue;
        if (auto* sk = meshOf(*p)) {
            // Leaving "Idle" records that the point was counted: once it plays "Start", it is
            // passed over here.
            if (sk->currentAnimation() != "Idle") continue;
            ++t.countPoint;
            t.updateTargetCount();
            sk->setAnimation(0, "Start", true);
            if (int(t.currentTarget->childCount()) <= t.countPoint) {
                mirrorEnd(t);
                break;
            }
        } else {
            ++t.countPoint;
            t.removeFromTargets(t.currentTarget.get());
            t.updateTargetCount();
            // The sprite stops reacting to sprite masks, so it is drawn in full instead of only
            // where the mirror's mask lies.
            if (auto* s = spriteOf(*p)) s->maskInteraction = MaskInteraction::None;
            auto* lm = LevelManager::instance.get();
            // Without a LevelManager there is no list to wait for, so the step ends at once.
            if (!lm || lm->listTarget.empty()) {
                mirrorEnd(t);
                break;
            }
        }
    }
}

// ---- Scissors and SkinBrush ----

void scissorsDrag(ToolAction& t, const PointerEvent& e) {
    // Issued on every drag event, so the tool keeps turning towards 90 degrees for as long as it
    // is dragged.
    Tween::rotate(Ref<SceneObject>(t.node()), Vec3{0, 0, 90}, 0.5f);
    t.ToolAutoDraw("ScissorsMove", 5.0f, "ScissorDone", e, "Sound/Tool/Scissors");
}

void skinBrushDrag(ToolAction& t, const PointerEvent& e) {
    // The name given here must stay the same as the one DrawAlpha passes to cancelInvoke, or the
    // painting job could not be stopped.
    t.ToolDrawMove("Sound/SkinBrush", "DrawAlpha", 0.1f, e);
}

// The drag behaviour of every kind. The target-action kinds are built with their own behaviours.
const ToolTable<Drag> dragBehaviours("ToolAction drag",
                                     {
                                         {ToolName::Applicator, applicatorDrag},
                                         {ToolName::AcneRemoval, toolRowNone},
                                         {ToolName::ShampooComb, counting<kShampooComb>},
                                         {ToolName::BeautyCleaningWater, counting<kCleaningWater>},
                                         {ToolName::BrushTeeth, counting<kBrushTeeth>},
                                         {ToolName::Blusher, destroying<kBlusher>},
                                         {ToolName::Concealer, counting<kConcealer>},
                                         {ToolName::Dryer, counting<kDryer>},
                                         {ToolName::Eyes, toolRowNone},
                                         {ToolName::EyesDrop, toolRowNone},
                                         {ToolName::EyebrowPencil, destroying<kEyebrow>},
                                         {ToolName::EyesPencilLine, destroying<kLiner>},
                                         {ToolName::Ear, toolRowNone},
                                         {ToolName::Hair, toolRowNone},
                                         {ToolName::HairWarmer, toolRowNone},
                                         {ToolName::Lips, toolRowNone},
                                         {ToolName::Lipstick, destroying<kLipstick>},
                                         {ToolName::Mascara, destroying<kMascara>},
                                         {ToolName::Mirror, mirrorDrag},
                                         {ToolName::Nose, toolRowNone},
                                         {ToolName::Shampoo, counting<kShampoo>},
                                         {ToolName::Shower, showerDrag},
                                         {ToolName::Pencil, destroying<kPencil>},
                                         {ToolName::Scissors, scissorsDrag},
                                         {ToolName::ShavingCream, counting<kShavingCream>},
                                         {ToolName::Shave, counting<kShave>},
                                         {ToolName::SkinBrush, skinBrushDrag},
                                         {ToolName::Skin, destroying<kSkin>},
                                         {ToolName::Toothpaste, toolRowNone},
                                         {ToolName::Tweezers, toolRowNone},
                                         {ToolName::WaterMagic, toolRowNone},
                                         {ToolName::Brush2, brush2Drag},
                                         {ToolName::Needle, toolRowNone},
                                         {ToolName::Mask, toolRowNone},
                                         {ToolName::AmuletPaper, toolRowNone},
                                         {ToolName::JossStick, toolRowNone},
                                         {ToolName::Hat, toolRowNone},
                                         {ToolName::Brooch, toolRowNone},
                                         {ToolName::Brush3, toolRowNone},
                                         {ToolName::Hook, toolRowNone},
                                         {ToolName::Racket, toolRowNone},
                                         {ToolName::Scissors2, counting<kScissors2>},
                                         {ToolName::Knife, toolRowNone},
                                         {ToolName::Syringe, toolRowNone},
                                         {ToolName::Scissors3, counting<kScissors3>},
                                         {ToolName::Syringe2, toolRowNone},
                                     });

// Brush2 also completes without a target, but only once for its step: a later drag before the next
// tool is loaded finds the latch set.
void brush2Drag(ToolAction& t, const PointerEvent&) {
    // Both cases go through the latch, so the completion inside destroyingSweep is not reached
    // from here: the sweep below runs only when the target still has children.
    if (!t.currentTarget || t.currentTarget->childCount() == 0) {
        if (t.brush2Done) return;
        // Set before completing, so a drag arriving from within the completion would already find
        // it.
        t.brush2Done = true;
        kBrush2.complete(t);
        return;
    }
    destroyingSweep(t, kBrush2, false);
}

} // namespace

// Behaviours bound to a target come first, and a true result means the event is used up. Otherwise
// the row of the current tool runs; kinds with toolRowNone do nothing on a drag.
void ToolAction::dragBehaviour(const PointerEvent& e) {
    if (targetBehaviour(e)) return;
    if (const Drag* d = dragBehaviours.find(toolName())) (*d)(*this, e);
}

// Clears what belongs to the previous tool: the Brush2 latch, and the painting job together with
// the target it was started for.
void ToolAction::onToolChanged() {
    brush2Done = false;
    if (!drawJob_.empty()) cancelInvoke(drawJob_);
    drawJobTarget_.reset();
}

void ToolAction::DrawAlpha() {
    // One tick of the brush: while the player strokes over the target its alpha rises; a finger held
    // still paints nothing. When the target is opaque it is finished.
    SceneObject* target = currentTarget.get();
    // The job is tied to the target it was started on. If the current target is gone or has
    // changed, the job stops itself rather than paint another object.
    if (!target || target != drawJobTarget_.get()) {
        cancelInvoke("DrawAlpha");
        return;
    }
    auto* view = target->getComponent<SpriteView>();
    if (!view) {
        cancelInvoke("DrawAlpha");
        return;
    }
    const Vec3 at = owner().position();
    // Needs a pressed pointer and a move of at least 0.02 since the last tick. The position is
    // stored on every tick, pressed or not, so a slow drift does not add up to a stroke.
    const bool stroking = engine().pointer().isPressed() && (at - lastDrawPos_).length() >= 0.02f;
    lastDrawPos_ = at;
    // Each stroking tick adds 0.1, so a target starting at 0 takes about ten of them. The cap
    // keeps the last step from going over: 0.95 becomes 1, not 1.05.
    if (stroking) view->setAlpha(std::min(1.0f, view->alpha() + 0.1f));
    if (view->alpha() < 1) return;
    cancelInvoke("DrawAlpha");
    drawJobTarget_.reset();
    stopSoundEffect();
    updateTargetCount();
    // Uses the raw pointer taken at the top, so it comes before currentTarget is cleared.
    removeFromTargets(target);
    currentTarget.reset();
    auto* lm = LevelManager::instance.get();
    // The brow look and the end of the step wait for the last target. While others remain, only
    // the target mark is turned on again for the player to go on.
    if (lm && lm->listTarget.empty()) {
        if (auto* b = body()) b->EyeBrow();
        finishStep();
        endDrag();
    } else {
        turnOnTargetMark();
    }
}

} // namespace mk
