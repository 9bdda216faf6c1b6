#pragma once
// What the game sent to the outside world (analytics, attribution, ads, push), in order. The
// service layers record here; the driver's `events` reads it, and a JSON-lines copy goes to a file.
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace mk {

class OutsideEvents {
  public:
    static void record(nlohmann::json event);
    static std::vector<nlohmann::json> all();
    static void clear();
    // Appends every later event to this JSON-lines file (empty path: none).
    static void setFile(const std::string& path);
};

} // namespace mk
