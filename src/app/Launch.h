#pragma once
#include <iosfwd>
#include <string>

namespace mk {

struct LaunchOptions {
    std::string dataDir;
    std::string assets;
    std::string settings;
    std::string size; // "WxH"
    uint64_t seed = 1;
};

int runDriver(const LaunchOptions& opts, std::istream& in, std::ostream& out);
int runWindow(const LaunchOptions& opts);

} // namespace mk
