#pragma once
// Open and close animation choices of a popup. Authored as
// {"animScaleWhenShow": true, "animScaleWhenClose": true, "timeAnimScaleShow": 0.3, "timeAnimScaleClose":
// 0.2}.
#include "platform/engine/ComponentRegistry.h"

namespace mk {

struct PopupAdvancedConfig {
    bool animScaleWhenShow = true;
    bool animScaleWhenClose = true;
    float timeAnimScaleShow = 0.3f;
    float timeAnimScaleClose = 0.2f;
};

template <> struct FieldIO<PopupAdvancedConfig> {
    static void read(const nlohmann::json& j, PopupAdvancedConfig& v, FieldContext& ctx);
    static void remap(PopupAdvancedConfig&, const RemapFn&) {}
};

} // namespace mk
