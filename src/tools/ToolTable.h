#pragma once
// Per-kind behaviour of the tools: one row for every ToolName, or an explicit "none" for a kind that the
// table does not concern. A table names itself and registers in ToolTables, so one test can check that
// no kind was forgotten in any table (see tests/tools/ToolTableTest.cpp).
#include "content/ToolName.h"

#include <array>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mk {

// Marks a kind that a table deliberately leaves without a row.
struct ToolRowNone {};
inline constexpr ToolRowNone toolRowNone{};

class ToolTables {
  public:
    struct Entry {
        std::string name;
        std::function<std::vector<ToolName>()> missing;
    };
    static void add(std::string name, std::function<std::vector<ToolName>()> missing);
    static const std::vector<Entry>& all();
};

template <class Row> class ToolTable {
  public:
    struct Item {
        ToolName tool;
        std::optional<Row> row;
        Item(ToolName t, Row r) : tool(t), row(std::move(r)) {}
        Item(ToolName t, ToolRowNone) : tool(t) {}
    };

    // `name` shows in the completeness test's message. A kind given twice keeps its last row.
    ToolTable(std::string name, std::initializer_list<Item> items) {
        for (const Item& item : items) {
            const auto i = index(item.tool);
            if (!i) continue;
            rows_[*i] = item.row;
            declared_[*i] = true;
        }
        ToolTables::add(std::move(name), [this] { return missing(); });
    }
    ToolTable(const ToolTable&) = delete;
    ToolTable& operator=(const ToolTable&) = delete;

    // The row of a kind, or nullptr for "none" (and for a number outside the enumeration).
    const Row* find(ToolName tool) const {
        const auto i = index(tool);
        if (!i || !rows_[*i]) return nullptr;
        return &*rows_[*i];
    }
    // Kinds that have neither a row nor an explicit "none".
    std::vector<ToolName> missing() const {
        std::vector<ToolName> out;
        for (const auto& entry : EnumInfo<ToolName>::entries)
            if (!declared_[*index(entry.value)]) out.push_back(entry.value);
        return out;
    }

  private:
    static constexpr std::size_t kinds = EnumInfo<ToolName>::entries.size();
    static std::optional<std::size_t> index(ToolName tool) {
        const auto i = static_cast<std::size_t>(static_cast<int32_t>(tool));
        if (static_cast<int32_t>(tool) < 0 || i >= kinds) return std::nullopt;
        return i;
    }
    std::array<std::optional<Row>, kinds> rows_{};
    std::array<bool, kinds> declared_{};
};

} // namespace mk
