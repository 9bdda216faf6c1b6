#pragma once
// Annotation of a scrambled record class (DataBase<T>): the record's storage key.
//   MK_ANNOTATE(PlayerRecord, DataAttribute("player"));
#include <string>
#include <typeindex>

#include "common/ClassAnnotations.h"

namespace mk {

class DataAttribute {
  public:
    explicit DataAttribute(std::string pref) : pref(std::move(pref)) {}
    std::string pref;

    // The annotation on `type`, or null.
    static const DataAttribute* of(std::type_index type);
};

} // namespace mk
