#include "scenes/GameScenes.h"

#include "platform/Engine.h"

namespace mk {

std::string GameScenes::firstScene() {
    if (auto* e = Engine::currentOrNull(); e && e->resources().exists("Scenes/Splash")) return "Splash";
    return "Demo";
}

void GameScenes::install(Engine&) {}

} // namespace mk
