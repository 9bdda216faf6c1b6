#pragma once
// Execution order of the game scene's components, lowest first: their creation steps, start steps and
// updates run in this order (then in creation order). The tool components start before LevelManager,
// whose start step parks the tool and asks for the first tool change: by then ToolAction has taken
// the authored ready position and ToolController its skeleton and box. LevelManager's creation step
// runs before DataManager's (which creates the character and reads the progress), and its start step
// before the HUD's.
namespace mk::ExecutionOrder {

// The menu controller starts before GameManager, whose start step moves the gallery panels.
inline constexpr int MenuUIController = -110;
inline constexpr int GameManager = -100;
inline constexpr int AudioManager = -90;
inline constexpr int ToolAction = -70;
inline constexpr int ToolController = -60;
inline constexpr int LevelManager = -50;
inline constexpr int DataManager = -40;
inline constexpr int UIController = 10;

} // namespace mk::ExecutionOrder
