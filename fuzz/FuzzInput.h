#pragma once
// Shared helpers of the fuzz targets.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/storage/Log.h"

namespace fuzz {

inline std::string_view text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A property every input must keep; a broken one ends the run as a finding.
inline void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}

// For one input: the log stays quiet (the readers report every fault there), and the lines it kept
// are dropped afterwards, so that an input leaves no memory behind (the leak check stays meaningful
// and cheap).
struct QuietLog {
    QuietLog() {
        static bool once = [] {
            mk::Log::setStderr(false);
            return true;
        }();
        (void)once;
    }
    ~QuietLog() { mk::Log::clearCapture(); }
};

} // namespace fuzz
