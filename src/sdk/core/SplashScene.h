#pragma once
// The splash screen: starts the SDK when its scene starts, waits timeLoading seconds of game time,
// then switches to nextScene through the scene switcher.
#include <string>

#include "platform/engine/Component.h"

namespace Tarvik {

class SplashScene : public mk::Component {
  public:
    static bool isInitialized;

    float timeLoading = 3;
    std::string nextScene = "Game";

    void awake() override;
    void start() override;
    void update() override;
    void GameInit() { _initComplete = true; }
    // End of the loading wait (a delayed call by name).
    void LoadingComplete() { _loadingComplete = true; }
    void describe(nlohmann::json& out) const override;

  private:
    bool _loadingComplete = false;
    bool _initComplete = false;
};

} // namespace Tarvik
