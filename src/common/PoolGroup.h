#pragma once
// A numbered group of pooled kinds. Authored as {"name": "Effects", "id": 2, "listPoolObject": [...]}.
#include <cstdint>
#include <string>
#include <vector>

#include "common/PoolObject.h"

namespace mk {

struct PoolGroup {
    std::string name; // for the author only
    int32_t id = 0;
    std::vector<PoolObject> listPoolObject;
};

template <> struct FieldIO<PoolGroup> {
    static void read(const nlohmann::json& j, PoolGroup& v, FieldContext& ctx);
    static void remap(PoolGroup&, const RemapFn&) {}
};

} // namespace mk
