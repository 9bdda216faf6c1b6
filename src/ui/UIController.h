#pragma once
// The game screen's HUD. Placeholder until the HUD is built: its start step asks the level to re-show
// a finished level, as the HUD's does; the progress bar keeps its maximum and value (not drawn yet);
// its other operations are recorded only.
#include "platform/engine/Component.h"
#include "platform/engine/SingleInstance.h"

namespace mk {

class UIController : public Component {
  public:
    static SingleInstance<UIController> instance;

    // The progress bar's maximum and value as last set.
    float progressMax = 0;
    float progressValue = 0;
    void awake() override;
    void start() override;
    void onDestroy() override;
    void initLevelData();
    void nextStep();
    void nextStage();
    void showStageCompleteAnnouncement();
    void endGameUI();
    void setToolProgressMaxValue(float maxValue);
    void updateToolProgressUI(float value);
};

} // namespace mk
