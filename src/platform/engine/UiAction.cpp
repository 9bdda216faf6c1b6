/*
 * Reads an authored object-and-operation pair from JSON and later calls that operation on the
 * bound object. Reading checks the operation name before it resolves the object reference;
 * invoking looks the name up in the registered type of one component after another and stops at
 * the first match.
 */
#include "platform/engine/UiAction.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/storage/Log.h"

namespace mk {

bool UiAction::invoke(const std::string& source) const {
    SceneObject* target = object.get();
    if (!target) {
        Log::warning(source + ": the object bound to \"" + operation + "\" is missing");
        return false;
    }
    for (const auto& c : target->components()) {
        // A component waiting for destruction is passed over, so a later one with the same
        // operation can still answer.
        if (c->isDestroyPending()) continue;
        const ComponentType* t = ComponentRegistry::instance().typeOf(*c);
        auto it = t->invokables.find(operation);
        if (it == t->invokables.end()) continue;
        Component* comp = c.get();
        auto fn = it->second;
        Engine::guard(source + " " + operation, [&] { fn(*comp); });
        // True means an operation was found and handed to the guard, whatever the call itself did.
        return true;
    }
    Log::warning(source + ": \"" + target->path() + "\" has no operation \"" + operation + "\"");
    return false;
}

void FieldIO<UiAction>::read(const nlohmann::json& j, UiAction& v, FieldContext& ctx) {
    if (!j.is_object()) ctx.fail("expected {\"object\": path, \"operation\": name}");
    // ctx.where is narrowed to the field being read so that errors name it, and is put back at the
    // end for the caller.
    std::string base = ctx.where;
    if (!j.contains("operation") || !j["operation"].is_string() ||
        j["operation"].get<std::string>().empty()) {
        ctx.where = base + ".operation";
        ctx.fail("expected an operation name");
    }
    v.operation = j["operation"].get<std::string>();
    if (!j.contains("object")) {
        ctx.where = base + ".object";
        ctx.fail("expected an object path");
    }
    ctx.where = base + ".object";
    FieldIO<Ref<SceneObject>>::read(j["object"], v.object, ctx);
    ctx.where = base;
}

} // namespace mk
