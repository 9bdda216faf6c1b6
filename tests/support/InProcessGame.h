#pragma once
// The game run inside the test process and played through the driver, as the scenario tests play the
// program: the engine with the game's scenes on a resource folder, a fresh in-memory preference store
// and a driver that starts in the menu. `cmd` sends one driver command and expects it to succeed.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/engine/Driver.h"
#include "platform/engine/Engine.h"
#include "platform/storage/Log.h"
#include "platform/storage/PrefStore.h"
#include "scenes/GameScenes.h"

namespace mk {

struct InProcessGame {
    Engine engine;
    std::unique_ptr<Driver> driver;

    // width/height 0 keep the engine's screen size.
    void startGame(const std::string& assets, int width = 0, int height = 0) {
        Log::setStderr(false);
        PrefStore::setCurrent(std::make_unique<PrefStore>());
        engine.resources().setRoot(assets);
        if (width > 0 && height > 0) engine.setScreenSize(width, height);
        GameScenes::install(engine);
        driver = std::make_unique<Driver>(engine, "MenuScene");
    }

    nlohmann::json cmd(nlohmann::json c) {
        nlohmann::json answer = driver->handle(c);
        EXPECT_TRUE(answer.value("ok", false)) << c.dump() << " -> " << answer.dump();
        return answer;
    }
};

} // namespace mk
