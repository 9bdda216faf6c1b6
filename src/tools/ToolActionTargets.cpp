// ToolAction's drag behaviour of the target-action kinds: the item kinds snap a chosen item onto a slot;
// the approach kinds move onto one target at a time and play a scripted action on it (brush, pick, cut,
// inject); the single-approach kinds (EyesDrop, HairWarmer, Mask, WaterMagic, JossStick) take the first
// target in range and end their step in their last callback.
//
// Every chain outlives the gesture that started it, so each callback holds checked handles: when the
// tool or the target is gone (destroyed, or the scene was left) the chain ends quietly.
#include "character/CharacterBodyPart.h"
#include "character/EffectController.h"
#include "level/LevelManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RigidBody2D.h"
#include "platform/engine/Tween.h"
#include "platform/storage/Log.h"
#include "platform/views/SkeletonView.h"
#include "platform/views/SpriteView.h"
#include "platform/views/UiImage.h"
#include "tools/ToolAction.h"
#include "tools/ToolController.h"
#include "tools/ToolTable.h"
#include "ui/SelfDestroy.h"

namespace mk {

namespace {

using Drag = void (*)(ToolAction&, const PointerEvent&);
using Self = Ref<ToolAction>;
using Node = Ref<SceneObject>;

// Without a level manager the name is empty, so none of the level comparisons below match and the
// chains take their general branch.
std::string level() {
    return LevelManager::instance ? LevelManager::instance->levelName() : std::string();
}
bool contains(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}
SpriteView* spriteOf(SceneObject* n) {
    return n ? n->getComponent<SpriteView>() : nullptr;
}
SkeletonView* meshOf(SceneObject* n) {
    return n ? n->getComponent<SkeletonView>() : nullptr;
}
void setSprite(SceneObject* n, bool on) {
    if (auto* s = spriteOf(n)) s->setVisible(on);
}
// Gives null for a missing node as well as for an index past the end, so callers can pass the
// result straight to setSprite or spriteOf, which accept null.
SceneObject* childAt(SceneObject* n, size_t i) {
    return n && i < n->childCount() ? n->child(i) : nullptr;
}
CharacterBodyPart* body() {
    return CharacterBodyPart::instance.get();
}
// The tweens animate the node through this handle, while the callbacks hold a separate Self to the
// component. A chain needs both: one to move the tool, the other to find its state again later.
Node self(ToolAction& t) {
    return Node(t.node());
}
// The box acts as the tool's on/off switch. A chain turns it off when it starts, so a path that
// ends a chain has to turn it back on for the tool to be usable again.
void boxOn(ToolAction& t, bool on) {
    if (t.box) t.box->boxEnabled = on;
}
// A missing level manager counts as no targets left, so the callers then end the step rather than
// wait for targets that cannot come.
bool targetsLeft() {
    auto* lm = LevelManager::instance.get();
    return lm && !lm->listTarget.empty();
}

// Fades a node's sprite alpha; a node without a sprite (or gone) gives no tween, and then `done` runs
// at once so the chain goes on.
Tween fadeSprite(SceneObject* n, float to, float d, std::function<void()> done = {}) {
    SpriteView* view = spriteOf(n);
    if (!view) {
        // This runs inside the call, before the caller can chain setDelay onto the returned tween.
        // A caller that counts on the delay gets `done` immediately when the node has no sprite.
        if (done) done();
        return {};
    }
    // The getter and setter hold a checked handle because the sprite can be destroyed in mid-fade.
    // The getter then reads 0 and the setter does nothing.
    Ref<SpriteView> v(view);
    Tween tw = Tween::to<float>(
        v, [v] { return v ? v->alpha() : 0.0f; },
        [v](float a) {
            if (v) v->setAlpha(a);
        },
        to, d);
    if (done) tw.onComplete(std::move(done));
    return tw;
}

// A one-second rotation shake with strength `s` on all three axes and randomness `r`. The approach
// kinds use it as their clock: work hung on its start runs alongside it, and its completion moves
// the chain on after one second.
Tween shakeRot(ToolAction& t, float s, float r) {
    ShakeOptions o;
    o.vibrato = 2;
    o.randomness = r;
    o.fadeOut = true;
    o.fullRandomness = true;
    return Tween::shakeRotation(self(t), 1.0f, Vec3{s, s, s}, o);
}

// The controller's start position is where carried targets are taken and dropped. Without a
// controller or a start node the tool's own resting position stands in, so the carry still has a
// destination.
Vec3 startPoint(ToolAction& t) {
    auto* tc = ToolController::instance.get();
    return tc && tc->startPos ? tc->startPos->position() : t.readyPos;
}

// Both tweens start together and nothing waits for them: the rotation is level after 0.5 s while
// the move takes 1 s. Callers may therefore finish the step while the tool is still travelling.
void backToRest(ToolAction& t) {
    Tween::rotate(self(t), Vec3{0, 0, 0}, 0.5f);
    Tween::move(self(t), t.readyPos, 1.0f);
}

// The target is done with: the step ends when it was the last one.
void finishTarget(ToolAction& t) {
    // The removal reads the current target, so it has to come before the reset below, and also
    // before targetsLeft, which looks at the shortened list. With two targets, the first call
    // leaves one and the drag goes on; the second leaves none and ends the step.
    t.removeFromTargets(t.currentTarget.get());
    t.stopSoundEffect();
    boxOn(t, true);
    t.currentTarget.reset();
    t.updateTargetCount();
    // While targets remain, the tool is not sent to rest. It stays where it worked, with its box
    // on, ready for the next approach.
    if (!targetsLeft()) {
        backToRest(t);
        t.finishStep();
        t.endDrag();
    }
    t.turnOnTargetMark();
}

// The carried target is destroyed at the start point.
void dropTarget(ToolAction& t, const Node& target, bool count) {
    if (target) t.engine().destroy(target.get());
    // `count` is false when the caller has already updated the count for this target, as syringe
    // does, so that one target is not counted twice.
    if (count) t.updateTargetCount();
    t.removeFromTargets(target.get());
    boxOn(t, true);
    if (!targetsLeft()) {
        t.finishStep();
        t.endDrag();
    }
    t.currentTarget.reset();
    t.turnOnTargetMark();
    // Unlike finishTarget, this sends the tool to rest whether or not targets remain, because a
    // carrying tool has ended up at the start point and not at its resting position.
    backToRest(t);
}

// The tool's own renderer: its skeleton.
int* toolOrder(ToolAction& t) {
    // This points into the live skeleton and is null without one. Callbacks fetch it again instead
    // of capturing it, since the skeleton may be gone by the time they run.
    return t.skeletonAnimation ? &t.skeletonAnimation->sortingOrder : nullptr;
}

// Lets the target draw outside the mask it was placed in, so it stays visible once it is carried
// away. A sprite is looked for first; `reinit` matters only for a skeleton, which is then
// initialised again after its mask setting has changed.
void releaseFromMask(SceneObject* target, bool reinit) {
    if (auto* s = spriteOf(target)) {
        s->maskInteraction = MaskInteraction::None;
    } else if (auto* k = meshOf(target)) {
        k->maskInteraction = MaskInteraction::None;
        if (reinit) k->initialize();
    }
}
// Puts a released target at sorting order 50 so that it is drawn above whatever has a lower order
// while it leaves the face.
void raise(SceneObject* target) {
    if (auto* s = spriteOf(target))
        s->sortingOrder = 50;
    else if (auto* k = meshOf(target))
        k->sortingOrder = 50;
}

// Tool children: Hook, Racket and Tweezers carry one target at a time. A tool that still holds one
// gives the box back instead of leaving the tool disabled for good.
bool holdsChild(ToolAction& t) {
    // Callers turn the box off first and return at once on true, so this branch has to undo that
    // itself: box on, target cleared, marks back. A tool with no children passes without any
    // change.
    if (t.owner().childCount() == 0) return false;
    Log::debug("ToolAction: the tool already holds a child; nothing picked");
    boxOn(t, true);
    t.currentTarget.reset();
    t.turnOnTargetMark();
    return true;
}

// Carries the target to the start point, then drops it.
void carryHome(ToolAction& t, bool idle, bool count) {
    Self s(&t);
    // The target is captured here because currentTarget may be reset or replaced during the 1.5 s
    // move. The drop then concerns the target that was carried, not whichever one is current on
    // arrival.
    Node target = t.currentTarget;
    Tween::move(self(t), startPoint(t), 1.5f).onComplete([s, target, idle, count] {
        if (!s) return;
        if (idle) s->playTool("Idle", false);
        dropTarget(*s, target, count);
    });
}

// ---- approach kinds ----

void brush3(ToolAction& t) {
    boxOn(t, false);
    Self s(&t);
    shakeRot(t, 30, 30)
        .onStart([s] {
            // The start callback checks the target as well as the tool, since either can go
            // between creating the tween and its start. The completion still runs finishTarget, so
            // a vanished target does not hold up the step.
            if (!s || !s->currentTarget) return;
            // The fade lasts one second, the same as the shake it starts with, so the target is
            // invisible by about the time finishTarget takes it off the list. The node is hidden
            // this way and not destroyed.
            fadeSprite(s->currentTarget.get(), 0, 1.0f);
            s->playSoundEffect("Sound/Tool/Pencil");
        })
        .onComplete([s] {
            if (s) finishTarget(*s);
        });
}

void brooch(ToolAction& t) {
    boxOn(t, false);
    Self s(&t);
    shakeRot(t, 30, 30)
        .onStart([s] {
            if (!s || !s->currentTarget) return;
            ToolAction& a = *s;
            SkeletonView* sk = meshOf(a.currentTarget.get());
            // BugTouch works on the tool's currentTarget at the moment the animation ends, not on
            // a captured target. The handle check covers a tool that was destroyed while the
            // animation was still playing.
            auto onDone = [s](TrackEntry& e) {
                if (s) s->BugTouch(e);
            };
            const std::string l = level();
            if (l == "SquidGameDoll") {
                const std::string now = sk ? sk->currentAnimation() : std::string();
                // The idle animation's name selects the matching action: "Acne2" leads to
                // "Acne2_Action". Any other name, including an action already playing, starts
                // nothing. A match also proves that `sk` is not null, because `now` is empty
                // without a skeleton.
                if (now == "Acne1" || now == "Acne2" || now == "Acne3")
                    if (auto e = sk->setAnimation(0, now + "_Action", false)) e->onComplete = onDone;
                // This level leaves here, so neither the general "Touch" animation nor the sounds
                // below apply to it.
                return;
            }
            if (sk)
                if (auto e = sk->setAnimation(0, "Touch", false)) e->onComplete = onDone;
            if (l == "SnowWhite" || l == "Mummy")
                a.playSoundEffect("Sound/Tool/Brooch_Bug");
            else if (l == "Annabelle")
                a.playOneShot("Sound/Tool/Brooch_Acne");
        })
        .onComplete([s] {
            if (s) finishTarget(*s);
        });
}

void hook(ToolAction& t) {
    boxOn(t, false);
    // The check comes after the box was turned off and relies on holdsChild to turn it on again.
    // It must stay ahead of the sound and the shake, or a refused pick would still play them.
    if (holdsChild(t)) return;
    t.playSoundEffect("Sound/Tool/Tweezers");
    Self s(&t);
    shakeRot(t, 45, 45).onComplete([s] {
        if (!s) return;
        ToolAction& a = *s;
        SceneObject* target = a.currentTarget.get();
        // The hook does not parent its target. It frees it from the mask, lifts it to the front,
        // then enables SelfDestroy and gravity so that it falls by itself while the tool goes
        // home. With the target gone, the chain still runs on and ends normally.
        if (target) {
            releaseFromMask(target, false);
            raise(target);
            if (auto* sd = target->getComponent<SelfDestroy>())
                sd->setEnabled(true);
            else
                Log::debug("ToolAction: Hook target " + target->name() + " has no SelfDestroy");
            if (auto* rb = target->getComponent<RigidBody2D>())
                rb->gravityScale = 1;
            else
                Log::debug("ToolAction: Hook target " + target->name() + " has no rigid body");
        }
        a.stopSoundEffect();
        boxOn(a, true);
        carryHome(a, false, true);
    });
}

void racket(ToolAction& t) {
    int* order = toolOrder(t);
    // The tool's own order is remembered before it is changed, and passed by value to the
    // completion, which puts it back. If the tool has the order 30 and the target 12, the tool is
    // drawn at 12 during the shake and returns to 30 afterwards, while the target goes to 50.
    const int before = order ? *order : 0;
    boxOn(t, false);
    if (holdsChild(t)) return;
    SceneObject* target = t.currentTarget.get();
    if (target) {
        // As a child of the tool, the target follows the shake and the way home without tweens of
        // its own. This is also what holdsChild detects on the next pick, until dropTarget
        // destroys the target.
        target->setParent(t.node());
        if (order) {
            if (auto* sp = spriteOf(target))
                *order = sp->sortingOrder;
            else if (auto* k = meshOf(target))
                *order = k->sortingOrder;
        }
        releaseFromMask(target, true);
    }
    t.playSoundEffect("Sound/Tool/Racket");
    Self s(&t);
    shakeRot(t, 45, 45).onComplete([s, before] {
        if (!s) return;
        ToolAction& a = *s;
        releaseFromMask(a.currentTarget.get(), false);
        raise(a.currentTarget.get());
        if (int* o = toolOrder(a)) *o = before;
        a.stopSoundEffect();
        boxOn(a, true);
        carryHome(a, false, true);
    });
}

void tweezers(ToolAction& t) {
    boxOn(t, false);
    if (holdsChild(t)) return;
    if (SceneObject* target = t.currentTarget.get()) {
        // Parenting makes the target follow the tweezers through the shake and the carry. Unlike
        // racket, the tool keeps its own sorting order here.
        target->setParent(t.node());
        releaseFromMask(target, true);
    }
    t.playTool("Start", false);
    t.playSoundEffect("Sound/Tool/Tweezers");
    Self s(&t);
    shakeRot(t, 45, 45).onComplete([s] {
        if (!s) return;
        ToolAction& a = *s;
        releaseFromMask(a.currentTarget.get(), false);
        raise(a.currentTarget.get());
        a.stopSoundEffect();
        boxOn(a, true);
        // The first flag makes carryHome play "Idle" on arrival, which ends the closed pose that
        // "Start" left. The second makes dropTarget update the count, since nothing here has done
        // so yet.
        carryHome(a, true, true);
    });
}

void syringe(ToolAction& t) {
    // The timing runs from this call: the sound at 2.5 s, the fades from 3 s to 7 s, then the 1.5
    // s move home. These numbers depend on one another, so changing one delay shifts the sound
    // against the picture.
    t.invoke("playSyringeSound", 2.5f);
    boxOn(t, false);
    t.playTool("Action", false);
    CharacterBodyPart* b = body();
    SceneObject* face1 = b ? childAt(b->face.get(), 1) : nullptr;
    if (face1) {
        // The face's second child is made visible before its alpha is raised, as a fade on a
        // hidden sprite would not show. It fades in with the same delay and duration as the target
        // fades out, so one seems to turn into the other.
        setSprite(face1, true);
        fadeSprite(face1, 1, 4.0f).setDelay(3.0f);
    }
    Self s(&t);
    // The target is captured for the whole chain, because the steps that follow come many seconds
    // later and must all deal with the same node.
    Node target = t.currentTarget;
    auto whenFaded = [s, target] {
        if (!s) return;
        ToolAction& a = *s;
        a.stopSoundEffect();
        boxOn(a, true);
        // On this level the finished face is forced to full alpha, the mouth changes from its
        // first child to its second, and the target is only hidden for now. On other levels the
        // target is destroyed here, before the tool leaves.
        if (level() == "TheWitch") {
            if (CharacterBodyPart* bp = body()) {
                SceneObject* f = childAt(bp->face.get(), 1);
                setSprite(f, true);
                if (auto* v = spriteOf(f)) v->setAlpha(1);
                setSprite(childAt(bp->mouth.get(), 0), false);
                setSprite(childAt(bp->mouth.get(), 1), true);
            }
            setSprite(target.get(), false);
        } else if (target) {
            a.engine().destroy(target.get());
        }
        a.updateTargetCount();
        a.removeFromTargets(target.get());
        Tween::move(self(a), startPoint(a), 1.5f).onComplete([s, target] {
            if (!s) return;
            s->playTool("Idle", false);
            // The count is already updated, hence false. A target destroyed above is skipped by
            // dropTarget's handle check, while the one that was merely hidden on TheWitch is
            // destroyed at this point.
            dropTarget(*s, target, false);
        });
    };
    // With a sprite, the continuation runs after 3 + 4 = 7 seconds. Without one, fadeSprite calls
    // it during this statement, and the tool heads home straight away.
    fadeSprite(target.get(), 0, 4.0f, whenFaded).setDelay(3.0f);
}

// The black overlay to alpha `to` over d seconds; without an overlay `done` runs at once.
void blackTo(ToolAction& t, float to, float d, std::function<void()> done) {
    UiImage* mask = t.blackMask.get();
    if (!mask) {
        if (done) done();
        return;
    }
    Ref<UiImage> m(mask);
    // The overlay has to be active before it can darken the scene. Fading back to 0 leaves it
    // active, so the caller that clears the screen also switches it off, as syringe2 does in its
    // last callback.
    if (to > 0) mask->owner().setActive(true);
    Tween::to<float>(
        m, [m] { return m ? m->color.a : 0.0f; },
        [m](float a) {
            if (m) m->color.a = a;
        },
        to, d)
        .setEase(Ease::Linear)
        .onComplete(std::move(done));
}

void syringe2(ToolAction& t) {
    t.invoke("playSyringeSound", 2.5f);
    boxOn(t, false);
    t.playTool("Action_Hut", false);
    Self s(&t);
    // With a sprite on the target, the fade ends at 5 s, the screen is black at 5.5 s, the tool is
    // home at 7 s and the picture is back at 7.5 s. This kind ends the step after one target
    // without looking at the list.
    auto whenFaded = [s] {
        if (!s) return;
        ToolAction& a = *s;
        a.stopSoundEffect();
        // Black in; the tool goes home behind it; the effect; black out.
        blackTo(a, 1, 0.5f, [s] {
            if (!s) return;
            Tween::move(self(*s), startPoint(*s), 1.5f).onComplete([s] {
                if (!s) return;
                s->playTool("Idle", false);
                // The character is changed while the overlay is fully black, so the player sees
                // the result and not the switch. Starting the fade-out before this call would
                // expose it.
                if (CharacterBodyPart* b = body()) b->Syringe2();
                blackTo(*s, 0, 0.5f, [s] {
                    if (!s) return;
                    ToolAction& a = *s;
                    boxOn(a, true);
                    a.finishStep();
                    a.endDrag();
                    a.currentTarget.reset();
                    a.turnOnTargetMark();
                    backToRest(a);
                    // The overlay is switched off last, once its alpha has reached 0; doing so
                    // earlier would cut the fade short.
                    if (a.blackMask) a.blackMask->owner().setActive(false);
                });
            });
        });
    };
    fadeSprite(t.currentTarget.get(), 0, 2.0f, whenFaded).setDelay(3.0f);
}

void knife(ToolAction& t) {
    boxOn(t, false);
    int* order = toolOrder(t);
    const int before = order ? *order : 0;
    Node target = t.currentTarget;
    if (!target) return;
    // The target's name decides the side. A left cut turns the knife 180 degrees about y and tilts
    // it by 60, mirroring the -60 tilt used for the others.
    const bool left = contains(target->name(), "Left");
    const Vec3 up = t.owner().position() + Vec3{0, 1, 0};
    // Lift, tilt and shake start together. The tilt ends at 0.5 s, and its stroke waits 0.4 s and
    // takes 0.1 s, so the cut lands at 1.0 s, just as the shake ends and the target begins to
    // fall.
    Tween::move(self(t), up, 0.5f);
    Self s(&t);
    ShakeOptions o;
    o.vibrato = 2;
    o.randomness = 30;
    o.snapping = false;
    o.fadeOut = true;
    Tween::rotateLocal(self(t), left ? Vec3{0, 180, 60} : Vec3{0, 0, -60}, 0.5f)
        .onComplete([s, target, left] {
            if (!s || !target) return;
            ToolAction& a = *s;
            const bool witchSide = level() == "TheWitch" &&
                                   (contains(target->name(), "Left") || contains(target->name(), "Right"));
            // The knife goes one below its target, and the other targets go down by two. If target
            // and neighbour both have 10, the knife gets 9 and the neighbour 8, so the blade lies
            // behind the part it cuts but in front of the rest. Left and right targets on TheWitch
            // leave the knife's order alone.
            if (int* o2 = toolOrder(a); o2 && !witchSide)
                if (auto* sp = spriteOf(target.get())) *o2 = sp->sortingOrder - 1;
            if (auto* lm = LevelManager::instance.get())
                for (const auto& other : lm->listTarget)
                    if (other && other != target)
                        if (auto* sp = spriteOf(other.get())) sp->sortingOrder -= 2;
            Tween::move(self(a), a.owner().position() + Vec3{0, -2, 0}, 0.1f).setDelay(0.4f).onStart([s] {
                if (s) s->playOneShot("Sound/Tool/Knife");
            });
            Tween::rotateLocal(self(a), left ? Vec3{0, 180, 0} : Vec3{0, 0, 0}, 0.1f).setDelay(0.4f);
            // The target's first child is the mark that the cut leaves. It appears and scales to
            // 0.8 with the same 0.4 s delay as the stroke, so it shows up when the blade comes
            // down.
            if (SceneObject* mark = childAt(target.get(), 0)) {
                setSprite(mark, true);
                Tween::scale(Node(mark), 0.8f, 0.25f).setDelay(0.4f);
                fadeSprite(mark, 1, 1.0f).setDelay(0.4f);
                auto* lm = LevelManager::instance.get();
                CharacterBodyPart* onCharacter =
                    lm && lm->character ? lm->character->getComponent<CharacterBodyPart>() : nullptr;
                // Moving the mark onto the character detaches it from the target, which falls and
                // is destroyed soon after. Left as a child of the target, it would go with it.
                if (onCharacter && onCharacter->faceBlood)
                    mark->setParent(onCharacter->faceBlood.get());
                else
                    Log::debug(
                        "ToolAction: the character has no faceBlood; the Knife mark stays on its target");
            }
        });
    Tween::shakePosition(self(t), 1.0f, Vec3{0.2f, 0.2f, 0.2f}, o).onComplete([s, target, before] {
        if (!s || !target) return;
        // The cut part drops 5 units in 1.5 s, and the cleanup waits for that. The tool is checked
        // again afterwards because it may go during the fall.
        Tween::moveY(target, target->position().y - 5, 1.5f).onComplete([s, target, before] {
            if (!s) return;
            ToolAction& a = *s;
            a.stopSoundEffect();
            boxOn(a, true);
            if (int* o2 = toolOrder(a)) *o2 = before;
            // This undoes the lowering by two made at the cut, with the same filter, so a
            // neighbour at 8 is back at 10. Without it the neighbours would sink further with
            // every cut.
            if (auto* lm = LevelManager::instance.get())
                for (const auto& other : lm->listTarget)
                    if (other && other != target)
                        if (auto* sp = spriteOf(other.get())) sp->sortingOrder += 2;
            if (target) a.engine().destroy(target.get());
            a.updateTargetCount();
            a.removeFromTargets(target.get());
            if (!targetsLeft()) {
                a.finishStep();
                a.endDrag();
                a.currentTarget.reset();
                a.turnOnTargetMark();
                backToRest(a);
            }
        });
    });
}

// The action is a template argument, so each instance is a plain function with the signature the
// table stores. The pointer event is not used: approach kinds work from the tool's position, not
// from the finger's.
template <void (*Action)(ToolAction&)> void approach(ToolAction& t, const PointerEvent&) {
    t.approachTarget(Vec3{0, 0, 0}, 0.25f, Action);
}

// ---- item kinds ----

template <bool Hair, bool Mesh> void item(ToolAction& t, const PointerEvent& e) {
    // `Hair` selects the snap sound and `Mesh` is handed on to ToolSnap. Ear, Nose and Needle use
    // the eyes clip; Hair, Lips and Hat use the hair clip.
    t.ToolSnap(Vec3{0, 0, 0}, e, t.engine().resources().clip(Hair ? "Sound/Tool/Hair" : "Sound/Tool/Eyes"),
               Mesh);
}
// This is not an item<> instance because its last flag depends on the level at run time: false on
// KoreaZombie, true elsewhere. It also uses the hair clip despite being the eyes kind.
void eyes(ToolAction& t, const PointerEvent& e) {
    t.ToolSnap(Vec3{0, 0, 0}, e, t.engine().resources().clip("Sound/Tool/Hair"), level() != "KoreaZombie");
}

// ---- single-approach kinds ----

// The first target within range of `from`, or null.
SceneObject* firstInRange(ToolAction& t, Vec3 from) {
    auto* lm = LevelManager::instance.get();
    if (!lm) return nullptr;
    // List order decides, not distance. With a snap range of 1 and targets at 0.9 and 0.2 in that
    // order, the one at 0.9 is taken. A target exactly at the range counts as reached, and
    // destroyed entries are skipped.
    for (const auto& target : lm->listTarget)
        if (target && (target->position() - from).length() <= t.snapRange) return target.get();
    return nullptr;
}
// The tool's first child (the nozzle of HairWarmer, the face of Mask); the tool itself without one.
Vec3 firstChildPos(ToolAction& t) {
    if (SceneObject* c = childAt(t.node(), 0)) return c->position();
    Log::debug("ToolAction: the tool has no child 0; its own position is used");
    return t.owner().position();
}
void missMarks(ToolAction& t) {
    t.currentTarget.reset();
    t.turnOnTargetMark();
}
// The first target within reach of `from`, with the drag ended, for a tool that takes one target at
// a time; none while it is busy with one, or when none is in reach (the marks come back).
SceneObject* takeFirstInRange(ToolAction& t, Vec3 from) {
    // A set currentTarget is the busy flag of the single-approach kinds. Drag events that arrive
    // while a chain runs stop here, so each kind must store its hit before returning and clear it
    // when the chain is done.
    if (t.currentTarget) return nullptr;
    SceneObject* hit = firstInRange(t, from);
    if (!hit) {
        missMarks(t);
        return nullptr;
    }
    // The drag ends only on a hit; after a miss the player keeps dragging and the next event tries
    // again. The hit is returned without being stored, which is left to the caller.
    t.endDrag();
    return hit;
}
// The quick linear move onto a target; the tool's box is off from its start.
Tween moveOnto(ToolAction& t, Vec3 to) {
    Self s(&t);
    return Tween::move(self(t), to, 0.25f).setEase(Ease::Linear).onStart([s] {
        if (s) boxOn(*s, false);
    });
}

void eyesDrop(ToolAction& t, const PointerEvent&) {
    SceneObject* hit = takeFirstInRange(t, t.owner().position());
    if (!hit) return;
    // The box is shrunk to nothing here instead of being disabled, and gets its size of 2.5 by 5
    // back once the tool is home. The two places belong together.
    if (t.box) t.box->size = Vec2{0, 0};
    Self s(&t);
    Tween::move(self(t), hit->position() + Vec3{0, 0.7f, 0}, 0.25f).setEase(Ease::Linear).onComplete([s] {
        if (!s) return;
        s->playTool("Start", true);
        Tween::rotate(self(*s), Vec3{0, 0, 120}, 1.0f).onComplete([s] {
            if (!s) return;
            ToolAction& a = *s;
            a.playOneShot("Sound/Tool/EyesDrop/Drop");
            // The drop falls from the tool's position at this moment, while it is tilted above the
            // eye, so the effect must start before the tool turns back and leaves.
            if (auto* fx = EffectController::instance.get())
                fx->EyeDropEffect(a.owner().position(), a.currentTarget.get(), 0.55f);
            Tween::rotate(self(a), Vec3{0, 0, 0}, 0.5f).onComplete([s] {
                if (!s) return;
                Tween::move(self(*s), s->readyPos, 1.0f).setEase(Ease::Linear).onComplete([s] {
                    if (!s) return;
                    ToolAction& a = *s;
                    if (a.box) a.box->size = Vec2{2.5f, 5};
                    a.removeFromTargets(a.currentTarget.get());
                    // The list was shortened just above, so this asks about the targets after this
                    // one. If some remain, the zoom switches after half a second and the tool is
                    // free for the next; otherwise the closing sequence runs.
                    if (targetsLeft()) {
                        a.invoke("switchZoom", 0.5f);
                    } else {
                        // The tool has just arrived at this same position, so the move serves as a
                        // one-second pause before the eyes change and the step ends.
                        Tween::move(self(a), a.readyPos, 1.0f).onComplete([s] {
                            if (!s) return;
                            if (CharacterBodyPart* b = body()) b->EyeDrop();
                            s->finishStep();
                            s->endDrag();
                            s->currentTarget.reset();
                            s->turnOnTargetMark();
                            Tween::rotate(self(*s), Vec3{0, 0, 0}, 0.5f);
                        });
                    }
                    a.currentTarget.reset();
                    a.turnOnTargetMark();
                });
            });
        });
    });
    // The target is stored after the tween is built because the callbacks read it later: the drop
    // effect needs it about 1.25 s from now. Storing it also blocks a second approach during the
    // next drag events.
    t.currentTarget = Node(hit);
    t.removeAndTurnOffTargetMark();
}

// Both endings of hairWarmer come through here. The target is removed while the handle is still
// set, and the step finishes without checking for further targets.
void hairWarmerEnd(ToolAction& a) {
    boxOn(a, true);
    a.removeFromTargets(a.currentTarget.get());
    a.currentTarget.reset();
    a.turnOnTargetMark();
    a.finishStep();
    a.endDrag();
}

void hairWarmer(ToolAction& t, const PointerEvent&) {
    // Reach is measured from the nozzle, the tool's first child, and not from the tool's centre,
    // so the part that blows must be near the target.
    SceneObject* hit = takeFirstInRange(t, firstChildPos(t));
    if (!hit) return;
    boxOn(t, false);
    Self s(&t);
    Tween::move(self(t), hit->position() + Vec3{0, -0.5f, 0}, 1.0f).onComplete([s] {
        if (!s) return;
        ToolAction& a = *s;
        a.playTool("Start", true);
        a.removeAndTurnOffTargetMark();
        a.playSoundEffect("Sound/Tool/HairWarmer/Action");
        // The completion of this three-second scale is what ends the blowing; the looping
        // animation and its sound run until then.
        Tween::scale(self(a), Vec3{1, 1, 1}, 3.0f).onComplete([s] {
            if (!s) return;
            ToolAction& a = *s;
            const std::string l = level();
            // On these levels the hair changes behind a black screen while the tool goes home, and
            // the step ends when that fade is over. Elsewhere the tool returns in view first, and
            // the change and the end of the step follow on arrival.
            if (l == "Avatar" || l == "Mummy" || l == "Mermaid") {
                a.fadeThroughBlack(
                    1.0f,
                    [s] {
                        if (!s) return;
                        s->stopSoundEffect();
                        s->playTool("Idle", true);
                        s->playOneShot("Sound/Tool/HairWarmer/Off");
                        if (CharacterBodyPart* b = body()) b->HairWarmer();
                        Tween::move(self(*s), s->readyPos, 1.0f);
                    },
                    [s] {
                        if (s) hairWarmerEnd(*s);
                    });
                return;
            }
            a.stopSoundEffect();
            a.playTool("Idle", true);
            a.playOneShot("Sound/Tool/HairWarmer/Off");
            Tween::move(self(a), a.readyPos, 1.0f).onComplete([s] {
                if (!s) return;
                if (CharacterBodyPart* b = body()) b->HairWarmer();
                hairWarmerEnd(*s);
            });
        });
    });
    t.currentTarget = Node(hit);
    t.playOneShot("Sound/Tool/HairWarmer/On");
}

void mask(ToolAction& t, const PointerEvent&) {
    SceneObject* hit = takeFirstInRange(t, firstChildPos(t));
    if (!hit) return;
    Self s(&t);
    moveOnto(t, hit->position() + Vec3{0, 2, 0}).onComplete([s] {
        if (!s) return;
        ToolAction& a = *s;
        a.endDrag();
        // The character's own mask appears in the same callback that hides the tool's skeleton, so
        // the mask seems to pass from the hand to the face. The tool then travels home unseen.
        if (CharacterBodyPart* b = body()) setSprite(b->mask.get(), true);
        if (a.skeletonAnimation) a.skeletonAnimation->visible = false;
        if (level() == "KoreaZombie") a.playOneShot("Sound/Special/KoreaZombie/Transform");
        Tween::move(self(a), a.readyPos, 1.0f).onComplete([s] {
            if (!s) return;
            s->fadeThroughBlack(
                1.0f,
                [] {
                    if (CharacterBodyPart* b = body()) b->Mask();
                    // Wearing the mask settles every target at once, so the whole list is emptied
                    // instead of removing the current one.
                    if (auto* lm = LevelManager::instance.get()) lm->listTarget.clear();
                },
                [s] {
                    if (!s) return;
                    ToolAction& a = *s;
                    boxOn(a, true);
                    a.currentTarget.reset();
                    a.turnOnTargetMark();
                    // The tool becomes visible again only now, back at its resting position, so
                    // the player never sees a second mask on the way home.
                    if (a.skeletonAnimation) a.skeletonAnimation->visible = true;
                    a.finishStep();
                });
        });
    });
    t.currentTarget = Node(hit);
    t.removeAndTurnOffTargetMark();
}

// WaterMagic and JossStick: onto the target, then the tool's "Start" ends in the kind's callback.
void startThen(ToolAction& t, void (ToolAction::*callback)(TrackEntry&), const char* sound) {
    t.endDrag();
    Self s(&t);
    // The entry is null without a skeleton and also when setAnimation yields none, and both cases
    // lead to the fallback. The step depends on the callback being run, whichever way it is
    // reached.
    auto entry = t.skeletonAnimation ? t.skeletonAnimation->setAnimation(0, "Start", false) : nullptr;
    if (entry) {
        entry->onComplete = [s, callback](TrackEntry& e) {
            if (s) ((*s).*callback)(e);
        };
    } else {
        // Without the animation the chain still ends the step.
        Log::debug("ToolAction: the tool has no \"Start\" animation; its callback runs at once");
        // An empty entry is enough because both callbacks used here, DrinkHolyWater and
        // JossStickFire, ignore their parameter. A callback that reads it would need a real one.
        TrackEntry none;
        ((t).*callback)(none);
    }
    if (sound) t.playOneShot(sound);
}

void waterMagic(ToolAction& t, const PointerEvent&) {
    SceneObject* hit = takeFirstInRange(t, t.owner().position());
    if (!hit) return;
    // The mouth opens as the tool sets off, so it is ready when the water arrives. DrinkHolyWater
    // deactivates it again after the tool has gone home.
    if (CharacterBodyPart* b = body(); b && b->mouthOpen) {
        b->mouthOpen->setActive(true);
        setSprite(b->mouthOpen.get(), true);
    }
    t.playOneShot("Sound/Tool/WaterMagic/Twist");
    t.invoke("playWaterFlowSound", 4.3f);
    Self s(&t);
    moveOnto(t, hit->position()).onComplete([s] {
        if (s) startThen(*s, &ToolAction::DrinkHolyWater, nullptr);
    });
    // Storing the target keeps later drag events from starting a second pour; DrinkHolyWater
    // clears it at the end of its fade.
    t.currentTarget = Node(hit);
    t.removeAndTurnOffTargetMark();
}

void jossStick(ToolAction& t, const PointerEvent&) {
    SceneObject* hit = takeFirstInRange(t, t.owner().position());
    if (!hit) return;
    Self s(&t);
    // The sound is passed along so that it starts with the animation on arrival and not with the
    // 0.25 s move.
    moveOnto(t, hit->position()).onComplete([s] {
        if (s) startThen(*s, &ToolAction::JossStickFire, "Sound/Tool/JossStick");
    });
    t.currentTarget = Node(hit);
    t.removeAndTurnOffTargetMark();
}

// The drag behaviour of the target-action kinds; the sweeping kinds have theirs in ToolActionSweeps.cpp.
const ToolTable<Drag> targetBehaviours("ToolAction target drag",
                                       {
                                           {ToolName::Applicator, toolRowNone},
                                           {ToolName::AcneRemoval, toolRowNone},
                                           {ToolName::ShampooComb, toolRowNone},
                                           {ToolName::BeautyCleaningWater, toolRowNone},
                                           {ToolName::BrushTeeth, toolRowNone},
                                           {ToolName::Blusher, toolRowNone},
                                           {ToolName::Concealer, toolRowNone},
                                           {ToolName::Dryer, toolRowNone},
                                           {ToolName::Eyes, eyes},
                                           {ToolName::EyesDrop, eyesDrop},
                                           {ToolName::EyebrowPencil, toolRowNone},
                                           {ToolName::EyesPencilLine, toolRowNone},
                                           {ToolName::Ear, item<false, false>},
                                           {ToolName::Hair, item<true, false>},
                                           {ToolName::HairWarmer, hairWarmer},
                                           {ToolName::Lips, item<true, false>},
                                           {ToolName::Lipstick, toolRowNone},
                                           {ToolName::Mascara, toolRowNone},
                                           {ToolName::Mirror, toolRowNone},
                                           {ToolName::Nose, item<false, false>},
                                           {ToolName::Shampoo, toolRowNone},
                                           {ToolName::Shower, toolRowNone},
                                           {ToolName::Pencil, toolRowNone},
                                           {ToolName::Scissors, toolRowNone},
                                           {ToolName::ShavingCream, toolRowNone},
                                           {ToolName::Shave, toolRowNone},
                                           {ToolName::SkinBrush, toolRowNone},
                                           {ToolName::Skin, toolRowNone},
                                           {ToolName::Toothpaste, toolRowNone},
                                           {ToolName::Tweezers, approach<tweezers>},
                                           {ToolName::WaterMagic, waterMagic},
                                           {ToolName::Brush2, toolRowNone},
                                           {ToolName::Needle, item<false, true>},
                                           {ToolName::Mask, mask},
                                           {ToolName::AmuletPaper, toolRowNone},
                                           {ToolName::JossStick, jossStick},
                                           {ToolName::Hat, item<true, false>},
                                           {ToolName::Brooch, approach<brooch>},
                                           {ToolName::Brush3, approach<brush3>},
                                           {ToolName::Hook, approach<hook>},
                                           {ToolName::Racket, approach<racket>},
                                           {ToolName::Scissors2, toolRowNone},
                                           {ToolName::Knife, approach<knife>},
                                           {ToolName::Syringe, approach<syringe>},
                                           {ToolName::Scissors3, toolRowNone},
                                           {ToolName::Syringe2, approach<syringe2>},
                                       });

} // namespace

// False tells the caller that no behaviour for this kind was found here. True means that the
// kind's function ran, even if it had no target in reach or was busy.
bool ToolAction::targetBehaviour(const PointerEvent& e) {
    const Drag* d = targetBehaviours.find(toolName());
    if (!d) return false;
    (*d)(*this, e);
    return true;
}

// The target's animation ended (Brooch). The target may be gone or already finished: nothing then.
void ToolAction::BugTouch(TrackEntry&) {
    SceneObject* target = currentTarget.get();
    if (!target) {
        Log::debug("ToolAction.BugTouch: no target left");
        return;
    }
    SkeletonView* sk = meshOf(target);
    SceneObject* first = childAt(target, 0);
    const std::string l = level();
    // The insect's skeleton gives way to the sprite on its first child. SquidGameDoll does the
    // same below, while Annabelle keeps the skeleton visible and plays a further animation on it.
    // On other levels the target is left as it is.
    if (l == "Mummy" || l == "SnowWhite") {
        if (sk) sk->visible = false;
        setSprite(first, true);
    } else if (l == "Annabelle") {
        setSprite(first, true);
        if (sk) sk->setAnimation(0, "Action_3", false);
    } else if (l == "SquidGameDoll") {
        setSprite(first, true);
        if (sk) sk->visible = false;
    }
}

void ToolAction::DrinkHolyWater(TrackEntry&) {
    playOneShot("Sound/Tool/WaterMagic/Drink");
    if (level() == "Avatar") playOneShot("Sound/Special/Avatar/Transform");
    Self s(this);
    Tween::move(self(*this), readyPos, 1.0f).setEase(Ease::Linear).onComplete([s] {
        if (!s) return;
        ToolAction& a = *s;
        if (CharacterBodyPart* b = body(); b && b->mouthOpen) {
            setSprite(b->mouthOpen.get(), true);
            b->mouthOpen->setActive(false);
        }
        boxOn(a, true);
        // The target leaves the list now, but the handle stays set until the fade is over, so
        // takeFirstInRange keeps refusing new targets in between.
        a.removeFromTargets(a.currentTarget.get());
        a.fadeThroughBlack(
            1.0f,
            [] {
                // The character's change is in the first callback and the end of the step in the
                // second, so the step does not finish before the fade has run its course.
                if (CharacterBodyPart* b = body()) b->DrinkHolyWater();
            },
            [s] {
                if (!s) return;
                s->currentTarget.reset();
                s->finishStep();
            });
    });
}

void ToolAction::JossStickFire(TrackEntry&) {
    // The removal needs the handle, which is then kept until the last callback. Until that reset
    // the tool counts as busy and cannot take another target.
    removeFromTargets(currentTarget.get());
    Self s(this);
    fadeThroughBlack(
        1.0f,
        [] {
            if (CharacterBodyPart* b = body()) b->JossStick();
        },
        [s] {
            if (!s) return;
            s->currentTarget.reset();
            s->finishStep();
        });
}

} // namespace mk
