/*
 * Builds, during static initialisation, a table through which documents and delayed calls reach
 * C++ components by name. MK_COMPONENT calls add(), and the returned Builder appends fields and
 * operations to the entry as closures that cast a Component back to its registered class.
 * FieldIO<V> gives each value type two steps: read() turns JSON into the value or throws, and
 * remap() redirects object references after a copy. References are read in two phases, so the
 * queued fixups must be run once the object tree exists.
 */
#pragma once
// Component types by name: how to create and copy one, its execution order, its authored fields
// (read from scene and template documents) and its operations callable by name (delayed calls).
//
// Registration sits beside each component, e.g. in LevelManager.cpp:
//   MK_COMPONENT(LevelManager, .order(-50).field("tool", &LevelManager::tool).invokable("go",
//   &LevelManager::go))
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/JsonReader.h"
#include "platform/engine/Math.h"
#include "platform/engine/ResourceStore.h"
#include "platform/engine/SceneObject.h"

namespace mk {

// A document field that cannot be read: names the file and the field.
class DocumentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What a field reader needs while a document is being turned into objects.
struct FieldContext {
    // Needed by the asset readers alone, and only when a field names a path.
    ResourceStore* resources = nullptr;
    std::string file;  // document file, for error messages
    // The list reader extends this with the element index while it reads and puts it back
    // afterwards.
    std::string where; // field path, for error messages
    // Resolves an authored object path after the whole tree exists (see SceneDocument.h).
    std::function<SceneObject*(const std::string&)> resolve;
    // Not owned. Reading a Ref field with a non-empty path appends a lookup here, so the list must
    // be set by then.
    std::vector<std::function<void()>>* fixups = nullptr;

    // Being noreturn, it lets a reader dereference an optional straight after the failure check.
    [[noreturn]] void fail(const std::string& what) const {
        throw DocumentError(file + ": " + where + ": " + what);
    }
};

using RemapFn = std::function<Object*(Object*)>; // original -> copy (or the original itself)

// Declared without a body, so registering a field of an unsupported type fails at compile time.
// Enable lets a specialisation cover a whole family, such as the arithmetic types.
template <class V, class Enable = void> struct FieldIO; // read(json, V&, ctx) and remap(V&, fn)

// One authored field; the member pointer is hidden inside the closures. remap is empty for fields
// added with custom(), so test it before calling.
struct FieldDesc {
    std::string name;
    std::function<void(Component&, const nlohmann::json&, FieldContext&)> read;
    std::function<void(Component&, const RemapFn&)> remap;
};

// Everything known about one component class. create stays empty for a class without a default
// constructor, as clone does for one that cannot be copied.
struct ComponentType {
    std::string name;
    int order = 0;
    // Means "not set yet"; std::type_index has no default constructor.
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::function<std::unique_ptr<Component>(const Component&)> clone; // empty: not copyable
    std::vector<FieldDesc> fields;
    // Registering a name again replaces its operation, whereas a repeated field name adds a second
    // descriptor.
    std::unordered_map<std::string, std::function<void(Component&)>> invokables;
};

class ComponentRegistry {
  public:
    static ComponentRegistry& instance();

    // Keeps only a pointer to the registry's entry and returns itself from each step, so a whole
    // registration fits in one chained expression.
    template <class T> class Builder {
      public:
        explicit Builder(ComponentType* t) : t_(t) {}
        Builder& order(int o) {
            t_->order = o;
            return *this;
        }
        // U is separate from T because a pointer to an inherited member has the base's type:
        // &Derived::x is a V Base::* when x is declared in Base.
        template <class V, class U>
        requires std::is_base_of_v<U, T> Builder& field(const std::string& name, V U::*member) {
            t_->fields.push_back(
                FieldDesc{name,
                          [member](Component& c, const nlohmann::json& j, FieldContext& ctx) {
                              // The cast is unchecked, so a descriptor may be applied only to
                              // components of the class it was registered for.
                              FieldIO<V>::read(j, static_cast<T&>(c).*member, ctx);
                          },
                          [member](Component& c, const RemapFn& fn) {
                              FieldIO<V>::remap(static_cast<T&>(c).*member, fn);
                          }});
            return *this;
        }
        // A field read by a custom function (for layouts FieldIO does not cover).
        Builder& custom(const std::string& name,
                        std::function<void(T&, const nlohmann::json&, FieldContext&)> fn) {
            t_->fields.push_back(FieldDesc{name,
                                           [fn](Component& c, const nlohmann::json& j, FieldContext& ctx) {
                                               fn(static_cast<T&>(c), j, ctx);
                                           },
                                           {}});
            return *this;
        }
        // Accepts only void functions without parameters, since a call made by name has no
        // arguments to pass and no use for a result.
        template <class U>
        requires std::is_base_of_v<U, T> Builder& invokable(const std::string& name, void (U::*fn)()) {
            t_->invokables[name] = [fn](Component& c) { (static_cast<T&>(c).*fn)(); };
            return *this;
        }

      private:
        ComponentType* t_;
    };

