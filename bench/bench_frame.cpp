// One engine frame with N active objects, each with a component updated every frame.
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/storage/Log.h"

namespace {
struct Spinner : mk::Component {
    float angle = 0;
    void update() override {
        angle += float(engine().time().deltaTime) * 90.0f;
        node()->setLocalEulerAngles({0, 0, angle});
    }
};

void BM_FrameWithUpdates(benchmark::State& state) {
    mk::Log::setStderr(false);
    mk::Engine engine;
    for (int i = 0; i < state.range(0); ++i) {
        auto* n = engine.createObject("N" + std::to_string(i));
        n->addComponent<Spinner>();
    }
    engine.frame(1.0 / 60); // start steps
    for (auto _ : state)
        engine.frame(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
} // namespace

BENCHMARK(BM_FrameWithUpdates)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
