// The whole shipped game autoplayed: every level of the gallery played from a fresh launch to its end
// screen through pointer input, in simulated time (as `makeover autoplay --no-replay-check
// --no-after-pictures` does). Reported: the wall time of one whole game, and as counters the game time
// played and the levels finished. Each game runs in a child process of its own, as the program runs
// it: the game keeps process-wide state (the ad network's timers, the engine's hooks) that a second
// game in the same process would inherit. Beside it, the reference: the engine's bare frame loop run
// for the same number of frames with nothing in the scene, the floor under any run of that much game
// time. (The goal: one whole game in under 3 s of wall time on one core, e.g.
// `taskset -c 0 build/release/bench_autoplay`.)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

#include "app/Autoplay.h"
#include "platform/engine/Engine.h"
#include "platform/storage/Log.h"

namespace {

namespace fs = std::filesystem;

// Game time of one whole game, as the last game reported it (for the reference loop's frame count).
double g_gameSeconds = 0;

// Plays the whole game in a child process; false when it could not be finished. The child reports
// the game time and the levels finished through a pipe.
bool playWholeGame(const fs::path& data, mk::AutoplayTotals& totals, std::string& report) {
    int pipeFd[2];
    if (::pipe(pipeFd) != 0) return false;
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        ::close(pipeFd[0]);
        mk::Log::setStderr(false);
        mk::AutoplayOptions o;
        o.launch.assets = MAKEOVER_BENCH_ASSETS;
        o.launch.dataDir = data.string();
        o.replayCheck = false;
        o.afterPictures = false;
        std::ostringstream out, err;
        mk::AutoplayTotals t;
        const int status = mk::runAutoplay(o, out, err, &t);
        char line[128];
        const int n = std::snprintf(line, sizeof line, "%d %d %.3f\n", t.levels, t.finished, t.gameSeconds);
        if (::write(pipeFd[1], line, size_t(n)) != n) ::_exit(3);
        const std::string text = out.str() + err.str();
        if (status != 0 && ::write(pipeFd[1], text.data(), text.size()) < 0) ::_exit(3);
        ::close(pipeFd[1]);
        ::_exit(status);
    }
    ::close(pipeFd[1]);
    std::string got;
    char buf[4096];
    for (ssize_t n; (n = ::read(pipeFd[0], buf, sizeof buf)) > 0;)
        got.append(buf, size_t(n));
    ::close(pipeFd[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    std::istringstream in(got);
    in >> totals.levels >> totals.finished >> totals.gameSeconds;
    report = got;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_AutoplayShippedGame(benchmark::State& state) {
    const fs::path work =
        fs::temp_directory_path() / ("makeover-bench-autoplay-" + std::to_string(::getpid()));
    mk::AutoplayTotals totals;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ec;
        fs::remove_all(work, ec);
        const fs::path data = work / std::to_string(run++);
        state.ResumeTiming();
        std::string report;
        if (!playWholeGame(data, totals, report)) {
            state.SkipWithError(("autoplay did not finish the game:\n" + report).c_str());
            break;
        }
    }
    std::error_code ec;
    fs::remove_all(work, ec);
    g_gameSeconds = totals.gameSeconds;
    state.counters["game_s"] = totals.gameSeconds;
    state.counters["levels"] = totals.finished;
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

BENCHMARK(BM_AutoplayShippedGame)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_PlainFrameLoop)->Unit(benchmark::kMillisecond);
