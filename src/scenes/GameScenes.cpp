#include "scenes/GameScenes.h"

#include "level/LevelDriverState.h"
#include "platform/engine/Engine.h"
#include "scenes/ServiceLinks.h"
#include "sdk/core/TarvikConfig.h"
#include "ui/MenuDriverState.h"

namespace mk {

std::string GameScenes::firstScene() {
    if (auto* e = Engine::currentOrNull(); e && e->resources().exists("Scenes/Splash")) return "Splash";
    if (auto* e = Engine::currentOrNull(); e && e->resources().exists("Scenes/MenuScene")) return "MenuScene";
    return "Demo";
}

void GameScenes::install(Engine&) {
    // The SDK configuration is read once at launch, before the first scene.
    Tarvik::TarvikConfig::RuntimeInit();
    LevelDriverState::install();
    MenuDriverState::install();
    ServiceLinks::install();
}

} // namespace mk
