#pragma once
// The game's single persistent object: the level catalogue, the gallery's level names, the selected
// level and the default settings. Created in the menu scene and kept across scene changes.
#include <string>
#include <vector>

#include "content/CharaterDataHolder.h"
#include "platform/engine/Component.h"
#include "platform/engine/SingleInstance.h"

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

    void awake() override;
    void onDestroy() override;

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
