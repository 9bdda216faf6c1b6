#pragma once
// The game scene's progress keeper: instantiates the selected character, hands the level's content
// to LevelManager, starts the level's music and reads and writes the level's progress.
#include <optional>
#include <string>
#include <utility>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SingleInstance.h"

namespace mk {

class CharacterData;

class DataManager : public Component {
  public:
    static SingleInstance<DataManager> instance;

    Ref<SceneObject> characterHolder;
    std::string levelKey;
    std::string levelProgress;

    void awake() override;
    void onDestroy() override;

    void initLevelData();
    void getLevelProgress();
    void saveFinishedStep();

    static constexpr const char* kDefaultProgress = "1_1";
    // "stage_step" with two positive decimal numbers; nullopt for anything else.
    static std::optional<std::pair<int, int>> parseProgress(const std::string& text);
    // The position moved inside the level's content: a stage beyond the last goes to the level's last
    // step, a step beyond its stage's last to that stage's last step. Unchanged when it is inside.
    static std::pair<int, int> clampProgress(std::pair<int, int> pos, const CharacterData& level);
};

} // namespace mk
