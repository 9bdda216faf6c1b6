// The whole shipped game autoplayed: every level of the gallery played from the menu to its end
// screen through pointer input, in simulated time (as `makeover autoplay --no-replay-check
// --no-after-pictures` does). Reported: the wall time of one whole game, and as counters the game time
// played and the levels finished. Beside it, the reference: the engine's bare frame loop run for the
// same number of frames with nothing in the scene, the floor under any run of that much game time.
// (The goal: the whole game in under 3 s of wall time on one core: `taskset -c 0
// build/release/bench_autoplay`.)
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <unistd.h>

#include "app/Autoplay.h"
#include "platform/engine/Engine.h"
#include "platform/storage/Log.h"

namespace {

namespace fs = std::filesystem;

// Game time of one whole game, measured by the first run (for the reference loop's frame count).
double g_gameSeconds = 0;

void BM_AutoplayShippedGame(benchmark::State& state) {
    mk::Log::setStderr(false);
    const fs::path work =
        fs::temp_directory_path() / ("makeover-bench-autoplay-" + std::to_string(::getpid()));
    mk::AutoplayTotals totals;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ec;
        fs::remove_all(work, ec);
        mk::AutoplayOptions o;
        o.launch.assets = MAKEOVER_BENCH_ASSETS;
        o.launch.dataDir = (work / std::to_string(run++)).string();
        o.replayCheck = false;
        o.afterPictures = false;
        std::ostringstream out, err;
        state.ResumeTiming();
        const int status = mk::runAutoplay(o, out, err, &totals);
        if (status != 0) {
            state.SkipWithError(("autoplay did not finish the game:\n" + out.str() + err.str()).c_str());
            break;
        }
    }
    std::error_code ec;
    fs::remove_all(work, ec);
    g_gameSeconds = totals.gameSeconds;
    state.counters["game_s"] = totals.gameSeconds;
    state.counters["levels"] = totals.finished;
    state.SetLabel("one whole game a run");
}

// Reference: as many bare engine frames (1/60 s each) as the game time of one whole game.
void BM_PlainFrameLoop(benchmark::State& state) {
    mk::Log::setStderr(false);
    const int frames = int((g_gameSeconds > 0 ? g_gameSeconds : 330.0) * 60);
    for (auto _ : state) {
        mk::Engine engine;
        for (int i = 0; i < frames; ++i)
            engine.frame(1.0 / 60);
    }
    state.counters["frames"] = frames;
}

} // namespace

BENCHMARK(BM_AutoplayShippedGame)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainFrameLoop)->Unit(benchmark::kMillisecond);
