#pragma once
// One pooled kind within a pool group: its object number, the template copied and how many copies
// are made when the pool starts. Authored as {"id": 1, "ob": "Prefabs/Coin", "amount": 5}.
#include <cstdint>

#include "platform/engine/ComponentRegistry.h"

namespace mk {

struct PoolObject {
    int32_t id = 0;
    TemplatePtr ob;
    int32_t amount = 0;
};

template <> struct FieldIO<PoolObject> {
    static void read(const nlohmann::json& j, PoolObject& v, FieldContext& ctx);
    static void remap(PoolObject&, const RemapFn&) {}
};

} // namespace mk
