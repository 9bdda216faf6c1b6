// DataManager's reading of the stored progress text ("stage_step"), apart from the component so that
// the pure text work can be tested and fuzzed on its own.
#include "level/DataManager.h"

#include <algorithm>
#include <charconv>

#include "content/CharacterData.h"

namespace mk {

std::optional<std::pair<int, int>> DataManager::parseProgress(const std::string& text) {
    size_t sep = text.find('_');
    if (sep == std::string::npos) return std::nullopt;
    auto num = [](std::string_view s) -> std::optional<int> {
        if (s.empty()) return std::nullopt;
        for (char c : s)
            if (c < '0' || c > '9') return std::nullopt;
        int v = 0;
        auto r = std::from_chars(s.data(), s.data() + s.size(), v);
        if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v < 1) return std::nullopt;
        return v;
    };
    auto a = num(std::string_view(text).substr(0, sep));
    auto b = num(std::string_view(text).substr(sep + 1));
    if (!a || !b) return std::nullopt;
    return std::pair{*a, *b};
}

std::pair<int, int> DataManager::clampProgress(std::pair<int, int> pos, const CharacterData& level) {
    const auto& stages = level.listStages;
    if (stages.empty()) return {1, 1};
    if (size_t(pos.first) > stages.size()) {
        int last = int(stages.size());
        return {last, std::max(1, int(stages.back().listSteps.size()))};
    }
    int steps = int(stages[size_t(pos.first - 1)].listSteps.size());
    if (pos.second > steps) return {pos.first, std::max(1, steps)};
    return pos;
}

} // namespace mk
