#pragma once
// Ad timing, carried as JSON text in the remote value "adsConfigStr": a JSON object whose keys are
// the field names. An absent field keeps its default; a list given replaces the default list whole.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Tarvik {

class AdsConfig {
  public:
    float timeStartToShowBanner = 0;
    float timeStartToShowAppOpen = 0;
    float levelStartToShowBanner = 0;
    float levelStartToShowAppOpen = 0;
    float levelStartToShowInterstitial = 0;
    std::vector<float> listTimeBetweenShowInterstitial{40, 22};
    std::vector<float> listTimeStartToShowInterstitial{60, 300};

    // Reads JSON text; nothing, with `error` naming what is wrong, when it is not such an object.
    static std::optional<AdsConfig> FromJson(const std::string& text, std::string& error);
    nlohmann::json toJson() const;
};

} // namespace Tarvik
