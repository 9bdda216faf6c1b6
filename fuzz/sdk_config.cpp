// The SDK configuration resource: "name = value" lines.
#include "FuzzInput.h"
#include "sdk/core/TarvikConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog quiet;
    Tarvik::TarvikConfig::Load(std::string(fuzz::text(data, size)));
    Tarvik::TarvikConfig::CONFIG = Tarvik::TarvikConfig{};
    return 0;
}
