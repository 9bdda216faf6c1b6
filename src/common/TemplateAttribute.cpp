/*
 * Finds a class's template annotation by its runtime type, taking the first registered.
 */
#include "common/TemplateAttribute.h"

namespace mk {

const TemplateAttribute* TemplateAttribute::of(std::type_index type) {
    return ClassAnnotations<TemplateAttribute>::first(type);
}

} // namespace mk
