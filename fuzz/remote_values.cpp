// Remote configuration values (a JSON object of key -> value, as the settings give them) and the ad
// timing document carried in one of them.
#include "FuzzInput.h"
#include "platform/engine/JsonReader.h"
#include "sdk/ads/AdsConfig.h"
#include "sdk/core/RemoteConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog quiet;
    std::string_view input = fuzz::text(data, size);
    std::string error;
    // The whole input as the ad timing text.
    if (auto ads = Tarvik::AdsConfig::FromJson(std::string(input), error)) (void)ads->toJson().dump();
    // The input as the values object: each value as the service would hand it over (text).
    auto doc = mk::JsonReader::parse(input, error);
    if (!doc || !doc->is_object()) return 0;
    std::map<std::string, std::string> values;
    for (auto it = doc->begin(); it != doc->end(); ++it)
        values[it.key()] = it->is_string() ? it->get<std::string>() : it->dump();
    if (auto config = Tarvik::RemoteConfig::FromValues(values, error)) {
        config->Init();
        for (double elapsed : {0.0, 1.0, 59.9, 60.0, 1e6, -1.0})
            (void)config->GetTimeBetweenShowInterstitial(elapsed);
        (void)config->GetTimeStartToShowInterstitial();
        (void)config->toJson().dump();
    }
    return 0;
}
