#pragma once
// Turns the tool object into the tool of the current step and reports finished steps to the level.
// The step-completion report is complete; the tool change is a placeholder that keeps the sequence's
// timing (targets after one second, the step's framing after two) without moving or reloading the tool.
#include <string>

#include "content/ToolName.h"
#include "platform/engine/Component.h"
#include "platform/engine/Pointer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SingleInstance.h"

namespace mk {

class ToolController : public Component {
  public:
    static SingleInstance<ToolController> instance;

    ToolName toolName = ToolName::Applicator;
    int curStep = 0;
    Ref<SceneObject> startPos;
    Ref<HitBox> box;
    std::string toolNameString;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    // Reports one finished step when ToolAction.lastStep has grown past curStep (at most once a frame).
    void CheckStepComplete();
    void DelayChangeTool(const std::string& toolName);

    // Delayed parts of the tool change.
    void toolParked();
    void toolArrived();
};

} // namespace mk
