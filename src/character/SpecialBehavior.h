#pragma once
// The neck crack: a head shake may crack the character's neck (the chance grows with the crack
// score `z`, offset by 10000); the tool is then put away until the player taps the neck. At the end
// of the level the head is put upright.
//
// The tap completes the character's own running tweens (the crack turn, the shake moves, the pupils'
// looks) before the head turns back; other tweens of the game (tool travel, HUD, ads) go on.
//
// The neck's hit box (`box`) must sit on the same object as this component (the press reaches it
// there): the character root or a neck node below it (the behaviour is looked up from there upwards).
// Authored fields: "box", "z".
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Pointer.h"
#include "platform/engine/Tween.h"

namespace mk {

class CharacterBehavior;

class SpecialBehavior : public Component, public PointerHandler {
  public:
    static constexpr int kScoreOffset = 10000;

    Ref<CharacterBehavior> characterBehavior;
    bool isNeckCracked = false;
    Quat y{};
    int x = 1;
    int z = 0;
    Ref<HitBox> box;

    void start() override;
    void init();
    void neckCrack(int crackRate);
    void normalize();
    void onPointerDown(const PointerEvent&) override;

  private:
    void setToolUsable(bool on);
    Tween headTween_;
};

} // namespace mk
