/*
 * Runs a small two-state cycle. neckCrack may turn the head aside, stop the shaking, disable the
 * tool and enable the neck's hit box; a press on that box undoes all of it. Both directions share
 * headTween_, so that one head turn ends before another begins.
 */
#include "character/SpecialBehavior.h"

#include "character/CharacterBehavior.h"
#include "character/CharacterEyes.h"
#include "level/LevelManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/views/SkeletonView.h"
#include "tools/ToolController.h"

namespace mk {

MK_COMPONENT(SpecialBehavior, .field("box", &SpecialBehavior::box)
                                  .field("z", &SpecialBehavior::z)
                                  .invokable("init", &SpecialBehavior::init)
                                  .invokable("normalize", &SpecialBehavior::normalize));

void SpecialBehavior::start() {
    if (box) box->boxEnabled = false;
    // Works by name, so "init" must stay registered as invokable above. For the first half second
    // characterBehavior is empty, which is why the other methods test it.
    invoke("init", 0.5f);
}

void SpecialBehavior::init() {
    if (auto* cb = owner().getComponentInParent<CharacterBehavior>()) {
        characterBehavior = Ref<CharacterBehavior>(cb);
        cb->specialBehavior = Ref<SpecialBehavior>(this);
    }
}

// Hides the tool's skeleton and switches off its hit box but leaves the object active. Without a
// level or a tool nothing changes.
void SpecialBehavior::setToolUsable(bool on) {
    auto* lm = LevelManager::instance.get();
    if (!lm || !lm->tool) return;
    if (auto* sk = lm->tool->getComponent<SkeletonView>()) sk->visible = on;
    if (auto* tc = ToolController::instance.get(); tc && tc->box) tc->box->boxEnabled = on;
}

void SpecialBehavior::neckCrack(int crackRate) {
    auto& rnd = engine().random();
    const int r = rnd.range(0, 100);
    // With crackRate 20 and z = 10015 the limit is 35, so a roll below 35 cracks the neck. With z
    // = 0 it is -9980 and no roll can succeed.
    if (r < crackRate + z - kScoreOffset) {
        x = rnd.range(0, 100) <= 50 ? 1 : -1;
        y = Quat::euler({0, 0, rnd.range(80.0f, 100.0f) * float(x)});
        const float delay = rnd.range(0.2f, 1.0f);
        if (characterBehavior && characterBehavior->head) {
            headTween_.kill();
            headTween_ = Tween::rotateLocal(characterBehavior->head, y.toEuler(), 0.3f);
            headTween_.setEase(Ease::OutElastic).setDelay(delay);
        }
        if (box) box->boxEnabled = true;
        isNeckCracked = true;
        if (characterBehavior) characterBehavior->isShake = false;
        setToolUsable(false);
    }
    // The score is used up by every call, cracked or not, so z must be raised again before a later
    // call can succeed.
    z = 0;
}

void SpecialBehavior::onPointerDown(const PointerEvent&) {
    // The enabled box doubles as the mark of a cracked neck: presses at other times are ignored.
    if (!box || !box->boxEnabled) return;
    // The character's tweens finish at once (the crack turn lands first); the rest of the game's go on.
    headTween_.complete();
    if (characterBehavior) {
        characterBehavior->completeOwnTweens();
        for (auto* eyes : characterBehavior->owner().getComponentsInChildren<CharacterEyes>(true))
            eyes->completeTween();
        if (characterBehavior->head) {
            headTween_ = Tween::rotateLocal(characterBehavior->head, Vec3{0, 0, 0}, 0.5f);
            headTween_.setEase(Ease::OutElastic);
        }
    }
    box->boxEnabled = false;
    isNeckCracked = false;
    if (characterBehavior) characterBehavior->isShake = true;
    setToolUsable(true);
}

// Kills the running turn instead of completing it, so the head goes upright from where it is. The
// hit box, the flags and the tool are not touched.
void SpecialBehavior::normalize() {
    y = Quat{};
    if (characterBehavior && characterBehavior->head) {
        headTween_.kill();
        headTween_ = Tween::rotateLocal(characterBehavior->head, Vec3{0, 0, 0}, 0.3f);
    }
}

} // namespace mk
