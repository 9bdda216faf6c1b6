/*
 * Starts the SDK, waits out a delay and then switches scene. awake() sets the flag that
 * TarvikSdk::RuntimeInit() tests before it starts services, start() calls that and schedules the
 * end of the wait, and update() moves on once both private flags are set.
 */
#include "sdk/core/SplashScene.h"

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/storage/Log.h"
#include "sdk/core/TarvikSceneManager.h"
#include "sdk/core/TarvikSdk.h"

namespace Tarvik {

MK_COMPONENT(SplashScene, .order(-800)
                              .field("timeLoading", &SplashScene::timeLoading)
                              .field("nextScene", &SplashScene::nextScene)
                              .invokable("LoadingComplete", &SplashScene::LoadingComplete));

bool SplashScene::isInitialized = false;

void SplashScene::awake() {
    isInitialized = true;
}

void SplashScene::start() {
    TarvikSdk::RuntimeInit();
    // The text must match the invokable name registered above.
    invoke("LoadingComplete", timeLoading);
    _initComplete = true;
}

void SplashScene::update() {
    if (!_loadingComplete || !_initComplete) return;
    // Both flags are cleared before the switch, so later updates do not request the scene again.
    _loadingComplete = false;
    _initComplete = false;
    if (TarvikSceneManager* sm = TarvikSceneManager::INSTANCE.get()) {
        sm->ChangeScene(nextScene);
    } else {
        mk::Log::warning("SplashScene: no TarvikSceneManager in the scene; loading \"" + nextScene +
                         "\" directly");
        engine().loadScene(nextScene);
    }
}

void SplashScene::describe(nlohmann::json& out) const {
    out["splash"] = {{"timeLoading", timeLoading}, {"nextScene", nextScene}};
}

} // namespace Tarvik
