/*
 * Checks tool tables two ways: a sweep over the registered ones for gaps, and a small hand-built
 * table that pins down lookup results.
 */
#include "tools/ToolTable.h"

#include <gtest/gtest.h>

#include <string>

namespace mk {
namespace {

// Every per-kind table of the tool code must say something about every kind: a row, or "none".
TEST(ToolTableTest, EveryRegisteredTableCoversEveryKind) {
    for (const auto& table : ToolTables::all()) {
        // Names are gathered first so one failure lists every gap in a table, and EXPECT lets the
        // remaining tables still be checked.
        std::string names;
        for (ToolName tool : table.missing())
            names += std::string(toolNameString(tool)) + " ";
        EXPECT_TRUE(names.empty()) << "table \"" << table.name << "\" has no row for: " << names;
    }
}

TEST(ToolTableTest, ReportsMissingKindsAndTellsRowsFromNone) {
    const ToolTable<int> partial("partial", {{ToolName::Dryer, 7}, {ToolName::Mirror, toolRowNone}});
    const auto missing = partial.missing();
    // Depends on the number of kinds: adding one to ToolName without a row here raises 44 to 45.
    EXPECT_EQ(missing.size(), 44u);
    EXPECT_EQ(missing.front(), ToolName::Applicator);
    // ASSERT stops the test here on null, before the next line dereferences the result.
    ASSERT_NE(partial.find(ToolName::Dryer), nullptr);
    EXPECT_EQ(*partial.find(ToolName::Dryer), 7);
    // An explicit none and an absent row both look up as null; only missing() can tell them apart.
    EXPECT_EQ(partial.find(ToolName::Mirror), nullptr);
    EXPECT_EQ(partial.find(ToolName::Shower), nullptr);
    EXPECT_EQ(partial.find(static_cast<ToolName>(99)), nullptr);
    EXPECT_EQ(partial.find(static_cast<ToolName>(-1)), nullptr);
}

} // namespace
} // namespace mk
