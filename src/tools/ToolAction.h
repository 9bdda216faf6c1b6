#pragma once
// The tool's pointer handling: it moves the tool with the finger, finds the step's target under it and
// runs the behaviour of the loaded tool kind on that target. A step is finished when a behaviour adds
// one to `lastStep` (ToolController reports it); each finished target inside a step is counted on
// LevelManager.toolProgress.
//
// What each kind does on press, drag and release lives in per-kind tables. The operations spread over
// ToolAction.cpp (state, press and release, markers, scratch masks, zoom, facing, sounds, fade),
// ToolActionMoves.cpp (snap, draw move, auto draw and path move, approach), ToolActionSweeps.cpp (the
// sweeping kinds' drag behaviour) and ToolActionReplay.cpp (the end state of a finished step).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/ToolName.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Pointer.h"
#include "platform/engine/ResourceStore.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SingleInstance.h"

namespace mk {

class LevelManager;
class ScratchMask;
class SkeletonView;
class SpriteView;
struct TrackEntry;
class UiImage;

class ToolAction : public Component, public PointerHandler {
  public:
    static SingleInstance<ToolAction> instance;

    // Distance in world units within which the tool takes a target.
    float snapRange = 1.0f;
    // Tool position minus the pointer's world position, taken at each press.
    Vec3 mouseOffsetPos{};
    // The tool's authored scene position, taken at the start step (before the level parks the tool).
    Vec3 readyPos{};
    Ref<SkeletonView> skeletonAnimation;
    // The target the tool works on; none while it looks for one.
    Ref<SceneObject> currentTarget;
    // Raised by one each time a behaviour finishes the step's work; ToolController reports it.
    int lastStep = 0;
    // The tool's own hit area, taken at the start step.
    Ref<HitBox> box;
    // Full-screen black overlay of the fade-through-black transitions. Authored.
    Ref<UiImage> blackMask;
    // Waypoints of the running path move.
    std::vector<Vec3> MovingPath;
    // Working radius of the tool on a target's points.
    float sizePoint = 0.5f;
    // Points finished on the current target, and points to finish for the kinds that count a total.
    int countPoint = 0;
    int allPointCount = 0;
    // Set once the item sprites of an Eyes or Ear step have been imported.
    bool isDataLoaded = false;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void OnPointerDown(const PointerEvent& e) { onPointerDown(e); }
    void OnDrag(const PointerEvent& e) { onDrag(e); }
    void OnPointerUp(const PointerEvent& e) { onPointerUp(e); }

    // ---- movement routines ----
    // Places a chosen item on a target slot in range (item kinds).
    void ToolSnap(Vec3 rot, const PointerEvent& pointer, const AudioClipPtr& soundeffect, bool turnOnMesh);
    // Takes a target in range; then, while its sprite is not opaque, runs `function` every dur seconds.
    void ToolDrawMove(const std::string& sound, const std::string& function, float dur,
                      const PointerEvent& pointer);
    // Snaps onto a target in range and follows its points (DOPathMoving).
    void ToolAutoDraw(const std::string& function, float dur, const std::string& doneFunc,
                      const PointerEvent& pointer, const std::string& soundeffect);
    void DOPathMoving(const Ref<SceneObject>& target, const std::string& function, float dur,
                      const std::string& doneFunc, const std::string& soundeffect);
    void CheckMovingComplete(const std::string& doneFunction);
    // After 0.5 s: hides point a of the current target and drops a hair cut at waypoint a.
    void HairDrop(int a);
    // Brings the tool onto a target in range (position + offset, over duration) and then runs action.
    void approachTarget(Vec3 offset, float duration, std::function<void(ToolAction&)> action);

    // ---- markers ----
    void turnOnTargetMark();
    void removeAndTurnOffTargetMark();

    // ---- scratch masks ----
    void turnOnScratchCardErase(float sizePaint, std::optional<float> sizepoint = std::nullopt);
    void turnOnScratchCardRestore(float sizePaint, std::optional<float> sizePoint = std::nullopt);
    void turnOnScratchCardErase(float sizePaint, float sizepoint, float scale);
    void turnOnScratchCardRestore(float sizePaint, float sizepoint, float scale);
    void OnScratchProgressErase(float progress);

    // ---- small operations ----
    void switchZoom();
    void AutoFlip();
    void ScissorsMove();
    void ScissorDone();
    void playWaterFlowSound();
    void playSyringeSound();
    // SkinBrush's repeating operation: raises the target's alpha while the brush strokes over it.
    void DrawAlpha();
    // Dark overlay in over d seconds, effect, overlay out over d seconds, then `then`.
    void fadeThroughBlack(float d, std::function<void()> effect, std::function<void()> then = {});

    // ---- replay of finished steps ----
    // Puts the character into the state a finished step of that tool leaves.
    void onCompletedAction(ToolName toolName, const std::vector<Ref<SceneObject>>& listTarget);
    void AddConcealerDone();

    // ---- animation callbacks of the target actions ----
    // Brooch: the target's animation completed.
    void BugTouch(TrackEntry& entry);
    // WaterMagic and JossStick: the tool's "Start" completed.
    void DrinkHolyWater(TrackEntry& entry);
    void JossStickFire(TrackEntry& entry);

    // ---- helpers for the behaviours ----
    ToolName toolName() const;
    // Detaches the current gesture from the tool: no more drag events until the next press.
    void endDrag();
    void finishStep() { ++lastStep; }
    // LevelManager.toolProgress.updateTargetCount().
    void updateTargetCount();
    void playSoundEffect(const std::string& path);
    void playOneShot(const std::string& path);
    void playSoundEffectPreventInterrupt(const std::string& path);
    void stopSoundEffect();
    // Animation `name` on track 0 of the tool's skeleton.
    void playTool(const std::string& name, bool loop);
    // Takes listTarget[0] (and its marker), countPoint 0. False when there is no first target.
    bool takeFirstTarget(bool takeMarker = true);
    // The point from which distances to points are measured (Dryer and Shower: the nozzle, child 0).
    Vec3 probe() const;
    void removeFromTargets(SceneObject* target);
    // A new tool is loaded: the running draw job stops and the per-step latches open again.
    void onToolChanged();
    // Brush2 finishes its step once, even when later drags find no target.
    bool brush2Done = false;
    void deactivateMasks(bool erase, bool restore);

  private:
    // The drag behaviour of the loaded kind (ToolActionSweeps.cpp).
    void dragBehaviour(const PointerEvent& e);
    // The drag behaviour of a target-action kind (ToolActionTargets.cpp); false for other kinds.
    bool targetBehaviour(const PointerEvent& e);
    void turnOnScratchCard(ScratchMask* mask, bool restore, float sizePaint, std::optional<float> sizepoint);
    void setBoxEnabled(bool on);

    // The operation started by ToolDrawMove for the target it runs on.
    std::string drawJob_;
    Ref<SceneObject> drawJobTarget_;
    Vec3 lastDrawPos_{};
};

} // namespace mk
