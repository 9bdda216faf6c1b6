// One brush stamp of a typical brush (0.5 world units across) on a 1024x1024 scratch mask, in erase
// and restore alternately so every stamp really changes its cells.
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/storage/Log.h"
#include "platform/views/ScratchMask.h"

namespace {

void BM_ScratchStamp(benchmark::State& state) {
    mk::Log::setStderr(false);
    mk::Engine engine;
    auto sprite = std::make_shared<mk::Sprite>();
    sprite->width = sprite->height = 1024; // 10.24 units at 100 px/unit
    auto* mask = engine.createObject("EraseMask")->addComponent<mk::ScratchMask>();
    mask->setSurface(sprite);
    mask->setBrushSize(float(state.range(0)) / 100.0f);
    bool erase = true;
    for (auto _ : state) {
        mask->setMode(erase ? mk::ScratchMode::Erase : mk::ScratchMode::Restore);
        benchmark::DoNotOptimize(mask->stamp({0.3f, -0.2f, 0}));
        mask->clearDirty();
        erase = !erase;
    }
    state.counters["progressAfter"] = mask->progress();
}
BENCHMARK(BM_ScratchStamp)->Arg(50)->Arg(100)->Arg(200); // brush diameter in hundredths of a unit

void BM_ScratchStroke(benchmark::State& state) {
    mk::Log::setStderr(false);
    mk::Engine engine;
    auto sprite = std::make_shared<mk::Sprite>();
    sprite->width = sprite->height = 1024;
    auto* mask = engine.createObject("EraseMask")->addComponent<mk::ScratchMask>();
    mask->setSurface(sprite);
    mask->setBrushSize(0.5f);
    bool erase = true;
    for (auto _ : state) { // one frame's drag segment of 0.5 units
        mask->setMode(erase ? mk::ScratchMode::Erase : mk::ScratchMode::Restore);
        benchmark::DoNotOptimize(mask->stroke({-0.25f, 0, 0}, {0.25f, 0, 0}));
        erase = !erase;
    }
}
BENCHMARK(BM_ScratchStroke);

} // namespace
