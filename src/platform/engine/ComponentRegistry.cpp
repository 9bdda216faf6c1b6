/*
 * Looks up component types and reads the field types whose JSON form is a list or an asset path.
 * Registered types live in a map by name, with a second index by C++ type pointing into it;
 * typeOf() adds entries for classes found in neither. The readers check the JSON shape first and
 * report a mismatch through ctx.fail(), which throws, so the code after a check may rely on it.
 */
#include "platform/engine/ComponentRegistry.h"

#include "platform/engine/JsonReader.h"

namespace mk {

ComponentRegistry& ComponentRegistry::instance() {
    // Built on first use, because registrations run during static initialisation of several source
    // files, whose relative order is not fixed.
    static ComponentRegistry r;
    return r;
}

const ComponentType* ComponentRegistry::byName(const std::string& name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : &it->second;
}

const ComponentType* ComponentRegistry::byType(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::typeOf(const Component& c) {
    // typeid on a reference to a polymorphic object gives its dynamic type, so a derived class is
    // not mistaken for its base.
    std::type_index ti(typeid(c));
    if (auto* t = byType(ti)) return t;
    auto& slot = implicit_[ti];
    // Filled on the first sight of the class. The name is the implementation's typeid text, and
    // byName() does not find it because the entry is not in types_.
    if (!slot) {
        slot = std::make_unique<ComponentType>();
        slot->name = ti.name();
        slot->type = ti;
    }
    return slot.get();
}

namespace {
float num(const nlohmann::json& j, FieldContext& ctx) {
    std::optional<float> n = jsonNumber<float>(j);
    if (!n) ctx.fail(j.is_number() ? "number out of range" : "expected a number");
    // Reached only with a value, since fail() does not return.
    return *n;
}
} // namespace

void FieldIO<Vec2>::read(const nlohmann::json& j, Vec2& v, FieldContext& ctx) {
    if (!j.is_array() || j.size() != 2) ctx.fail("expected [x, y]");
    // Both numbers are read before the assignment, so an error in the second leaves v as it was.
    v = {num(j[0], ctx), num(j[1], ctx)};
}

void FieldIO<Vec3>::read(const nlohmann::json& j, Vec3& v, FieldContext& ctx) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 2)) ctx.fail("expected [x, y, z]");
    // Two numbers are enough: [2, 3] becomes (2, 3, 0).
    v = {num(j[0], ctx), num(j[1], ctx), j.size() == 3 ? num(j[2], ctx) : 0.0f};
}

void FieldIO<Color>::read(const nlohmann::json& j, Color& v, FieldContext& ctx) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) ctx.fail("expected [r, g, b, a] from 0 to 1");
    // Without a fourth number alpha is 1, so [1, 0, 0] is opaque red.
    v = {num(j[0], ctx), num(j[1], ctx), num(j[2], ctx), j.size() == 4 ? num(j[3], ctx) : 1.0f};
}

namespace {
// Shared by the asset readers below, which differ in the store call passed as load and in the word
// used for errors. Null and the empty string both mean no asset and need no resource store; the
// store is required only once there is a path to load.
template <class P, class F>
void readAsset(const nlohmann::json& j, P& v, FieldContext& ctx, F load, const char* what) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (!j.is_string()) ctx.fail(std::string("expected a ") + what + " resource path");
    std::string path = j.get<std::string>();
    if (path.empty()) {
        v = nullptr;
        return;
    }
    if (!ctx.resources) ctx.fail("no resource store");
    v = load(path);
}
} // namespace

// The lambda can use ctx.resources directly, because readAsset() tests the pointer before calling
// it.
void FieldIO<SpritePtr>::read(const nlohmann::json& j, SpritePtr& v, FieldContext& ctx) {
    readAsset(
        j, v, ctx, [&](const std::string& p) { return ctx.resources->sprite(p); }, "sprite");
}
void FieldIO<AudioClipPtr>::read(const nlohmann::json& j, AudioClipPtr& v, FieldContext& ctx) {
    readAsset(
        j, v, ctx, [&](const std::string& p) { return ctx.resources->clip(p); }, "audio clip");
}
void FieldIO<TemplatePtr>::read(const nlohmann::json& j, TemplatePtr& v, FieldContext& ctx) {
    readAsset(
        j, v, ctx, [&](const std::string& p) { return ctx.resources->templ(p); }, "template");
}
void FieldIO<JsonAssetPtr>::read(const nlohmann::json& j, JsonAssetPtr& v, FieldContext& ctx) {
    readAsset(
        j, v, ctx, [&](const std::string& p) { return ctx.resources->json(p); }, "document");
}
void FieldIO<TextAssetPtr>::read(const nlohmann::json& j, TextAssetPtr& v, FieldContext& ctx) {
    readAsset(
        j, v, ctx, [&](const std::string& p) { return ctx.resources->text(p); }, "text");
}

} // namespace mk
