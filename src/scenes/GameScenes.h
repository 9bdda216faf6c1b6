#pragma once
// The game's scenes and what a launch needs before the first one.
#include <string>

namespace mk {

class Engine;

struct GameScenes {
    // The scene a fresh launch starts at.
    static std::string firstScene();
    // Registers code-built scenes and the driver's game hooks on this engine.
    static void install(Engine& engine);
};

} // namespace mk
