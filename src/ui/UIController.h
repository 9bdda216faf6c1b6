#pragma once
// The game screen's HUD: stage title, the line of step nodes (current one enlarged, finished ones
// flipped to the done picture), the stage-complete and next-stage announcements, the progress bar of
// steps that count targets, the blinking light overlay, the end screen with home, replay and next,
// and the two small controls (hide the interface, mirror the tool).
//
// Layout: the layers are canvases of the game scene, laid out in the 1080-unit reference canvas.
// Positions that run off the screen (the bar's and the banners' slides) are measured on the canvas,
// so they stay off screen at any window size; the step nodes are spread over the line's width at the
// canvas's own scale, about the line's centre.
//
// Authored fields: "stageTxt", "stepNodeTemplate", "StageCompleteAnnouncement",
// "nextStageAnnouncement", "line", "mainCanvas", "EndGameCanvas", "BGCanvas", "OverlayCanvas",
// "SettingCanvas", "controlsCanvas" (the hide-interface control's layer, closed with the level),
// "versionTxt", "hideUIBtn", "toolProgressBar", "progressTitleTMP", "countTMP", "home_btn",
// "replay_btn", "nextlevel_btn", "_light", "startAlpha", "endAlpha", "delayTime", "lightDuration".
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ResourceStore.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SingleInstance.h"
#include "platform/engine/Tween.h"

namespace mk {

class Button;
class Line;
class SelectionPanel;
class Slider;
class StepNode;
class TextLabel;
class UiImage;

class UIController : public Component {
  public:
    static SingleInstance<UIController> instance;

    Ref<TextLabel> stageTxt;
    TemplatePtr stepNodeTemplate;
    Ref<SceneObject> StageCompleteAnnouncement;
    Ref<SceneObject> nextStageAnnouncement;
    Ref<Line> line;
    int numberOfStepInStage = 0;
    float x = 0;
    Ref<SceneObject> mainCanvas, EndGameCanvas, BGCanvas, OverlayCanvas, SettingCanvas, controlsCanvas;
    Ref<TextLabel> versionTxt;
    Ref<Button> hideUIBtn;
    bool key = false;
    Ref<Slider> toolProgressBar;
    Ref<TextLabel> progressTitleTMP;
    Ref<TextLabel> countTMP;
    float maxValue = 0;
    Ref<SceneObject> home_btn, replay_btn, nextlevel_btn;
    Ref<UiImage> _light;
    float startAlpha = 0;
    float endAlpha = 0;
    float delayTime = 1;
    float lightDuration = 1;

    // The progress bar's maximum and the value it was last sent (it slides there over 0.5 s).
    float progressMax = 0;
    float progressValue = 0;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void gameStartUI();
    void initLevelData();
    void destroyRemainingNode();
    void nextStep();
    void nextStage();
    void showStageCompleteAnnouncement();
    void hideStageCompleteAnnouncement(float delayTime);
    void showNextStageAnnouncement(float delayTime);
    void nextStageClear();
    void hideNextStageAnnouncement();
    void setToolProgressMaxValue(float maxValue);
    void updateToolProgressUI(float value);
    void showProgressBar();
    void hideProgressBar();
    void endGameUI();
    void offUI();
    void flipTool();
    void light_Blink(float startAlpha, float endAlpha, float delayTime);
    void light_Lightning();

    // The item panel. Authored ("selectionPanel"); without it the scene's panel (SelectionPanel::instance)
    // serves.
    Ref<SelectionPanel> selectionPanel;
    // The item chooser of item steps: createPanel for Drag and Draw steps, offPanel for the others.
    void openSelectionPanel(const std::string& toolName);
    void closeSelectionPanel();

    // The count text of a bar for a value (Percentage "25.0%", Count "3 / 5").
    static std::string percentText(float fraction);
    static std::string countText(float value, float maxValue);
    // World x of node i of n spread over a line `width` reference units wide, centred on `centreX`
    // (world), at `scale` world units per reference unit.
    static float nodeX(int i, int n, float width, float centreX, float scale);

  private:
    void buildLine(); // initLevelData without the journal entry (the start step's own call)
    // Fills `parent` with one node per step of the current stage, punching them in.
    void buildNodes(SceneObject* parent, UiImage* lineImage, float width, bool animate);
    StepNode* makeNode(SceneObject* parent, const std::string& icon, Vec3 world);
    float canvasWidth(const SceneObject* node) const;
    float canvasScale(const SceneObject* node) const;
    Tween barTween_;
};

} // namespace mk
