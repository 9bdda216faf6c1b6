// Readers of outside data at size: the SDK configuration resource (N lines) and a JSON document (N
// elements), each beside a plain reference loop over the same text (splitting the lines; the library's
// own parser).
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "platform/engine/JsonReader.h"
#include "platform/storage/Log.h"
#include "sdk/core/TarvikConfig.h"

namespace {

// Every line ends in a newline and has its own name: two lines give unknownName0 = some-value-0,
// then unknownName1 = some-value-1.
std::string configText(int64_t lines) {
    std::string text;
    for (int64_t i = 0; i < lines; ++i)
        text += "unknownName" + std::to_string(i) + " = some-value-" + std::to_string(i) + "\n";
    return text;
}

// The text is built once outside the loop, and lines are counted as items, so a cost per line that
// grows with size shows as a falling rate.
void BM_ConfigurationResource(benchmark::State& state) {
    mk::Log::setStderr(false);
    const std::string text = configText(state.range(0));
    for (auto _ : state)
        Tarvik::TarvikConfig::Load(text);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ConfigurationReference(benchmark::State& state) {
    const std::string text = configText(state.range(0));
    for (auto _ : state) {
        size_t count = 0, start = 0;
        while (start < text.size()) {
            size_t nl = text.find('\n', start);
            // In the first line '=' is at 13 and the newline at 27, so it counts. With no '='
            // left, find gives npos, which is never below nl.
            if (text.find('=', start) < nl) ++count;
            // Without the npos case, nl + 1 would wrap to 0 on a last line lacking its newline and
            // the scan would start over forever.
            start = nl == std::string::npos ? text.size() : nl + 1;
        }
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The comma goes before every element except the first, so the array stays valid JSON; zero
// elements give [].
std::string documentText(int64_t elements) {
    std::string text = "[";
    for (int64_t i = 0; i < elements; ++i)
        text += (i ? "," : "") + std::string(R"({"name":"n","position":[1.5,2,0],"children":[]})");
    return text + "]";
}

void BM_JsonReader(benchmark::State& state) {
    const std::string text = documentText(state.range(0));
    std::string error;
    for (auto _ : state)
        benchmark::DoNotOptimize(mk::JsonReader::parse(text, error));
    state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}

// The parsed document is a temporary, so freeing it is timed along with parsing.
void BM_JsonLibraryReference(benchmark::State& state) {
    const std::string text = documentText(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(nlohmann::json::parse(text));
    state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}

} // namespace

BENCHMARK(BM_ConfigurationResource)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConfigurationReference)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonReader)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonLibraryReference)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
