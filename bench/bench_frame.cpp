// One engine frame with N active objects, each with a component updated every frame (it turns its
// object), beside a plain loop doing the same work on an array of structs. A second engine case
// adds N objects whose components override no step, which should cost nothing per frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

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
struct Idle : mk::Component {};

void BM_FrameWithUpdates(benchmark::State& state) {
    mk::Log::setStderr(false);
    mk::Engine engine;
    for (int i = 0; i < state.range(0); ++i) {
        auto* n = engine.createObject("N" + std::to_string(i));
        n->addComponent<Spinner>();
        for (int k = 0; k < state.range(1); ++k)
            n->addComponent<Idle>();
    }
    engine.frame(1.0 / 60); // start steps
    for (auto _ : state)
        engine.frame(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Reference: the same turn written as a plain loop over structs (angle, then a z-rotation quaternion).
void BM_PlainUpdates(benchmark::State& state) {
    struct Obj {
        float angle = 0;
        mk::Quat rotation;
    };
    std::vector<Obj> objs(size_t(state.range(0)));
    const double dt = 1.0 / 60;
    for (auto _ : state) {
        for (auto& o : objs) {
            o.angle += float(dt) * 90.0f;
            float h = o.angle * mk::kDeg2Rad * 0.5f;
            o.rotation = {0, 0, std::sin(h), std::cos(h)};
        }
        benchmark::DoNotOptimize(objs.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
} // namespace

BENCHMARK(BM_FrameWithUpdates)
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({10000, 2})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainUpdates)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
