// A scene object template (or a scene's document), instantiated with the platform's components, then
// copied, played for a frame and destroyed.
#include "FuzzInput.h"
#include "platform/engine/Engine.h"
#include "platform/engine/JsonReader.h"
#include "platform/engine/ResourceStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog quiet;
    static mk::Engine* engine = [] {
        auto* e = new mk::Engine();
        e->setSimulatedClock(true);
        e->resources().setRoot(MAKEOVER_SOURCE_ASSETS);
        return e;
    }();
    std::string error;
    auto doc = mk::JsonReader::parse(fuzz::text(data, size), error);
    if (!doc) return 0;
    mk::TemplateAsset templ;
    templ.path = "Fuzz";
    templ.doc = std::move(*doc);
    try {
        if (mk::SceneObject* root = engine->instantiate(templ)) {
            engine->instantiate(*root);
            engine->frame(1.0 / 60);
        }
    } catch (const std::exception&) {
        // The build reports its own faults; anything that gets out is logged by the engine's guards.
    }
    for (const auto& r : engine->sceneRoots())
        engine->destroy(r.get());
    engine->frame(1.0 / 60);
    return 0;
}
