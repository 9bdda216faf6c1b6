#pragma once
// The character's behaviour for the current step and its signs of life: the step's eye mode,
// closed-eye overlay, framing and progress bar (check), the item chooser (checkSelectable), the
// level's opening sound, blinking and, for shaking characters, a random head and body shake that may
// crack the neck (SpecialBehavior).
//
// Blinking runs on the "_Progress" material float of `eyeCloserMat` (0 open, 1 closed), 1/15 per
// frame; without a material the open and closed flags change at once.
//
// Authored fields: "eyeCloserMat" (a SpriteView whose material holds "_Progress"), "characterEye",
// "eyeOpenTimeLimit", "eye_ball_limit", "eyeLashes", "eyeCloses", "unexceptedObject", "body",
// "head", "shakeTimeLimit", "_distance", "_delayBetweenShakes".
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Tween.h"

namespace mk {

class CharacterEyes;
class SpecialBehavior;
class SpriteView;

class CharacterBehavior : public Component {
  public:
    static constexpr float kBlinkStep = 0.06666667f; // 1/15 per frame

    Ref<SpriteView> eyeCloserMat;
    Ref<CharacterEyes> characterEye;
    bool isOpen = false;
    float eyeOpenTime = 0;
    float eyeOpenTimeLimit = 0;
    float eye_ball_limit = 0.085f;
    std::vector<Ref<SpriteView>> eyeLashes;
    std::vector<Ref<SceneObject>> eyeCloses;
    std::vector<Ref<SpriteView>> unexceptedObject;
    bool isKeepEyeOpen = false;
    bool isKeepEyeClose = false;
    bool isShake = false;
    Ref<SpecialBehavior> specialBehavior;
    Ref<SceneObject> body;
    Ref<SceneObject> head;
    float _timer = 0;
    Vec3 _randomPos{};
    float shakeTime = 0;
    float shakeTimeLimit = 5;
    float _distance = 0.1f;
    float _delayBetweenShakes = 0;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void check();
    void checkSelectable();
    void voiceStartGame();
    void keepEyeOpen();
    void keepEyeClose();
    void keepEyeNormal();
    void agehao();
    void stopAgehao();
    void shake(const Ref<SceneObject>& bodyPart, float duration);

    void eyeOpen();
    void eyeClose();
    void randomShake(const Ref<SceneObject>& _head, const Ref<SceneObject>& _body);
    bool checkListOff() const;
    Routine Shake(Ref<SceneObject> bodyPart, float _duration, Vec3 startPos);

    // The eye material's progress (0 open, 1 closed); 0 without a material.
    float eyeProgress() const;
    // Completes and ends the tweens this component started (the shake moves).
    void completeOwnTweens();

  private:
    void setEyeProgress(float p);
    std::vector<Tween> tweens_;
};

} // namespace mk
