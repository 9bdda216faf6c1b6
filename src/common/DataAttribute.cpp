/*
 * Finds a record class's storage key among its registered annotations.
 */
#include "common/DataAttribute.h"

namespace mk {

const DataAttribute* DataAttribute::of(std::type_index type) {
    return ClassAnnotations<DataAttribute>::first(type);
}

} // namespace mk
