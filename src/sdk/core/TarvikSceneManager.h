#pragma once
// The splash scene's scene switcher (Tarvik.SceneManager): remembers the previous and the current
// scene and loads scenes by name, replacing the open ones.
#include <string>

#include "platform/engine/Component.h"

namespace Tarvik {

class TarvikSceneManager : public mk::Component {
  public:
    static mk::Ref<TarvikSceneManager> INSTANCE;

    std::string oldScene = "Splash";
    std::string currentScene = "Splash";
    bool isChangeScene = false;

    void awake() override;
    void fixedUpdate() override;

    void ChangeScene(const std::string& scene);
    void BackScene();
    void ReloadScene();
    void describe(nlohmann::json& out) const override;
};

} // namespace Tarvik
