#pragma once
// Readable class names for logs and object names: the name a component type was registered under, or
// else the demangled C++ name without its namespaces ("mk::ui::ShopPopup" -> "ShopPopup").
#include <string>
#include <typeindex>

namespace mk {

class ClassName {
  public:
    // Demangled name with namespaces ("mk::ui::ShopPopup").
    static std::string full(std::type_index type);
    // Registered component name if any, else the demangled name without namespaces.
    static std::string of(std::type_index type);
};

} // namespace mk
