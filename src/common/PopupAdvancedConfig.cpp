/*
 * Reads popup animation settings from JSON; an absent member keeps its default, so {} gives both
 * animations on with 0.3 and 0.2. ctx.where names the member being read and is restored at the
 * end.
 */
#include "common/PopupAdvancedConfig.h"

namespace mk {

void FieldIO<PopupAdvancedConfig>::read(const nlohmann::json& j, PopupAdvancedConfig& v, FieldContext& ctx) {
    if (!j.is_object()) ctx.fail("expected an object");
    std::string base = ctx.where;
    auto member = [&](const char* name, auto& out) {
        if (!j.contains(name)) return;
        ctx.where = base + "." + name;
        FieldIO<std::remove_reference_t<decltype(out)>>::read(j[name], out, ctx);
    };
    member("animScaleWhenShow", v.animScaleWhenShow);
    member("animScaleWhenClose", v.animScaleWhenClose);
    member("timeAnimScaleShow", v.timeAnimScaleShow);
    member("timeAnimScaleClose", v.timeAnimScaleClose);
    ctx.where = base;
}

} // namespace mk
