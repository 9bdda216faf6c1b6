/*
 * Reads a pool entry from JSON, keeping the default of an absent member and extending ctx.where so
 * that a failure names the member concerned.
 */
#include "common/PoolObject.h"

namespace mk {

void FieldIO<PoolObject>::read(const nlohmann::json& j, PoolObject& v, FieldContext& ctx) {
    if (!j.is_object()) ctx.fail("expected an object with \"id\", \"ob\" and \"amount\"");
    std::string base = ctx.where;
    auto member = [&](const char* name, auto& out) {
        if (!j.contains(name)) return;
        ctx.where = base + "." + name;
        FieldIO<std::remove_reference_t<decltype(out)>>::read(j[name], out, ctx);
    };
    member("id", v.id);
    member("ob", v.ob);
    member("amount", v.amount);
    // The helper leaves the path at the last member read, so it is restored for the caller.
    ctx.where = base;
    if (v.amount < 0) {
        ctx.where = base + ".amount";
        ctx.fail("expected a count of 0 or more");
    }
}

} // namespace mk
