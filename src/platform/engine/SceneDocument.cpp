/*
 * Turns a JSON tree into live scene objects in two passes. The first creates nodes depth first,
 * each with its transform, then its components, then its children, while references are queued as
 * fixups. The second, resolveReferences, runs those fixups, and must wait for the last build
 * because a path may name a node built later. Objects join the engine as they are made, so an
 * error thrown midway leaves a partial tree behind.
 */
#include "platform/engine/SceneDocument.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/storage/Log.h"

namespace mk {
namespace {

// Keys absent from the JSON still write defaults: zero position and rotation, unit scale. A node
// without "rect" gets no rectangle.
void readTransform(SceneObject& n, const nlohmann::json& j, FieldContext& ctx) {
    const std::string node = ctx.where; // the node's path: fields are named below it
    auto vec = [&](const char* key, Vec3 def) {
        if (!j.contains(key)) return def;
        Vec3 v;
        // Set before reading, so a bad value is reported as, for example, "roots[0].position".
        ctx.where = node + "." + key;
        FieldIO<Vec3>::read(j[key], v, ctx);
        return v;
    };
    n.setLocalPosition(vec("position", {}));
    n.setLocalEulerAngles(vec("rotation", {}));
    n.setLocalScale(vec("scale", {1, 1, 1}));
    if (j.contains("rect")) {
        const auto& r = j["rect"];
        ctx.where = node + ".rect";
        if (!r.is_object()) ctx.fail("expected an object");
        Vec2 size{100, 100}, pivot{0.5f, 0.5f};
        if (r.contains("size")) FieldIO<Vec2>::read(r["size"], size, ctx);
        if (r.contains("pivot")) FieldIO<Vec2>::read(r["pivot"], pivot, ctx);
        // Runs even for an empty "rect" object, which gives a 100 x 100 rectangle with a centred
        // pivot.
        n.setRect(size, pivot);
        if (r.contains("stretch")) {
            ctx.where = node + ".rect.stretch";
            if (!r["stretch"].is_boolean()) ctx.fail("expected true or false");
            n.setStretch(r["stretch"].get<bool>());
        }
        // "anchor" [x, y] sets both anchors; "anchorMin"/"anchorMax" set a box.
        if (r.contains("anchor") || r.contains("anchorMin") || r.contains("anchorMax")) {
            // "anchor" is read first and fills both corners, so the box keys can then override
            // either one: anchor [0, 1] with anchorMax [1, 1] gives (0, 1)-(1, 1). A corner that
            // is not given stays at the centre.
            Vec2 amin{0.5f, 0.5f}, amax{0.5f, 0.5f};
            if (r.contains("anchor")) {
                ctx.where = node + ".rect.anchor";
                FieldIO<Vec2>::read(r["anchor"], amin, ctx);
                amax = amin;
            }
            if (r.contains("anchorMin")) {
                ctx.where = node + ".rect.anchorMin";
                FieldIO<Vec2>::read(r["anchorMin"], amin, ctx);
            }
            if (r.contains("anchorMax")) {
                ctx.where = node + ".rect.anchorMax";
                FieldIO<Vec2>::read(r["anchorMax"], amax, ctx);
            }
            n.setAnchors(amin, amax);
        }
    }
}

} // namespace

SceneDocument::SceneDocument(Engine& engine, std::string file, Resolver resolve)
    : engine_(engine), file_(std::move(file)), resolve_(std::move(resolve)) {}

void SceneDocument::resolveReferences() {
    // The list is moved out first, so a fixup that queues another does not disturb this loop, and
    // a second call does not repeat the work.
    auto fixups = std::move(fixups_);
    fixups_.clear();
    for (auto& f : fixups)
        f();
}

void SceneDocument::buildRoots(const nlohmann::json& d) {
    const nlohmann::json* roots = &d;
    if (d.is_object()) {
        // An object here must be the {"roots": [...]} form; a bare template node is rejected and
        // goes through build instead.
        if (!d.contains("roots") || !d["roots"].is_array())
            throw DocumentError(file_ + ": roots: expected a list of objects");
        roots = &d["roots"];
    }
    if (!roots->is_array()) throw DocumentError(file_ + ": expected a scene object");
    for (size_t i = 0; i < roots->size(); ++i)
        build((*roots)[i], nullptr, "roots[" + std::to_string(i) + "]");
}

SceneObject* SceneDocument::build(const nlohmann::json& j, SceneObject* parent, const std::string& where) {
    path_ = where;
    // Depth counts levels within this document, whatever the depth of parent in the scene.
    return buildNode(j, parent, 1);
}

SceneObject* SceneDocument::buildNode(const nlohmann::json& j, SceneObject* parent, size_t depth) {
    const std::string& where = path_; // not changed before the children below
    FieldContext ctx;
    ctx.resources = &engine_.resources();
    ctx.file = file_;
    ctx.resolve = resolve_;
    ctx.fixups = &fixups_;
    ctx.where = where;
    if (!j.is_object()) ctx.fail("expected an object node");
    // Checked before the object is created: depth 64 passes and 65 fails. This also bounds the
    // recursion.
    if (depth > kMaxDepth) ctx.fail("objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
    std::string name =
        j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "GameObject";
    SceneObject* n = engine_.createObject(name, parent);
    // Set once per document, so later roots leave it pointing at the first.
    if (!top_) top_ = n;
    if (j.contains("active")) {
        if (!j["active"].is_boolean()) {
            ctx.where = where + ".active";
            ctx.fail("expected true or false");
        }
        // Applied before the components are added, so the engine is told of them when the node's
        // own flag is already final.
        n->setActive(j["active"].get<bool>());
    }
    if (j.contains("tag") && j["tag"].is_string()) n->setTag(j["tag"].get<std::string>());
    {
        // readTransform changes where as it goes. The copy keeps ctx at the node's path, and still
        // names the failing field when the handler below reports it.
        FieldContext tctx = ctx;
        try {
            readTransform(*n, j, tctx);
        } catch (const DocumentError&) {
            // Already names the file and field; other exceptions are wrapped below to gain both.
            throw;
        } catch (const std::exception& e) {
            tctx.fail(e.what());
        }
    }
    if (j.contains("components")) {
        const auto& comps = j["components"];
        if (!comps.is_array()) {
            ctx.where = where + ".components";
            ctx.fail("expected a list");
        }
        for (size_t i = 0; i < comps.size(); ++i) {
            std::string cw = where + ".components[" + std::to_string(i) + "]";
            const auto& cj = comps[i];
            ctx.where = cw;
            if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
                ctx.fail("expected an object with a \"type\"");
            std::string type = cj["type"].get<std::string>();
            const ComponentType* t = ComponentRegistry::instance().byName(type);
            if (!t || !t->create) {
                ctx.where = cw + ".type";
                ctx.fail("unknown component type \"" + type + "\"");
            }
            auto comp = t->create();
            Component* c = comp.get();
            // Attached before its fields are read, so the engine is notified while the component
            // still holds its default values.
            n->addComponent(std::move(comp));
            // nlohmann::json keeps object keys sorted, so fields are applied in alphabetical
            // order, not in authored order.
            for (auto it = cj.begin(); it != cj.end(); ++it) {
                if (it.key() == "type") continue;
                if (it.key() == "enabled") {
                    if (it.value().is_boolean()) c->setEnabled(it.value().get<bool>());
                    continue;
                }
                auto f = std::find_if(t->fields.begin(), t->fields.end(),
                                      [&](const FieldDesc& d) { return d.name == it.key(); });
                // From here errors use names instead of indices, such as
                // "Ball.RigidBody2D.velocity".
                ctx.where = name + "." + type + "." + it.key();
                if (f == t->fields.end()) {
                    // An unknown field is only a warning, whereas an unknown component type fails
                    // the build.
                    Log::warning(file_ + ": " + ctx.where + ": unknown field, ignored");
                    continue;
                }
                try {
                    f->read(*c, it.value(), ctx);
                } catch (const DocumentError&) {
                    throw;
                } catch (const std::exception& e) {
                    ctx.fail(e.what());
                }
            }
        }
    }
    if (j.contains("children")) {
        const auto& ch = j["children"];
        if (!ch.is_array()) {
            ctx.where = where + ".children";
            ctx.fail("expected a list");
        }
        for (size_t i = 0; i < ch.size(); ++i) {
            // The path grows in place and is cut back after each child: "roots[0]" (8 characters)
            // becomes "roots[0].children[2]", then returns to 8. Siblings would otherwise inherit
            // each other's path.
            const size_t mark = path_.size();
            path_ += ".children[";
            path_ += std::to_string(i);
            path_ += ']';
            buildNode(ch[i], n, depth + 1);
            path_.resize(mark);
        }
    }
    return n;
}

} // namespace mk
