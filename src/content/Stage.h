#pragma once
// A stage of a level: an ordered list of steps (step numbers at run time are 1-based positions).
#include "content/Step.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace mk {

class ContentReader;

class Stage {
  public:
    int32_t idStage = 0;
    std::vector<Step> listSteps;

    // Numbers the steps from 0 (idStep), loads their icons and turns their target references into names.
    void normalize(const SpriteExists& exists = {});

    static Stage fromJson(const nlohmann::json& value, const ContentReader& reader, const std::string& path);
    nlohmann::ordered_json toJson() const;
};

} // namespace mk
