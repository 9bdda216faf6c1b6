/*
 * Plain functions over the ToolName table, plus compile-time checks on its size and the last
 * tool's number.
 */
#include "content/ToolName.h"

namespace mk {

static_assert(EnumInfo<ToolName>::entries.size() == 46);
// Inserting a tool without explicit numbers or renumbering the last one stops the build here.
static_assert(static_cast<int32_t>(ToolName::Syringe2) == 45);

std::string_view toolNameString(ToolName tool) {
    return enumName(tool);
}

std::optional<ToolName> toolNameFromString(std::string_view name) {
    return enumFromName<ToolName>(name);
}

} // namespace mk