    // Names must be unique: a second add() under the same name continues the existing entry,
    // keeping its old fields and replacing its type.
    template <class T> Builder<T> add(const std::string& name) {
        auto& t = types_[name];
        t.name = name;
        t.type = typeid(T);
        // if constexpr drops the lambda for a class it could not compile for.
        if constexpr (std::is_default_constructible_v<T>) t.create = [] { return std::make_unique<T>(); };
        if constexpr (std::is_copy_constructible_v<T>)
            t.clone = [](const Component& c) { return std::make_unique<T>(static_cast<const T&>(c)); };
        // The address stays valid as more types are added, because std::map does not move its
        // elements. A container that relocates them would leave byType_ and the Builder dangling.
        byType_[typeid(T)] = &t;
        return Builder<T>(&t);
    }

    const ComponentType* byName(const std::string& name) const;
    const ComponentType* byType(std::type_index type) const;
    // The type of a component object; unregistered types get an entry with order 0 on first sight.
    const ComponentType* typeOf(const Component& c);

  private:
    std::map<std::string, ComponentType> types_;
    std::unordered_map<std::type_index, ComponentType*> byType_;
    // Entries made by typeOf() for unregistered classes, held apart from the tables that byName()
    // and byType() search.
    std::map<std::type_index, std::unique_ptr<ComponentType>> implicit_;
};

// Two levels are needed so that __LINE__ is expanded before ## joins it: with __LINE__ at 12 the
// name becomes mk_registered_12 instead of mk_registered___LINE__.
#define MK_CONCAT2(a, b) a##b
#define MK_CONCAT(a, b) MK_CONCAT2(a, b)
// Registers the class under its own spelling, which is the name documents must use;
// MK_COMPONENT_NAMED takes a different one.
#define MK_COMPONENT(T, ...) MK_COMPONENT_NAMED(T, #T, __VA_ARGS__)
// The trailing arguments are placed directly after add<T>(NAME), which is why they begin with a
// dot. The comma expression discards the Builder and yields true, so initialising the constant
// performs the registration.
#define MK_COMPONENT_NAMED(T, NAME, ...)                                                                     \
    static const bool MK_CONCAT(mk_registered_, __LINE__) =                                                  \
        (::mk::ComponentRegistry::instance().add<T>(NAME) __VA_ARGS__, true)

// ---- field readers ----

template <class V> struct FieldIO<V, std::enable_if_t<std::is_arithmetic_v<V>>> {
    static void read(const nlohmann::json& j, V& v, FieldContext& ctx) {
        // bool is an arithmetic type too, so it is split off first; the numbers 0 and 1 are not
        // accepted for it.
        if constexpr (std::is_same_v<V, bool>) {
            if (!j.is_boolean()) ctx.fail("expected true or false");
            v = j.get<bool>();
        } else {
            std::optional<V> n = jsonNumber<V>(j);
            if constexpr (std::is_integral_v<V>) {
                // Documents may give a whole field as 2.0: taken when it fits, as before.
                if (!n && j.is_number_float()) {
                    double d = j.get<double>();
                    // Converting a double that does not fit is undefined behaviour, so the range
                    // is tested first. The cast drops the fraction, hence the extra unit on both
                    // sides: for int, 2147483647.5 passes and gives 2147483647, while 2147483648.0
                    // is refused.
                    if (d > double(std::numeric_limits<V>::min()) - 1 &&
                        d < double(std::numeric_limits<V>::max()) + 1)
                        n = static_cast<V>(d);
                }
            }
            if (!n) ctx.fail(j.is_number() ? "number out of range" : "expected a number");
            v = *n;
        }
    }
    static void remap(V&, const RemapFn&) {}
};

// Reads an enumeration as its integer. The value is not compared with the enumerators, so a 7 is
// stored even if none has that value; code that switches on such a field needs a default case.
template <class V> struct FieldIO<V, std::enable_if_t<std::is_enum_v<V>>> {
    static void read(const nlohmann::json& j, V& v, FieldContext& ctx) {
        std::optional<int> n = jsonNumber<int>(j);
        if (!n) ctx.fail(j.is_number_integer() ? "integer out of range" : "expected an integer");
        v = static_cast<V>(*n);
    }
    static void remap(V&, const RemapFn&) {}
};

template <> struct FieldIO<std::string> {
    static void read(const nlohmann::json& j, std::string& v, FieldContext& ctx) {
        if (!j.is_string()) ctx.fail("expected a string");
        v = j.get<std::string>();
    }
    static void remap(std::string&, const RemapFn&) {}
};

// The plain value types hold no object references, so the value made by the copy constructor
// stands and remap() has nothing to do.
template <> struct FieldIO<Vec2> {
    static void read(const nlohmann::json& j, Vec2& v, FieldContext& ctx);
    static void remap(Vec2&, const RemapFn&) {}
};
template <> struct FieldIO<Vec3> {
    static void read(const nlohmann::json& j, Vec3& v, FieldContext& ctx);
    static void remap(Vec3&, const RemapFn&) {}
};
template <> struct FieldIO<Color> {
    static void read(const nlohmann::json& j, Color& v, FieldContext& ctx);
    static void remap(Color&, const RemapFn&) {}
};

// An asset is not part of the object tree being copied, so remap() leaves the pointer alone. The
// same holds for the other asset types below.
template <> struct FieldIO<SpritePtr> {
    static void read(const nlohmann::json& j, SpritePtr& v, FieldContext& ctx);
    static void remap(SpritePtr&, const RemapFn&) {}
};
template <> struct FieldIO<AudioClipPtr> {
    static void read(const nlohmann::json& j, AudioClipPtr& v, FieldContext& ctx);
    static void remap(AudioClipPtr&, const RemapFn&) {}
};
template <> struct FieldIO<TemplatePtr> {
    static void read(const nlohmann::json& j, TemplatePtr& v, FieldContext& ctx);
    static void remap(TemplatePtr&, const RemapFn&) {}
};
template <> struct FieldIO<JsonAssetPtr> {
    static void read(const nlohmann::json& j, JsonAssetPtr& v, FieldContext& ctx);
    static void remap(JsonAssetPtr&, const RemapFn&) {}
};
template <> struct FieldIO<TextAssetPtr> {
    static void read(const nlohmann::json& j, TextAssetPtr& v, FieldContext& ctx);
    static void remap(TextAssetPtr&, const RemapFn&) {}
};

// References to objects or components by authored path ("" or null = none). Resolved once the
// whole document exists; a path that names nothing is an error naming the field.
template <class T> struct FieldIO<Ref<T>> {
    static void read(const nlohmann::json& j, Ref<T>& v, FieldContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_string()) ctx.fail("expected an object path");
        std::string path = j.get<std::string>();
        if (path.empty()) {
            v.reset();
            return;
        }
        // Copied out of ctx, because the fixup runs after this call, when ctx.where may name
        // another field or ctx may be gone.
        auto resolve = ctx.resolve;
        std::string file = ctx.file, where = ctx.where;
        // The fixup writes through this address, so until it has run the component must stay alive
        // and a list holding the Ref must not be resized.
        Ref<T>* target = &v;
        ctx.fixups->push_back([resolve, path, file, where, target] {
            SceneObject* n = resolve(path);
            if (!n) throw DocumentError(file + ": " + where + ": no object at \"" + path + "\"");
            // A reference to a scene object takes the node itself; for other types the component
            // is looked up on that node.
            if constexpr (std::is_base_of_v<SceneObject, T>) {
                *target = Ref<T>(static_cast<T*>(n));
            } else {
                T* c = n->getComponent<T>();
                if (!c) throw DocumentError(file + ": " + where + ": \"" + path + "\" has no such component");
                *target = Ref<T>(c);
            }
        });
    }
    // Leaves an empty reference alone. fn returns the original for an object that was not copied,
    // so references pointing out of the copied tree keep their target. It works on the Object
    // base, hence the cast back to T.
    static void remap(Ref<T>& v, const RemapFn& fn) {
        if (T* p = v.get()) v = Ref<T>(dynamic_cast<T*>(fn(p)));
    }
};

template <class V> struct FieldIO<std::vector<V>> {
    static void read(const nlohmann::json& j, std::vector<V>& v, FieldContext& ctx) {
        if (!j.is_array()) ctx.fail("expected a list");
        // Emptying first makes resize() build fresh elements, so defaults set in the class do not
        // show through.
        v.clear();
        // Sized once before the elements are read: the Ref reader keeps the address of its
        // element, and growing the list step by step could move it.
        v.resize(j.size());
        // Nested lists build on the outer path, so an error in the first item of the second row of
        // "grid" names "grid[1][0]".
        std::string base = ctx.where;
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.where = base + "[" + std::to_string(i) + "]";
            FieldIO<V>::read(j[i], v[i], ctx);
        }
        ctx.where = base;
    }
    static void remap(std::vector<V>& v, const RemapFn& fn) {
        // Goes through the element's own FieldIO, so lists of references, nested ones included,
        // are redirected one by one.
        for (auto& e : v)
            FieldIO<V>::remap(e, fn);
    }
};

} // namespace mk
