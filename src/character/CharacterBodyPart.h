#pragma once
// The character's body-part nodes and the finished look of every tool step. Each effect switches the
// visible sprites (and skeleton effects) of the body parts to the state that follows one step; the
// tool behaviours call them when a step's last target is done, and the replay of finished steps
// calls them at level start. The effects are written against the authored character: they address
// the children of a body part by index (see tests/fixtures/character/README.md). When an addressed
// part, child or renderer is missing, the effect stops at that point with a debug line naming the
// character, the part and the index; the game goes on.
//
// The operations spread over CharacterBodyPart.cpp (start look, item placement, look access),
// CharacterBodyPartHair.cpp, CharacterBodyPartFace.cpp, CharacterBodyPartMouth.cpp (mouth, nose and
// ears) and CharacterBodyPartEyes.cpp.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SingleInstance.h"

namespace mk {

class SkeletonView;
class Step;

class CharacterBodyPart : public Component {
  public:
    static SingleInstance<CharacterBodyPart> instance;

    Ref<SceneObject> hair;
    Ref<SceneObject> beard;
    Ref<SceneObject> body;
    Ref<SceneObject> face;
    Ref<SceneObject> eyeBall;
    Ref<SceneObject> eyeBrow;
    Ref<SceneObject> eyeLash;
    Ref<SceneObject> eyeIn;
    Ref<SceneObject> eyeBag;
    Ref<SceneObject> ear;
    Ref<SceneObject> mouth;
    Ref<SceneObject> nose;
    Ref<SceneObject> mouthOpen;
    Ref<SceneObject> faceDirty;
    Ref<SceneObject> facePink;
    Ref<SceneObject> faceBlood;
    Ref<SceneObject> specialSign;
    Ref<SceneObject> hairEffect;
    Ref<SceneObject> Obstacles;
    Ref<SceneObject> mask;
    Ref<SceneObject> hat;
    Ref<SceneObject> needle;

    void awake() override;
    void onDestroy() override;

    // Starting look.
    void OnOff();
    void OnOffBodyPart(const Ref<SceneObject>& part);
    void OnOff2(const Ref<SceneObject>& part);

    // Hair.
    void HairCut();
    void HairCut2();
    void HairWarmer();
    void Shampoo();
    void HairBubble();
    void Shower();
    void DryHairDone();
    void AddHair();
    void AddHat();

    // Face and body.
    void SkinDone();
    void FaceColoring();
    void Mask();
    void BeautyCleanWater();
    void Brush2();
    void Syringe2();
    void JossStick();
    void Needle();
    void DrinkHolyWater();
    void ShavingCream();
    void Shave();

    // Mouth, nose and ears.
    void BrushTeeth();
    void LipStickDone();
    void AddLip();
    void AddNose();
    void AddEar();
    void importEarSprite();

    // Eyes.
    void AddEye();
    void importEyeSprite();
    void EyeDrop();
    void EyeBrow();
    void EyeLiner();
    void Mascara();

    // Puts the chosen item of the current item step on the target's sprite.
    void checkLastSelectionItem(SceneObject* target);
    // Puts the chosen item on a right and left pair and sets their visibility to key.
    void checkLastSelectionItem(SceneObject* _rightItem, SceneObject* _leftItem, bool key);

    // The level the effects branch on (GameManager.selectedLevelName).
    std::string levelName() const;
    // The step being completed: the current step in play, the replayed step at level start.
    const Step* currentStep() const;

  private:
    // Child indices counted from the end.
    static constexpr int last = -1;
    static constexpr int beforeLast = -2;

    // One addressed node and how the log names it ("hair[0][1]").
    struct Look {
        SceneObject* node = nullptr;
        std::string label;
    };
    // A per-level branch of an effect.
    struct LevelRule {
        std::vector<std::string_view> levels;
        std::function<void(CharacterBodyPart&)> apply;
    };

    // Runs one operation; a missing look ends it with a debug line.
    void effect(const char* name, const std::function<void()>& body);
    // The part itself, or part[i][j]...; stops the effect when something on the way is missing.
    Look at(const Ref<SceneObject>& part, std::initializer_list<int> indices = {}) const;
    Look at(const Look& from, std::initializer_list<int> indices) const;
    std::vector<Look> childrenOf(const Look& from) const;
    size_t count(const Ref<SceneObject>& part, std::initializer_list<int> indices = {}) const;
    const char* fieldName(const Ref<SceneObject>& part) const;
    [[noreturn]] void stop(const std::string& what) const;

    // Visibility of the look's renderer (sprite, else skeleton).
    void setShown(const Look& look, bool on) const;
    bool isShown(const Look& look) const;
    SkeletonView& skeletonOf(const Look& look) const;
    void show(const Ref<SceneObject>& part, std::initializer_list<int> indices = {}) {
        setShown(at(part, indices), true);
    }
    void hide(const Ref<SceneObject>& part, std::initializer_list<int> indices = {}) {
        setShown(at(part, indices), false);
    }
    void setActive(const Ref<SceneObject>& part, std::initializer_list<int> indices, bool on) {
        at(part, indices).node->setActive(on);
    }
    // Places the chosen item on one look / on a right and left pair.
    void place(const Ref<SceneObject>& part, std::initializer_list<int> indices = {}) {
        checkLastSelectionItem(at(part, indices).node);
    }
    void placePair(const Look& right, const Look& left, bool key) {
        checkLastSelectionItem(right.node, left.node, key);
    }

    // The first rule naming the level, else `other`.
    void byLevel(std::initializer_list<LevelRule> rules,
                 const std::function<void(CharacterBodyPart&)>& other);
    bool levelIs(std::initializer_list<std::string_view> levels) const;

    // The item sprites of the current tool on this level, and the chosen index within them.
    void detachSelectionOnce() const;
    std::string itemFolder() const;
    int chosenIndex(size_t itemCount) const;

    std::string running_; // the operation now running, for the log
};

} // namespace mk
