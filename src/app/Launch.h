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

} // namespace mk
