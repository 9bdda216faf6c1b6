#pragma once
// An authored UI event binding: an object (path inside the document) and the name of an operation
// registered as invokable by one of its components. Authored as
//   {"object": "Canvas/Menu", "operation": "onPlay"}
// Invoking calls the first component on that object whose type has the operation; a missing object
// or operation is a warning naming both, nothing else.
#include <string>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"

namespace mk {

class SceneObject;

struct UiAction {
    Ref<SceneObject> object;
    std::string operation;

    // Calls the operation (guarded); false when there was nothing to call.
    bool invoke(const std::string& source) const;
};

template <> struct FieldIO<UiAction> {
    static void read(const nlohmann::json& j, UiAction& v, FieldContext& ctx);
    static void remap(UiAction& v, const RemapFn& fn) { FieldIO<Ref<SceneObject>>::remap(v.object, fn); }
};

} // namespace mk
