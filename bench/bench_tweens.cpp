// One engine frame with N running tweens (moves, float values, rotations and paths mixed), N = 100,
// 1000, 10000, beside a plain loop over structs (from, to, duration, elapsed, out-quad, writing a
// float). The tweens are endless so that every iteration measures the same work. The float values
// are written in place; BM_FrameWithFunctionTweens is the same mix with value tweens through a getter
// and a setter function (the general array).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Tween.h"
#include "platform/storage/Log.h"

namespace {

void frameWithTweens(benchmark::State& state, bool functions, int only = -1) {
    mk::Log::setStderr(false);
    mk::Engine engine;
    const int n = int(state.range(0));
    std::vector<float> values(size_t(n), 0.0f);
    for (int i = 0; i < n; ++i) {
        mk::SceneObject* node = engine.createObject("node");
        mk::Tween t;
        switch (only >= 0 ? only : i % 4) {
        case 0:
            t = mk::Tween::move(node, {float(i), 1, 0}, 2);
            break;
        case 1: {
            float* v = &values[size_t(i)];
            if (functions)
                t = mk::Tween::to<float>(
                    node, [v] { return *v; }, [v](float x) { *v = x; }, 5.0f, 2);
            else
                t = mk::Tween::to(node, v, 5.0f, 2);
            break;
        }
        case 2:
            t = mk::Tween::rotateBy(node, {0, 0, 360}, 7).setEase(mk::Ease::Linear);
            break;
        default:
            t = mk::Tween::path(node, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 2, mk::PathType::Curved);
            break;
        }
        t.setLoops(-1, mk::LoopType::Yoyo);
    }
    engine.frame(1.0 / 60); // every tween started
    for (auto _ : state)
        engine.frame(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["tweens"] = double(mk::Tween::runningCount());
}

void BM_FrameWithTweens(benchmark::State& state) {
    frameWithTweens(state, false);
}

// The mix taken apart: N tweens of one kind (0 move, 1 float, 2 rotate, 3 path).
void BM_FrameWithOneKind(benchmark::State& state) {
    frameWithTweens(state, false, int(state.range(1)));
}

void BM_FrameWithFunctionTweens(benchmark::State& state) {
    frameWithTweens(state, true);
}

// Reference: a plain struct tween loop.
void BM_PlainTweens(benchmark::State& state) {
    struct Plain {
        float from = 0, to = 5, duration = 2, elapsed = 0;
        float* out;
    };
    const size_t n = size_t(state.range(0));
    std::vector<float> values(n, 0.0f);
    std::vector<Plain> tweens(n);
    for (size_t i = 0; i < n; ++i)
        tweens[i].out = &values[i];
    const float dt = 1.0f / 60;
    for (auto _ : state) {
        for (auto& t : tweens) {
            t.elapsed += dt;
            if (t.elapsed >= t.duration) t.elapsed -= t.duration;
            float u = t.elapsed / t.duration;
            float e = 1 - (1 - u) * (1 - u);
            *t.out = t.from + (t.to - t.from) * e;
        }
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_PlainTweens)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithTweens)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithFunctionTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithOneKind)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({10000, 2})
    ->Args({10000, 3})
    ->Unit(benchmark::kMicrosecond);
