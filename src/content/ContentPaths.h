#pragma once
// Scene names, resource paths and the level names the game compares literally. Resource paths have no
// file extension; the resource store maps them to files under the asset root.
#include <string>
#include <string_view>

namespace mk::ContentPaths {

// Scenes.
inline constexpr std::string_view kSplashScene = "Splash";
inline constexpr std::string_view kMenuScene = "MenuScene";
inline constexpr std::string_view kGameScene = "GameScene";
// Built-in default of the splash component's "next scene" setting (content sets it to kMenuScene).
inline constexpr std::string_view kSplashNextSceneDefault = "Game";

// Fixed resources.
inline constexpr std::string_view kBorder = "UI/Border";
inline constexpr std::string_view kMenuThunder = "Sound/Special/Menu/Thunder";
inline constexpr std::string_view kSdkConfig = "TarvikSdk/tarvik-service";
// Name of the item sprite that stands for "no item".
inline constexpr std::string_view kBlankItem = "0_Blank";

// "Prefabs/Character/" + level: the character template of a level.
std::string characterPrefab(std::string_view level);
// "CharacterImages/" + level + "_Before" / "_After": gallery pictures.
std::string characterImageBefore(std::string_view level);
std::string characterImageAfter(std::string_view level);
// "Icon/" + tool: a step's icon.
std::string stepIcon(std::string_view tool);
// "SelectableItems/" + level + "/" + tool + "/Sprite" | "/Icons" | "/Prefabs": folders of items.
std::string selectableSprites(std::string_view level, std::string_view tool);
std::string selectableIcons(std::string_view level, std::string_view tool);
std::string selectablePrefabs(std::string_view level, std::string_view tool);
// "Sound/Tool/" + name, and "Sound/Tool/" + tool + "/" + phase ("Sound/Tool/Dryer/On").
std::string toolSound(std::string_view name);
std::string toolPhaseSound(std::string_view tool, std::string_view phase);
// "Sound/Special/" + level + "/" + name ("Sound/Special/KoreaZombie/Laugh").
std::string specialSound(std::string_view level, std::string_view name);
// "Sound/" + name ("Sound/SkinBrush").
std::string sound(std::string_view name);

} // namespace mk::ContentPaths

namespace mk::LevelNames {

inline constexpr std::string_view Annabelle = "Annabelle";
inline constexpr std::string_view Avatar = "Avatar";
inline constexpr std::string_view Joker = "Joker";
inline constexpr std::string_view KoreaZombie = "KoreaZombie";
inline constexpr std::string_view Mermaid = "Mermaid";
inline constexpr std::string_view Mummy = "Mummy";
inline constexpr std::string_view SilverZombie = "SilverZombie";
inline constexpr std::string_view SnowWhite = "SnowWhite";
inline constexpr std::string_view SoldierZombie = "SoldierZombie";
inline constexpr std::string_view SquidGameDoll = "SquidGameDoll";
inline constexpr std::string_view TheNun = "TheNun";
inline constexpr std::string_view TheWitch = "TheWitch";
inline constexpr std::string_view Wednesday = "Wednesday";

} // namespace mk::LevelNames
