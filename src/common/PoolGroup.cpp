/*
 * Reads a pool group from a JSON object, extending ctx.where per member so errors can point at the
 * exact place.
 */
#include "common/PoolGroup.h"

namespace mk {

void FieldIO<PoolGroup>::read(const nlohmann::json& j, PoolGroup& v, FieldContext& ctx) {
    if (!j.is_object()) ctx.fail("expected an object with \"name\", \"id\" and \"listPoolObject\"");
    std::string base = ctx.where;
    auto member = [&](const char* name, auto& out) {
        // An absent member keeps the value v already had.
        if (!j.contains(name)) return;
        ctx.where = base + "." + name;
        FieldIO<std::remove_reference_t<decltype(out)>>::read(j[name], out, ctx);
    };
    member("name", v.name);
    member("id", v.id);
    member("listPoolObject", v.listPoolObject);
    // Restores the caller's path, which the last member read had extended.
    ctx.where = base;
}

} // namespace mk
