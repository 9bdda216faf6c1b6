#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>

namespace mk {

struct LaunchOptions {
    std::string dataDir;
    std::string assets;
    std::string settings;
    std::string size; // "WxH"
    uint64_t seed = 1;
    // play only: save a screenshot at this path after that many seconds, then quit (checks, CI)
    double screenshotAfter = -1;
    std::string screenshotPath;
};

int runDriver(const LaunchOptions& opts, std::istream& in, std::ostream& out);
int runWindow(const LaunchOptions& opts);
// Renders a level's character in its starting look (the game scene on a fresh data folder, without
// the interface and the tool) to a PNG; with an empty `level`, every level of the catalogue, each
// to "<out folder>/<Level>_Before.png". Returns 0, or 1 when a picture could not be made.
int runPortrait(const LaunchOptions& opts, const std::string& level, const std::string& out);

} // namespace mk
