/*
 * Turns a type index into readable text, preferring the registered component name over the
 * demangled C++ one.
 */
#include "common/ClassName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

#include "platform/engine/ComponentRegistry.h"

namespace mk {

std::string ClassName::full(std::type_index type) {
    int status = 0;
    // The demangler returns a malloc'd buffer, hence std::free; on failure the raw name is used.
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                             std::free);
    return status == 0 && d ? std::string(d.get()) : std::string(type.name());
}

std::string ClassName::of(std::type_index type) {
    if (const ComponentType* t = ComponentRegistry::instance().byType(type)) return t->name;
    std::string name = full(type);
    // Drop namespaces of the outermost name only (template arguments keep theirs).
    size_t cut = 0;
    int depth = 0;
    // "mk::Box<ns::A>" gives "Box<ns::A>": the inner "::" is at depth 1 and moves no cut.
    for (size_t i = 0; i + 1 < name.size(); ++i) {
        char c = name[i];
        if (c == '<')
            ++depth;
        else if (c == '>')
            --depth;
        else if (depth == 0 && c == ':' && name[i + 1] == ':')
            cut = i + 2;
    }
    return name.substr(cut);
}

} // namespace mk
