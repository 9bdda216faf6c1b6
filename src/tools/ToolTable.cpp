/*
 * Keeps the list of registered tables in a function-local static, so the list exists on first use
 * even when a table registers during static initialisation of another source file.
 */
#include "tools/ToolTable.h"

namespace mk {

namespace {
std::vector<ToolTables::Entry>& registry() {
    static std::vector<ToolTables::Entry> entries;
    return entries;
}
} // namespace

void ToolTables::add(std::string name, std::function<std::vector<ToolName>()> missing) {
    registry().push_back(Entry{std::move(name), std::move(missing)});
}

const std::vector<ToolTables::Entry>& ToolTables::all() {
    return registry();
}

} // namespace mk
