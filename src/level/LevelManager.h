#pragma once
// Runs one level in the game scene: the position of the player (stage and step, 1-based), the replay
// of finished steps when the scene starts, step completion, the end of the level, the current step's
// targets, the idle helping hand, camera framing, the end-screen buttons and the per-level selection
// records of the item tools.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "content/CharacterData.h"
#include "content/ZoomType.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/ResourceStore.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Signal.h"
#include "platform/engine/SingleInstance.h"

namespace mk {

class CharacterBehavior;
class ScratchMask;
class ToolProgress;
class ToolSelectable;
class UiImage;

class LevelManager : public Component {
  public:
    static SingleInstance<LevelManager> instance;

    Ref<ToolProgress> toolProgress;
    Ref<ToolSelectable> toolSelectable;
    int stage = 1;
    int step = 1;
    int stageReprogress = 1;
    int stepReprogress = 1;
    Ref<SceneObject> tool;
    Ref<SceneObject> character;
    Ref<UiImage> BG_Image;
    std::vector<Ref<SceneObject>> listTarget;
    std::vector<Ref<SceneObject>> listAim;
    std::optional<CharacterData> characterData;
    TemplatePtr aimTemplate;
    Ref<SceneObject> aimParent;
    TemplatePtr handTemplate;
    Ref<SceneObject> helpingHand;
    TemplatePtr infiniteDrawHandTemplate;
    float time_NonAction = 0;
    float time_NonActionLimit = 5;
    Vec3 toolLastPosition{};
    Ref<SceneObject> infiniteDrawHand;
    Ref<CharacterBehavior> characterBehavior;
    Ref<ScratchMask> scratchCardManagerErase;
    Ref<ScratchMask> scratchCardManagerRestore;
    ZoomType zoomType = ZoomType::zoomIn;
    bool isDetached = false;
    bool isProgress = false;

    // Selection records.
    std::vector<std::string> listToolSelectionName;
    std::map<std::string, std::string> listToolString;
    std::vector<int> listUnlocked;
    std::string toolString;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void reProgressLevel();
    void onStepCompleted();
    void SpecialStepCompleted();
    void checkLevelDone(const std::string& characterName);
    void ENDGAME();
    // The level has ended in this scene (end screen): a tool change still under way brings no targets.
    bool ended = false;
    void addTargetToList();
    void showHelp();
    float checkToolVeclocity();
    void showInfiniteDrawHand();
    void stopInfiniteDrawHand();
    void zoomIn();
    void zoomOut();
    void OnMenuBtn();
    void onNextBtn();
    void onReplay();
    void logPlayDevData(bool isFinished);
    // The back key in the game scene: closes the settings layer or the next-stage announcement when
    // one is open, otherwise leaves for the menu as the end screen's home button does.
    bool backKey();

    // Selection records (see SelectionRecords).
    void DetachSelectionString();
    std::string CheckToolStringExisted(const std::string& toolString, const std::string& toolName) const;
    std::string GetToolString();
    std::vector<int> GetListUnlocked();
    int GetIndexLastSelection();
    void CreateToolString(const std::string& toolString);
    void CreateSelectionStringFinal();

    // The step at (stage, step), 1-based; null outside the content.
    const Step* stepAt(int stageNo, int stepNo) const;
    const Step* currentStep() const { return stepAt(stage, step); }
    int stageCount() const;
    int stepCount(int stageNo) const;
    // The level's name: the content's name, else the selected level.
    std::string levelName() const;
    bool levelDone() const;

  private:
    Connection backKey_;
    bool leaving_ = false; // the menu is requested (a second back key in the frame does nothing)
    std::vector<Ref<SceneObject>> lookupTargets(const Step& s) const;
    // Tweens the main camera's local y and orthographic size (default ease).
    static void frameCamera(float y, float orthographicSize);
};

} // namespace mk
