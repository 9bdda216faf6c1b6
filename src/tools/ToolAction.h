#pragma once
// The tool's pointer handling and tool behaviours. Placeholder until the drag framework is built: it
// holds the counters and fields others read, and records the calls it cannot serve yet.
#include <optional>
#include <vector>

#include "content/ToolName.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Pointer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SingleInstance.h"

namespace mk {

class ToolAction : public Component {
  public:
    static SingleInstance<ToolAction> instance;

    // Raised by one each time a behaviour finishes the step's work; ToolController reports it.
    int lastStep = 0;
    bool isDataLoaded = false;
    Ref<SceneObject> currentTarget;
    // The tool's authored scene position, taken at the start step (before the level parks the tool).
    Vec3 readyPos{};
    // The tool's own hit area, taken at the start step.
    Ref<HitBox> box;

    void awake() override;
    void start() override;
    void onDestroy() override;

    // Arms the restore-mode scratch mask with a brush size and an optional point size. Not built yet:
    // recorded only.
    void turnOnScratchCardRestore(float sizePaint, std::optional<float> sizePoint = std::nullopt);

    // Puts the character into the state a finished step of that tool leaves. Not built yet: recorded only.
    void onCompletedAction(ToolName toolName, const std::vector<Ref<SceneObject>>& listTarget);
};

} // namespace mk
