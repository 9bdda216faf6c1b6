/*
 * Turns a target point into a small, length-limited shift of the pupil, measured from a marker
 * object created at start. Each fixed step first moves the pupil toward the current target and
 * only then picks the next one, so a new target takes effect one step later. The tool's last
 * position and a rest timer decide between following the tool and drawing a random point.
 */
#include "character/CharacterEyes.h"

#include <cmath>

#include "level/LevelManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/storage/Log.h"

namespace mk {

MK_COMPONENT(CharacterEyes, .field("eyeCenter", &CharacterEyes::eyeCenter)
                                .field("eyePupil", &CharacterEyes::eyePupil)
                                .field("factor", &CharacterEyes::factor)
                                .field("limit", &CharacterEyes::limit)
                                .field("timeLimit", &CharacterEyes::timeLimit));

namespace {
float sq(Vec3 a) {
    return a.x * a.x + a.y * a.y + a.z * a.z;
}
} // namespace

// Keeps the authored limit, because looking-up mode overwrites limit with 1 and
// changeTargetToRandom needs the old value to restore it.
void CharacterEyes::awake() {
    tempLimit = limit;
}

void CharacterEyes::start() {
    initCenterPosition();
}

// Replaces whatever was authored in eyePupil and eyeCenter with this object and its parent.
// Without a parent no marker is made, and eyeOnTarget then does nothing.
void CharacterEyes::initCenterPosition() {
    eyePupil = Ref<SceneObject>(&owner());
    eyeCenter = Ref<SceneObject>(owner().parent());
    if (eyeCenter) {
        const Vec3 at = owner().childCount() > 0 ? owner().child(0)->position() : owner().position();
        SceneObject* c = engine().createObject("center" + owner().name(), nullptr);
        c->setPosition(at);
        // The marker hangs on the eye centre, not on the pupil, so the pupil's own moves do not
        // shift the point that looks are measured from.
        c->setParent(eyeCenter.get(), true);
        center = Ref<SceneObject>(c);
    } else {
        Log::debug("CharacterEyes: " + owner().name() + " has no eye centre");
    }
    if (auto* lm = LevelManager::instance.get()) tool = lm->tool;
    changeTargetToTool();
}

void CharacterEyes::changeTargetToTool() {
    if (!tool) return;
    target = tool->position();
    lastPositionTool = target;
    // A fresh rest time of 3 to 6 seconds is drawn at every tool movement, so the authored
    // timeLimit holds only until the first call that finds a tool.
    timeLimit = engine().random().range(3.0f, 6.0f);
}

void CharacterEyes::fixedUpdate() {
    eyeOnTarget();
    if (isAgehao) {
        changeTargetToRandom();
        return;
    }
    // The threshold is a squared distance: 1e-10 means the tool moved at least 0.00001 units since
    // the last look.
    if (tool && sq(tool->position() - lastPositionTool) >= 1e-10f) {
        changeTargetToTool();
        time = 0;
    } else {
        time += float(engine().time().fixedDeltaTime);
    }
    if (time >= timeLimit) {
        time = 0;
        changeTargetToRandom();
    }
}

void CharacterEyes::eyeOnTarget() {
    if (!center || !eyePupil || !eyeCenter) return;
    const Vec3 c = center->position();
    const Vec3 d{target.x - c.x, target.y - c.y, 0};
    // An unchanged direction leaves the running tween alone; otherwise it would be killed and
    // restarted on every step.
    if (sq(d - lastPositionTarget) < 1e-10f) return;
    const float k = std::clamp(float(engine().time().fixedDeltaTime) * factor, 0.0f, 1.0f);
    Vec3 offset = d * (k * factor);
    const float len = std::sqrt(sq(offset));
    // Shortens the offset to limit but keeps its direction. With a step of 0.02 s, factor 1 and
    // limit 0.085, a target 3 units away gives 0.06 and stays, while one 5 units away gives 0.1
    // and is cut to 0.085.
    if (len > limit && len > 0) offset = offset * (limit / len);
    const Vec3 centreLocal = eyeCenter->localPosition();
    distance = std::sqrt(sq(eyePupil->localPosition() - (offset + centreLocal)));
    // The pupil's parent is the eye centre, so the goal is the offset itself.
    const Vec3 goal = offset + centreLocal - eyeCenter->localPosition();
    tween_.kill();
    tween_ = Tween::moveLocal(eyePupil, goal, distance / 10);
    lastPositionTarget = d;
}

void CharacterEyes::changeTargetToRandom() {
    auto& rnd = engine().random();
    if (isAgehao) {
        limit = 1;
        target = {rnd.range(-0.5f, 0.5f), rnd.range(4.0f, 5.0f), 0};
    } else {
        limit = tempLimit;
        for (int i = 0; i < kMaxDraws; ++i) {
            const float x = rnd.range(-3.0f, 3.0f);
            const float y = rnd.range(-5.0f, 5.0f);
            if (!tool) break;
            // With the tool at x = 1, a draw of 2.5 is rejected (1.5 away) and a draw of -1.5 is
            // taken (2.5 away).
            if (std::fabs(tool->position().x - x) <= 2) continue;
            target = {x, y, 0};
            break;
        }
    }
    time = 0;
}

void CharacterEyes::completeTween() {
    tween_.complete();
}

} // namespace mk
