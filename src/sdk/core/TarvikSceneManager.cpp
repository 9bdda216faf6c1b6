/*
 * Loads scenes by name through the engine and keeps scene names beside a flag for a change in
 * progress. The flag is raised before the load is requested, and fixedUpdate() lowers it once the
 * engine has no load pending.
 */
#include "sdk/core/TarvikSceneManager.h"

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"

namespace Tarvik {

MK_COMPONENT_NAMED(TarvikSceneManager, "TarvikSceneManager", );

mk::Ref<TarvikSceneManager> TarvikSceneManager::INSTANCE;

void TarvikSceneManager::awake() {
    INSTANCE = this;
}

void TarvikSceneManager::fixedUpdate() {
    if (isChangeScene && !engine().sceneLoadPending()) isChangeScene = false;
}

void TarvikSceneManager::ChangeScene(const std::string& scene) {
    isChangeScene = true;
    oldScene = currentScene;
    currentScene = scene;
    engine().loadScene(scene);
}

void TarvikSceneManager::BackScene() {
    if (oldScene == currentScene) oldScene = "Splash";
    ChangeScene(oldScene);
}

void TarvikSceneManager::ReloadScene() {
    // A reload raises the flag but leaves both scene names as they were.
    isChangeScene = true;
    engine().loadScene(currentScene);
}

void TarvikSceneManager::describe(nlohmann::json& out) const {
    out["sceneManager"] = {
        {"oldScene", oldScene}, {"currentScene", currentScene}, {"isChangeScene", isChangeScene}};
}

} // namespace Tarvik
