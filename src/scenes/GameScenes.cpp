#include "scenes/GameScenes.h"

#include "level/LevelDriverState.h"
#include "platform/Engine.h"

namespace mk {

std::string GameScenes::firstScene() {
    if (auto* e = Engine::currentOrNull(); e && e->resources().exists("Scenes/Splash")) return "Splash";
    if (auto* e = Engine::currentOrNull(); e && e->resources().exists("Scenes/MenuScene")) return "MenuScene";
    return "Demo";
}

void GameScenes::install(Engine&) { LevelDriverState::install(); }

} // namespace mk
