// Reading a preference (the audio player's four settings) from a store on disk, beside the same
// four reads from a plain map in memory; and one durable write.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/storage/Log.h"
#include "platform/storage/PrefStore.h"

namespace {

// The directory is wiped but not created again here, so the store is handed a path whose parent
// does not exist yet. Call this before opening a store, since it would delete the files of one
// already open there.
std::string storeFile() {
    auto dir = std::filesystem::temp_directory_path() / "mk-bench-prefs";
    std::filesystem::remove_all(dir);
    return (dir / "prefs.sqlite3").string();
}

// The four settings are written before the loop, so only reads are timed, each through the getter
// that matches its setter.
void BM_PrefReads(benchmark::State& state) {
    mk::Log::setStderr(false);
    mk::PrefStore store(storeFile());
    store.setString("Setting_BGMusic", "true");
    store.setString("Setting_SoundEffect", "true");
    store.setFloat("Setting_BGMusicVolume", 1);
    store.setFloat("Setting_SoundEffectVolume", 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.getString("Setting_BGMusic") == "true");
        benchmark::DoNotOptimize(store.getString("Setting_SoundEffect") == "true");
        benchmark::DoNotOptimize(store.getFloat("Setting_BGMusicVolume"));
        benchmark::DoNotOptimize(store.getFloat("Setting_SoundEffectVolume"));
    }
    // One pass makes four reads, so the reported rate is per read.
    state.SetItemsProcessed(state.iterations() * 4);
}

// Reference: the same four lookups in a std::map.
void BM_PrefReadsPlainMap(benchmark::State& state) {
    // std::less<> lets find compare the literals directly, without building a std::string for each
    // lookup. The volumes stay text, so no number is parsed.
    std::map<std::string, std::string, std::less<>> m{{"Setting_BGMusic", "true"},
                                                      {"Setting_SoundEffect", "true"},
                                                      {"Setting_BGMusicVolume", "1"},
                                                      {"Setting_SoundEffectVolume", "1"}};
    for (auto _ : state) {
        // The result is dereferenced unchecked, which holds only while every key looked up is also
        // in the initialiser above.
        benchmark::DoNotOptimize(m.find("Setting_BGMusic")->second == "true");
        benchmark::DoNotOptimize(m.find("Setting_SoundEffect")->second == "true");
        benchmark::DoNotOptimize(m.find("Setting_BGMusicVolume")->second);
        benchmark::DoNotOptimize(m.find("Setting_SoundEffectVolume")->second);
    }
    state.SetItemsProcessed(state.iterations() * 4);
}

void BM_PrefDurableWrite(benchmark::State& state) {
    mk::Log::setStderr(false);
    mk::PrefStore store(storeFile());
    // Counting up makes each write in the loop store a new value.
    int i = 0;
    for (auto _ : state)
        store.setInt("MummyDone", i++);
}

} // namespace

BENCHMARK(BM_PrefReads);
BENCHMARK(BM_PrefReadsPlainMap);
BENCHMARK(BM_PrefDurableWrite)->Unit(benchmark::kMicrosecond);
