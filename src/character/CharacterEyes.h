#pragma once
// One eye pupil that looks at the tool while the tool moves and at random points when it rests (or
// up, in looking-up mode). Runs on fixed steps. Each new look replaces the pupil's previous tween.
// A random point is drawn at most kMaxDraws times; when every draw lands within 2 units (in x) of
// the tool the pupil keeps its current target.
//
// Authored fields: "eyeCenter", "eyePupil", "factor", "limit", "timeLimit".
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Tween.h"

namespace mk {

class CharacterEyes : public Component {
  public:
    static constexpr int kMaxDraws = 64;

    Ref<SceneObject> eyeCenter;
    Ref<SceneObject> eyePupil;
    float factor = 1;
    float limit = 0.085f;
    float tempLimit = 0.085f;
    Ref<SceneObject> center;
    Ref<SceneObject> tool;
    Vec3 target{};
    Vec3 lastPositionTarget{};
    Vec3 lastPositionTool{};
    float time = 0;
    float timeLimit = 3;
    float distance = 0;
    bool isAgehao = false;

    void awake() override;
    void start() override;
    void fixedUpdate() override;

    void initCenterPosition();
    void eyeOnTarget();
    void changeTargetToTool();
    void changeTargetToRandom();
    // Completes and ends the pupil's running tween.
    void completeTween();

  private:
    Tween tween_;
};

} // namespace mk
