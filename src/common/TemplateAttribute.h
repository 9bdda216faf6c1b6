#pragma once
// Annotation of a SingletonTemplate class: the resource path of its template (empty: the class name)
// and its position among the canvas's children.
//   MK_ANNOTATE(ShopPopup, TemplateAttribute("Popups/ShopPopup", 2));
#include <cstdint>
#include <string>
#include <typeindex>

#include "common/ClassAnnotations.h"

namespace mk {

class TemplateAttribute {
  public:
    TemplateAttribute(std::string name, int32_t siblingIndex)
        : name(std::move(name)), siblingIndex(siblingIndex) {}
    std::string name;
    int32_t siblingIndex = 0;

    static const TemplateAttribute* of(std::type_index type);
};

} // namespace mk
