#pragma once
// The game's single persistent object: the level catalogue, the gallery's level names, the selected
// level and the default settings. Created in the menu scene and kept across scene changes.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/CharaterDataHolder.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SingleInstance.h"
#include "platform/views/TextLabel.h"

namespace mk {

class GameManager : public Component {
  public:
    static SingleInstance<GameManager> instance;

    // Resource path of the catalogue document (authored), and the catalogue read from it.
    std::string charaterDataHolderPath;
    CharaterDataHolder charaterDataHolder;
    int selectedLevelID = 0;
    std::string selectedLevelName;
    std::vector<std::string> listLevelName;
    Ref<TextLabel> appversionText;
    Ref<SceneObject> updateAnouncement;

    void awake() override;
    // First menu only: the update notice, the bottom banner, the gallery panels to their hidden place.
    void start() override;
    void onDestroy() override;

    // Shows the update notice when the remote configuration names a newer version than this build's.
    void checkUpdate();
    // The play button: continues with the last level played or the next unfinished one.
    void loadLastLevel();
    // Walks the gallery order from levelName (with wrap-around) to the first unfinished level and opens
    // it; every level is visited at most once; when all are finished the gallery opens instead.
    void checkLastLevelDone(std::string levelName, int indexCircle);
    // Whether `remote` names a newer version than `app`: both must be plain decimal numbers ("1.6");
    // nothing when either is not (three-part versions, other separators, empty).
    static std::optional<bool> isNewerVersion(std::string_view app, std::string_view remote);

    // The catalogue entry named selectedLevelName; else the entry at selectedLevelID; null when neither.
    const CharacterData* GetCharacterData() const;
    void getListLevelName(const std::vector<CharacterData>& levels);
    void createSetting();
    void setLastLevel();
    // Reads the catalogue from charaterDataHolderPath (done at creation).
    void loadCatalogue();

    // The default settings: first launch stores these.
    static constexpr const char* kSettingKeys[] = {"Setting_BGMusic", "Setting_SoundEffect",
                                                   "Setting_Vibrate"};
    static constexpr const char* kLastLevelName = "LastLevelName";
};

} // namespace mk
