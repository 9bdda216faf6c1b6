#pragma once
// Turns the tool object into the tool of the current step and reports finished steps to the level.
//
// A tool change takes two seconds on the tween manager: the tool travels for one second (linear) to
// its parking place `startPos`; there it is reloaded (skeleton asset named like the tool from the
// level's `toolDataAsset`, start animation, the per-kind row: animation, working-point children, hit
// box) and the step's targets are looked up; then it travels for one second to ToolAction.readyPos
// (the HairWarmer 2.3 lower) and, on arrival, the step's framing, target count, opening animation and
// hit box are applied. A new change asked for while one is under way replaces it: the steps of the
// old one that have not run yet never run.
#include <memory>
#include <string>

#include "content/ToolName.h"
#include "platform/engine/Component.h"
#include "platform/engine/Pointer.h"
#include "platform/engine/ResourceStore.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SingleInstance.h"
#include "platform/engine/Tween.h"
#include "platform/views/SkeletonData.h"

namespace mk {

class SkeletonView;
class SpriteView;
struct TrackEntry;

class ToolController : public Component {
  public:
    static SingleInstance<ToolController> instance;

    // Taken from the tool object at the start step.
    Ref<SkeletonView> skeletonAnimation;
    // Kind of the loaded tool: follows the loaded skeleton asset's name (and the replay of finished
    // steps, which sets it before each replayed step).
    ToolName toolName = ToolName::Applicator;
    // Step completions already reported.
    int curStep = 0;
    // Parking place of the tool; also the object copied for the working-point children. Authored.
    Ref<SceneObject> startPos;
    // The mirror added to the tool for the Mirror tool. Authored.
    TemplatePtr mirrorChild;
    // The tool's hit box, taken from the tool object at the start step.
    Ref<HitBox> box;
    // The tool name last passed to DelayChangeTool.
    std::string toolNameString;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    // Reports one finished step when ToolAction.lastStep has grown past curStep (at most once a frame).
    void CheckStepComplete();
    // Starts the tool change to the tool of that name (a ToolName value name).
    void DelayChangeTool(const std::string& toolName);
    // Loads the skeleton asset named like toolNameString and its start animation, then the kind's row.
    void ChangeTool();
    // The intro of a skeleton with exactly three animations: its second one, with the box off.
    void ChangeToolAnimationFollowAnimCount();
    // The per-kind row of the loaded skeleton asset: animation, children, box; then toolName.
    void ChangeToolName();
    // The cover image of the item tools from the step's first target.
    void changeCoverImg();
    // The hit box from a sprite (the first target's parent's when target has none).
    void resizeBox(SpriteView* target);
    // The number of targets of the step, for the progress bar.
    void checkProgressTargetType();
    // The opening animation and hit box of a tool that has arrived.
    void toolAutoPlayAnimOpen();
    void checkAnimDoneToolController(TrackEntry& entry);

    // The tool is travelling out to its parking place or in to its ready position.
    bool isTravelling() const { return travel_.isRunning(); }

  private:
    void toolParked();
    void toolArrived(bool hairWarmer);
    // The step's framing on arrival; false when the level is finished (nothing more is prepared).
    bool applyZoom();
    void setBoxEnabled(bool on);
    // The first asset of the level's toolDataAsset whose name is `name`, or null.
    SkeletonDataPtr findToolData(const std::string& name) const;
    // Plays one of the loaded skeleton's animations by index, once; null (debug line) when it has none.
    std::shared_ptr<TrackEntry> playAnimationAt(size_t index);
    // Plays the animation at index once and calls checkAnimDoneToolController when it ends.
    void playThenEnableBox(size_t index);

    Tween travel_;
    // The play whose end re-enables the box; forgotten (its end ignored) when the next change starts.
    std::weak_ptr<TrackEntry> boxAnimation_;
};

} // namespace mk
